/*
 * Supplies the parts from which dialogs are assembled, as static helpers that keep no state of
 * their own. Text passes through in stages: placeholders are replaced, "{BR}" becomes a tag, and
 * digit runs are wrapped in a span. That span turns red only in a document that carries
 * numberStyleSheet(), as those made by addDialogText() do.
 */
#include "CDialogKit.h"

#include "CMain.h"
#include "CResourceNames.h"
#include "CShownPicture.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CUtils.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPen>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

namespace {

// A backdrop that swallows every press, so nothing beneath a modal dialog reacts.
class CBackdrop : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;

protected:
    // Accepting the press ends its delivery; an ignored one would go on to the item beneath.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
};

} // namespace

void CDialogKit::playSound(const QString &name)
{
    if (CMain::soundMute())
        return;
    CSoundChannel::create()->play(CSound::effect(name));
}

QGraphicsRectItem *CDialogKit::addBackdrop(QGraphicsItem *parent, bool fromOrigin)
{
    // At twice the design size, the centred form reaches one full design width and height from the
    // origin in each direction, so it covers the display wherever on it the dialog's origin lies.
    const qreal w = 2.0 * CWidgetKit::DESIGN_WIDTH;
    const qreal h = 2.0 * CWidgetKit::DESIGN_HEIGHT;
    auto *backdrop = new CBackdrop(fromOrigin ? QRectF(0, 0, w, h) : QRectF(-w / 2, -h / 2, w, h), parent);
    backdrop->setPen(Qt::NoPen);
    backdrop->setBrush(CWidgetKit::color(BACKDROP_COLOR));
    backdrop->setOpacity(BACKDROP_OPACITY);
    backdrop->setAcceptedMouseButtons(Qt::AllButtons);
    backdrop->setAcceptHoverEvents(true); // nothing beneath lights up either
    return backdrop;
}

QGraphicsPixmapItem *CDialogKit::addBackground(QGraphicsItem *parent, const QImage &picture)
{
    auto *background = new CShownPicture(picture, parent);
    // The size in logical units keeps high-density pictures centred: 400 x 200 pixels at a ratio
    // of 2 count as 200 x 100, which puts the corner at (-100, -50).
    const QSizeF size = picture.deviceIndependentSize();
    background->setPos(-size.width() / 2, -size.height() / 2);
    return background;
}

void CDialogKit::showOnTop(QGraphicsItem *item, double layer)
{
    item->setVisible(true);
    // The z-value is only ever raised, so an item already above the layer stays there.
    if (item->zValue() < layer)
        item->setZValue(layer);
    // For a top-level item the scene lists items of every depth, hence the parent check in the
    // loop. An item with neither parent nor scene has nothing to be ordered against.
    const QList<QGraphicsItem *> siblings = item->parentItem()
        ? item->parentItem()->childItems()
        : (item->scene() ? item->scene()->items() : QList<QGraphicsItem *>());
    for (QGraphicsItem *sibling : siblings) {
        // Among siblings of equal z-value the stacking order decides, and stackBefore() works
        // between siblings only.
        if (sibling != item && sibling->parentItem() == item->parentItem()
            && sibling->zValue() == item->zValue())
            sibling->stackBefore(item);
    }
}

QString CDialogKit::replacePlaceholder(const QString &text, const QString &placeholder, const QString &value)
{
    QString out = text;
    return out.replace(placeholder, value, Qt::CaseInsensitive);
}

QString CDialogKit::countWord(int n, const QString &keyStem)
{
    const QString one = LANG::getString(keyStem + QStringLiteral("_1"));
    const QString many = LANG::getString(keyStem + QStringLiteral("_056789"));
    // The rule of the last digits is Russian grammar. In English only one itself takes the
    // singular: "21 coins", "1 coin".
    if (!LANG::isRussian())
        return n == 1 || n == -1 ? one : many;
    return CUtils::nstr(n, one, LANG::getString(keyStem + QStringLiteral("_234")), many);
}

QString CDialogKit::countText(int n, const QString &keyStem)
{
    return QString::number(n) + QLatin1Char(' ') + countWord(n, keyStem);
}

QString CDialogKit::lineBreaks(const QString &text)
{
    return replacePlaceholder(text, QStringLiteral("{BR}"), QStringLiteral("<br>"));
}

QString CDialogKit::markNumbers(const QString &text)
{
    // Each run is wrapped as a whole, so "10" gets one span, not two. Digits inside a tag would be
    // wrapped too, so tags in the text must hold none.
    static const QRegularExpression digits(QStringLiteral("([0-9]+)"));
    QString out = text;
    return out.replace(digits, QStringLiteral("<span class=\"num\">\\1</span>"));
}

QString CDialogKit::numberStyleSheet()
{
    return QStringLiteral(".num { color: %1; }").arg(NUMBER_COLOR);
}

QGraphicsTextItem *CDialogKit::addDialogText(QGraphicsItem *parent, qreal width, int pixelSize)
{
    auto *text = new QGraphicsTextItem(parent);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setAcceptedMouseButtons(Qt::NoButton);
    text->setAcceptHoverEvents(false);
    text->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, pixelSize));
    text->setDefaultTextColor(CWidgetKit::color(TEXT_COLOR));
    // Must be set before any HTML, since a document applies its default style sheet only to HTML
    // inserted afterwards.
    text->document()->setDefaultStyleSheet(numberStyleSheet());
    // Without the default margin the first line starts right at the item's y, and the full width
    // is left for the text.
    text->document()->setDocumentMargin(0);
    QTextOption option = text->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    text->document()->setDefaultTextOption(option);
    // Centring and wrapping take effect only once a width is set; moving left by half of it then
    // centres the text on the parent's origin.
    text->setTextWidth(width);
    text->setPos(-width / 2, 0);
    return text;
}
