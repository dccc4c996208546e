/*
 * Builds a screen's text fields and keeps a mirror box in step with each field that has one. Every
 * field has a record in _fields, and the signal handlers find it again by the field's pointer. An
 * edit passes through the cap, then the box copy, then the edited signal; opening the soft
 * keyboard shows one box, and closing it hides them all. The object is a child of its screen and
 * is deleted with it.
 */
#include "CScreenFields.h"

#include "CInputRules.h"
#include "CInputViewBox.h"
#include "CResourceNames.h"
#include "CSimpleEdit.h"
#include "CSoftKeyboard.h"
#include "ZOrder.h"

#include <QGraphicsObject>

namespace {

// The look of every field of the account and settings screens: dark brown ink and a
// brown double border on warm paper.
QVariantMap fieldStyle()
{
    return {
        { QStringLiteral("colorText"), 0x3B2412 },
        { QStringLiteral("colorBackground"), 0xFFF7E6 },
        { QStringLiteral("colorBorder"), 0x663300 },
        { QStringLiteral("thicknessBorder"), 2 },
        { QStringLiteral("colorHint"), 0xA08C70 },
        { QStringLiteral("fontFamily"), CResourceNames::FONT_LAURELS },
    };
}

} // namespace

CScreenFields::CScreenFields(QGraphicsObject *screen)
    : QObject(screen)
    , _screen(screen)
{
    connect(CSoftKeyboard::instance(), &CSoftKeyboard::deactivated, this, [this] { hideBoxes(); });
}

CSimpleEdit *CScreenFields::add(
    const QPointF &pos, int width, int height, int cap, bool password, bool mirrored)
{
    Field field;
    field.edit = new CSimpleEdit(width, height, _screen);
    field.edit->setPos(pos);
    field.edit->setStyle(fieldStyle());
    field.edit->setDisplayAsPassword(password);
    field.cap = cap;
    field.password = password;
    if (mirrored) {
        field.box = new CInputViewBox(width, height, QImage(), _screen);
        field.box->setStyle(fieldStyle());
        // A provisional place in the screen's coordinates; onKeyboardOpened works it out again
        // from the scene each time the box is shown.
        field.box->setZValue(ZOrder::KEYBOARD_BOX);
        field.box->setPos(BOX_PLACE);
        field.box->hide();
        // Each refers to the other.
        field.edit->tag = QVariant::fromValue<QObject *>(field.box);
        field.box->tag = QVariant::fromValue<QObject *>(field.edit);
    }
    _fields << field;

    // The handlers capture the field's pointer, not its record, since a later add may move the
    // records in memory. Dereferencing find is sound because the record is already in the list and
    // none is ever removed.
    CSimpleEdit *edit = field.edit;
    connect(edit, &CSimpleEdit::changed, this, [this, edit] { onEdited(*find(edit)); });
    connect(edit, &CSimpleEdit::softKeyboardActivate, this, [this, edit] { onKeyboardOpened(*find(edit)); });
    connect(edit, &CSimpleEdit::keyDown, this, [this, edit](int key) {
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        // Hiding the field takes the focus and the soft keyboard away from it; Qt hands the
        // focus back when the field shows again, so it is let go of once more.
        edit->hide();
        edit->show();
        if (QGraphicsItem *input = edit->focusProxy(); input && input->hasFocus())
            input->clearFocus();
        if (CInputViewBox *b = box(edit))
            b->hide();
    });
    return edit;
}

CInputViewBox *CScreenFields::box(const CSimpleEdit *field) const
{
    const Field *f = find(field);
    return f ? f->box : nullptr;
}

void CScreenFields::setLabel(const CSimpleEdit *field, const QImage &label)
{
    if (CInputViewBox *b = box(field))
        b->setImageLabel(label);
}

void CScreenFields::hideBoxes()
{
    for (const Field &f : _fields) {
        if (f.box)
            f.box->hide();
    }
}

const CScreenFields::Field *CScreenFields::find(const CSimpleEdit *edit) const
{
    // The pointer returned leads into _fields, so it must not be kept across a call to add.
    for (const Field &f : _fields) {
        if (f.edit == edit)
            return &f;
    }
    return nullptr;
}

void CScreenFields::onEdited(const Field &field)
{
    // The length counts UTF-16 units. The caret is read before setText replaces the text, then
    // limited to what was kept: with cap 5 and six plain letters, a caret at 6 ends at 5.
    if (field.cap > 0 && field.edit->text().size() > field.cap) {
        const int caret = field.edit->caretIndex();
        const QString kept = CInputRules::capped(field.edit->text(), field.cap);
        field.edit->setText(kept);
        const int at = qMin(caret, int(kept.size()));
        field.edit->setSelection(at, at);
    }
    // Copying after the cap and before the signal means that listeners find both field and box
    // with the final text.
    copyIntoBox(field);
    emit edited(field.edit);
}

void CScreenFields::onKeyboardOpened(const Field &field)
{
    if (!field.box || !_screen->isVisible())
        return;
    hideBoxes();
    copyIntoBox(field);
    // The box is placed in its parent screen's coordinates, so the scene point is mapped back: on
    // a screen moved to (100, 0), (30, 60) becomes (-70, 60).
    field.box->setPos(_screen->mapFromScene(BOX_PLACE));
    field.box->show();
}

void CScreenFields::copyIntoBox(const Field &field)
{
    if (!field.box)
        return;
    const QString text = field.edit->text();
    field.box->setText(
        field.password ? CInputRules::masked(text) : text, field.edit->caretIndex(), field.edit->scrollH());
}
