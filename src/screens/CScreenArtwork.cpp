/*
 * Fetches pictures by name from the resource package and puts them into buttons, toggles and
 * pixmap holders. A name is built from a stem, a state word and, for pictures with words, a
 * language suffix. Widgets are made without pictures; the set functions fill their frame slots and
 * the clear functions empty them again. The class keeps no picture itself, so every set call
 * fetches anew.
 */
#include "CScreenArtwork.h"

#include "CMain.h"
#include "CResourceNames.h"
#include "CSimpleButton.h"
#include "CSimpleToggle.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>

QImage CScreenArtwork::image(const QString &name)
{
    return CMain::resourceClass(name).newImage();
}

QImage CScreenArtwork::localized(const QString &stem)
{
    return image(CResourceNames::localized(stem, LANG::langID()));
}

void CScreenArtwork::setButton(CSimpleButton *button, const QString &stem, bool withWords, int looks)
{
    // The state word goes before the language word: stem "X" with words asks localized for
    // "XHover", which appends the suffix.
    const auto look = [&](const char *state) {
        const QString name = stem + QLatin1String(state);
        return withWords ? localized(name) : image(name);
    };
    const QImage hover = look("Hover");
    button->setFrameImage(CSimpleButton::STATE_NORMAL, look("Normal"));
    button->setFrameImage(CSimpleButton::STATE_HOVER, hover);
    button->setFrameImage(CSimpleButton::STATE_PRESSED, (looks & LOOKS_WITH_ACTIVE) ? look("Active") : hover);
    // Without this flag the disabled slot is not written and keeps what it held before.
    if (looks & LOOKS_WITH_DISABLED)
        button->setFrameImage(CSimpleButton::STATE_DISABLED, look("Disabled"));
}

CSimpleButton *CScreenArtwork::button(QGraphicsItem *parent, int id, const QPointF &pos)
{
    auto *b = new CSimpleButton(false, QString(), 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, parent);
    b->setPos(pos);
    b->id = id;
    return b;
}

void CScreenArtwork::clearButton(CSimpleButton *button)
{
    for (uint state = CSimpleButton::STATE_NORMAL; state <= CSimpleButton::STATE_DISABLED; ++state)
        button->setFrameImage(state, QImage());
}

void CScreenArtwork::setToggle(CSimpleToggle *toggle, const QString &stem)
{
    const QImage off = image(stem + QStringLiteral("Off"));
    const QImage on = image(stem + QStringLiteral("On"));
    for (uint state = CSimpleToggle::STATE_NORMAL; state <= CSimpleToggle::STATE_DISABLED; ++state) {
        toggle->setFrameImage(state, off);
        toggle->setFrameImage(state | CSimpleToggle::STATE_CHECKED, on);
    }
}

void CScreenArtwork::clearToggle(CSimpleToggle *toggle)
{
    for (uint slot = 0; slot < 8; ++slot)
        toggle->setFrameImage(slot, QImage());
}

QGraphicsPixmapItem *CScreenArtwork::holder(QGraphicsItem *parent, const QPointF &centre)
{
    auto *item = new QGraphicsPixmapItem(parent);
    item->setTransformationMode(Qt::SmoothTransformation);
    // Taking no mouse button lets a press on the picture go on to the item beneath it.
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setPos(centre);
    return item;
}

void CScreenArtwork::setCentred(QGraphicsPixmapItem *holder, const QImage &picture)
{
    holder->setPixmap(QPixmap::fromImage(picture));
    // The size is in design units, not pixels: a 200x100 image with device pixel ratio 2 measures
    // 100x50, giving the offset (-50, -25).
    const QSizeF size = picture.deviceIndependentSize();
    holder->setOffset(-size.width() / 2, -size.height() / 2);
}

void CScreenArtwork::setLeftAligned(QGraphicsPixmapItem *holder, const QImage &picture)
{
    holder->setPixmap(QPixmap::fromImage(picture));
    holder->setOffset(0, -picture.deviceIndependentSize().height() / 2);
}

void CScreenArtwork::clear(QGraphicsPixmapItem *holder)
{
    // The offset stays, which does no harm because both set functions write it again with the next
    // picture.
    holder->setPixmap(QPixmap());
}
