#pragma once

#include "CSimpleEdit.h"

// An edit whose text shows and can be selected but cannot be typed into: the text line of
// the mirror panel, set only by its owner.
class CInputView : public CSimpleEdit
{
    Q_OBJECT
public:
    explicit CInputView(int width = 100, int height = 24, QGraphicsItem *parent = nullptr);
};
