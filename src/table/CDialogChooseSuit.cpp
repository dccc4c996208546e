/*
 * Puts a suit choice over the table and answers it with one signal. Each button's changed() leads
 * to onButton(), which hides the dialog and stores the suit and the event before emitting the
 * dialog's own changed(), so a listener can read both through suit() and eventID(). Showing the
 * dialog again clears them in itemChange(), so the answer has to be read before that.
 */
#include "CDialogChooseSuit.h"

#include "CGameEvent.h"
#include "CGameScreenObject.h"
#include "CMain.h"
#include "CPlayingCard.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CWidgetKit.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QPen>

namespace {
// x and y are only signs, scaled by BUTTON_OFFSET, and stem is the part of the resource name
// shared by a suit's pictures.
struct SuitButton
{
    int suit;
    int x;
    int y;
    const char *stem;
};
// The order of the rows becomes the order of buttons(), so moving a row changes which suit an
// index there stands for.
const SuitButton SUIT_BUTTONS[] = {
    { CPlayingCard::SUIT_SPADE, -1, -1, "RImageButtonSuitSpade" },
    { CPlayingCard::SUIT_CLUB, 1, -1, "RImageButtonSuitClub" },
    { CPlayingCard::SUIT_DIAMOND, -1, 1, "RImageButtonSuitDiamond" },
    { CPlayingCard::SUIT_HEART, 1, 1, "RImageButtonSuitHeart" },
};
} // namespace

CDialogChooseSuit::CDialogChooseSuit(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setProperty(CWidgetKit::STOP_BUBBLE, true);
    _backdrop
        = new QGraphicsRectItem(-CMain::WIDTH, -CMain::HEIGHT, 2 * CMain::WIDTH, 2 * CMain::HEIGHT, this);
    _backdrop->setPen(Qt::NoPen);
    _backdrop->setBrush(QColor(0, 0, 0, 128));
    // The backdrop's presses end at the dialog.
    _backdrop->setAcceptedMouseButtons(Qt::NoButton);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);

    auto *background
        = new CShownPicture(CMain::resourceClass(QStringLiteral("RImageChooseSuitBg")).newImage(), this);
    background->setAcceptedMouseButtons(Qt::NoButton);
    const QSizeF size = background->picture().deviceIndependentSize();
    background->setOffset(-size.width() / 2, -size.height() / 2);

    for (const SuitButton &b : SUIT_BUTTONS) {
        auto *button = new CSimpleButton();
        button->setParentItem(this);
        const QString stem = QString::fromLatin1(b.stem);
        const QImage normal = CMain::resourceClass(stem + QStringLiteral("Normal")).newImage();
        const QImage hover = CMain::resourceClass(stem + QStringLiteral("Hover")).newImage();
        button->setFrameImage(CSimpleButton::STATE_NORMAL, normal);
        button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
        // The pressed state shares the hover picture, so two pictures serve three states.
        button->setFrameImage(CSimpleButton::STATE_PRESSED, hover);
        // Scene y grows downwards, so spades with (-1, -1) land at (-45, -45), the upper left, and
        // hearts at (45, 45), the lower right.
        button->setPos(b.x * BUTTON_OFFSET, b.y * BUTTON_OFFSET);
        button->id = b.suit;
        connect(button, &CSimpleButton::changed, this, [this, button]() { onButton(button); });
        _buttons.append(button);
    }
}

QRectF CDialogChooseSuit::boundingRect() const
{
    return _backdrop->rect();
}

QVariant CDialogChooseSuit::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The value is true only when the dialog has become visible, so the hide() in onButton() does
    // not clear an answer.
    if (change == ItemVisibleHasChanged && value.toBool()) {
        _suit = CPlayingCard::SUIT_UNKNOWN;
        _eventID = CGameEvent::EVENT_NONE;
    }
    return QGraphicsObject::itemChange(change, value);
}

void CDialogChooseSuit::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The backdrop takes every press aimed at what lies beneath.
    event->accept();
}

void CDialogChooseSuit::onButton(CSimpleButton *button)
{
    // Only the press counts as a choice; a notice with another event id is dropped.
    if (button->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    CGameScreenObject::playClick();
    // Hiding comes before the signal, so a listener finds the dialog already closed and may show
    // it again.
    hide();
    _suit = button->id.toInt();
    _eventID = CGameEvent::EVENT_PLAYER_SELECTED_SUIT;
    emit changed();
}
