#pragma once

#include "ISerializedObject.h"

// The pack as a client sees it: only the number of drawable cards left. Text: {size}.
class CGamePackPlayingCards : public ISerializedObject
{
public:
    CGamePackPlayingCards() = default;

    int size() const { return _size; }
    void setSize(int size) { _size = size; }

    QString serialize() const override;
    void restore(const QString &text) override;

private:
    int _size = 36;
};
