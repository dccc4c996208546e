/*
 * Keeps one button of a group checked by listening to the buttons' own notices. Neither select nor
 * press changes _selected; they only check a button, and the selection moves when its change
 * notice reaches onNotice.
 */
#include "CScreenRadioGroup.h"

#include "CGameScreenObject.h"
#include "CSimpleRadioButton.h"

CScreenRadioGroup::CScreenRadioGroup(QObject *parent)
    : QObject(parent)
{
}

void CScreenRadioGroup::add(CSimpleRadioButton *button)
{
    button->index = int(_buttons.size());
    // As _selected starts at 0, the first button added is the one checked.
    button->setChecked(button->index == _selected);
    _buttons << button;
    connect(button, &CSimpleRadioButton::changed, this, [this, button] { onNotice(button); });
}

void CScreenRadioGroup::select(int index)
{
    if (index < 0 || index >= _buttons.size())
        return;
    _buttons[index]->setChecked(true);
}

void CScreenRadioGroup::press(int index)
{
    if (index < 0 || index >= _buttons.size() || index == _selected)
        return;
    CGameScreenObject::playClick();
    _buttons[index]->setChecked(true);
}

void CScreenRadioGroup::onNotice(CSimpleRadioButton *button)
{
    if (button->index == _selected)
        return;
    switch (button->eventID()) {
    case CSimpleRadioButton::EVENT_BUTTON_DOWN:
        press(button->index);
        break;
    case CSimpleRadioButton::EVENT_CHANGE:
        if (!button->checked())
            break;
        {
            const int previous = _selected;
            // The old button is unchecked while _selected still names it, so a notice it sends
            // meanwhile is dropped by the first test.
            _buttons[previous]->setChecked(false);
            _selected = button->index;
            emit selectionChanged(_selected, previous);
        }
        break;
    default:
        break;
    }
}
