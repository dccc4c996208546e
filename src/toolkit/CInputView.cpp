/*
 * Builds a CSimpleEdit and switches off typing in its text field.
 */
#include "CInputView.h"

#include "CTextField.h"

CInputView::CInputView(int width, int height, QGraphicsItem *parent)
    : CSimpleEdit(width, height, parent)
{
    _textInput->setTypeable(false);
}
