/*
 * Builds the frame that account screens share and fills it with pictures on demand. The
 * constructor makes empty picture holders; the subclass then adds its fields, calls formBuilt and
 * supplies the first field. loadForm and setLabel put pictures into the holders, and releaseForm
 * empties them while the holders and fields stay for the next load.
 */
#include "CAccountForm.h"

#include "CInputViewBox.h"
#include "CScreenFields.h"
#include "CScreenPictures.h"
#include "CScreenWidgets.h"
#include "CSimpleEdit.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {

// Layout of the account forms, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 228 };
    static constexpr QPointF TITLE{ 400, 92 };
    static constexpr QPointF PROMPT{ 400, 140 };
    static constexpr qreal LABEL_X = 175;
    static constexpr qreal FIELD_X = 330;
    static constexpr int FIELD_WIDTH = 290;
    static constexpr int FIELD_HEIGHT = 30;
};

} // namespace

CAccountForm::CAccountForm()
{
    _panel = CScreenWidgets::holder(this, Layout::PANEL);
    _title = CScreenWidgets::holder(this, Layout::TITLE);
    _prompt = CScreenWidgets::holder(this, Layout::PROMPT);
    _fields = new CScreenFields(this);
}

CSimpleEdit *CAccountForm::addField(qreal y, int cap, bool password, bool mirrored)
{
    QGraphicsPixmapItem *label = CScreenWidgets::holder(this, { Layout::LABEL_X, y });
    // y is the middle of the row, while the field is placed by its top edge: y = 200 gives 200 -
    // 15 = 185.
    const QPointF pos(Layout::FIELD_X, y - Layout::FIELD_HEIGHT / 2.0);
    CSimpleEdit *field
        = _fields->add(pos, Layout::FIELD_WIDTH, Layout::FIELD_HEIGHT, cap, password, mirrored);
    // This pairing is what labelOf and releaseForm search, so a field added straight to _fields
    // would have no label here.
    _labelled.append({ field, label });
    return field;
}

QGraphicsPixmapItem *CAccountForm::labelOf(const CSimpleEdit *field) const
{
    for (const Labelled &labelled : _labelled) {
        if (labelled.field == field)
            return labelled.label;
    }
    return nullptr;
}

void CAccountForm::setLabel(const CSimpleEdit *field, const QString &labelStem)
{
    const QImage label = CScreenPictures::localized(labelStem);
    CScreenPictures::setLeftAligned(labelOf(field), label);
    _fields->setLabel(field, label);
}

void CAccountForm::clearField(CSimpleEdit *field)
{
    field->setText(QString());
    // A field may have no mirror box, and then only the field is emptied.
    if (CInputViewBox *box = _fields->box(field))
        box->setText(QString(), 0, 0);
}

void CAccountForm::loadForm(const QString &titleStem, const QString &promptStem)
{
    // Labels are not loaded here: after releaseForm the subclass must call setLabel again for each
    // field.
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundB")));
    CScreenPictures::setCentred(_panel, CScreenPictures::image(QStringLiteral("RImageDialogBg")));
    CScreenPictures::setCentred(_title, CScreenPictures::localized(titleStem));
    CScreenPictures::setCentred(_prompt, CScreenPictures::localized(promptStem));
}

void CAccountForm::releaseForm()
{
    for (QGraphicsPixmapItem *item : { _panel, _title, _prompt })
        CScreenPictures::clear(item);
    for (const Labelled &labelled : _labelled) {
        CScreenPictures::clear(labelled.label);
        _fields->setLabel(labelled.field, QImage());
    }
}

QVariant CAccountForm::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt also sends this change with a null scene when the item is removed. firstField is pure
    // virtual, so it may be called only once the subclass is built. _placed limits this to the
    // first scene, so a later return does not move the focus from here.
    if (change == ItemSceneHasChanged && _built && !_placed && value.value<QGraphicsScene *>()) {
        _placed = true;
        firstField()->setFocus();
    }
    return CGameScreenObject::itemChange(change, value);
}
