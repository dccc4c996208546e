/*
 * Assembles a dialog from child items laid out around its own origin: the constructor makes the
 * background and the button, and derived dialogs add picture holders and name lines through the
 * helpers here. A picture's stem first gets its language ending, then the package yields the
 * image, and the holder centres it by its offset. A button press ends in onButton(), which stores
 * the id and then raises changed(). The child items belong to the dialog through Qt's parent links
 * and go when it goes.
 */
#include "CTableDialog.h"

#include "CGameEvent.h"
#include "CGameModel.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CStringUtils.h"
#include "CTableText.h"
#include "CWidgetKit.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
const QString SOUND_CLICK = QStringLiteral("RSoundClick");
const QString BUTTON_OK = QStringLiteral("RImageButtonOk");
constexpr uint NAME_COLOR = 0x333333;
constexpr qreal TEXT_BLUR = 1.3;
constexpr int NAME_LINE_SIZE = 22;
constexpr qreal NAME_LINE_WIDTH = 360;
} // namespace

CTableDialog::CTableDialog(const QString &background, qreal okY, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _background = new CShownPicture(picture(background), this);
    const QRectF area = _background->boundingRect();
    // Shifts the picture by half its size: one of 400 x 300 gets the offset (-200, -150), which
    // puts its centre on the origin.
    _background->setOffset(-area.width() / 2, -area.height() / 2);

    _ok = new CSimpleButton(false, QString(), 0, 0, 0x4080B0, 0x004080, 0xA0A0A0, 0x404040, this);
    _ok->setFrameImage(CSimpleButton::STATE_NORMAL, picture(localized(BUTTON_OK + QStringLiteral("Normal"))));
    const QImage hover = picture(localized(BUTTON_OK + QStringLiteral("Hover")));
    _ok->setFrameImage(CSimpleButton::STATE_HOVER, hover);
    _ok->setFrameImage(CSimpleButton::STATE_PRESSED, hover);
    _ok->id = CGameEvent::EVENT_CLOSED;
    _ok->setPos(0, okY);
    connect(_ok, &CSimpleButton::changed, this, &CTableDialog::onButton);
}

QRectF CTableDialog::boundingRect() const
{
    // Twice the design size lets the backdrop cover the whole design area from any origin inside
    // it: with a width of 800 and the dialog at x 400, it spans -400 to 1200.
    return QRectF(-CMain::WIDTH, -CMain::HEIGHT, 2 * CMain::WIDTH, 2 * CMain::HEIGHT);
}

void CTableDialog::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), QColor(0, 0, 0, 128));
}

void CTableDialog::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The backdrop keeps every press from the table beneath.
    event->accept();
}

void CTableDialog::onButton()
{
    if (_ok->eventID() != CSimpleButton::EVENT_BUTTON_DOWN)
        return;
    playSound(SOUND_CLICK);
    // Stored before the signal, because a directly connected slot reads eventID() while changed()
    // is still being raised.
    _eventID = _ok->id.toInt();
    emit changed();
}

QImage CTableDialog::picture(const QString &name)
{
    return CMain::resourceClass(name).newImage();
}

QString CTableDialog::localized(const QString &stem)
{
    return CResourceNames::localized(stem, LANG::langID());
}

void CTableDialog::playSound(const QString &name)
{
    // Tested first, so no channel is created while sound is muted.
    if (!CMain::soundMute())
        CSoundChannel::create()->play(CSound::effect(name));
}

CTableText *CTableDialog::nameText(QGraphicsItem *parent, int size)
{
    auto *text = new CTableText(parent);
    // The looks are set while the text is still empty, so each redraw they trigger ends early and
    // the picture is drawn only once text arrives.
    text->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, size));
    text->setColor(CWidgetKit::color(NAME_COLOR));
    text->setBlur(TEXT_BLUR);
    return text;
}

QGraphicsPixmapItem *CTableDialog::addCentredPicture()
{
    auto *holder = new QGraphicsPixmapItem(this);
    holder->setTransformationMode(Qt::SmoothTransformation);
    return holder;
}

void CTableDialog::setCentredPicture(QGraphicsPixmapItem *holder, const QImage &image, qreal y)
{
    holder->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    // Measured after the new picture is in place. Only the size is used, so an offset left from an
    // earlier picture does not add up.
    const QRectF area = holder->boundingRect();
    holder->setOffset(-area.width() / 2, -area.height() / 2);
    holder->setPos(0, y);
}

void CTableDialog::moveCentredPicture(QGraphicsPixmapItem *holder, qreal y)
{
    holder->setPos(0, y);
}

void CTableDialog::setHeading(
    QGraphicsPixmapItem *heading, qsizetype count, const QString &one, const QString &several, qreal y)
{
    // Only a count of exactly 1 takes the singular; 0 gets the plural picture too.
    setCentredPicture(heading, picture(localized(count == 1 ? one : several)), y);
}

QStringList CTableDialog::namesWithStatus(const CGameModel &game, int status)
{
    QStringList names;
    for (const CGamePlayerPtr &player : game.players())
        if (player->status() == status)
            names.append(CStringUtils::toLocalText(player->canonicalName(), LANG::textLanguage()));
    return names;
}

void CTableDialog::setNameLines(
    QList<CTableText *> &lines, const QStringList &names, qreal firstY, qreal step)
{
    // Deleting a line also takes it out of the dialog, so the list must be cleared at once: it
    // still holds the dead pointers.
    qDeleteAll(lines);
    lines.clear();
    for (int i = 0; i < names.size(); ++i) {
        CTableText *line = nameText(this, NAME_LINE_SIZE);
        line->setMaxWidth(NAME_LINE_WIDTH);
        line->setText(names[i]);
        // Comes last because centring needs the laid-out width, cut at the limit. With firstY 10
        // and step 24 the third line is centred at 58.
        line->centreAt(QPointF(0, firstY + i * step));
        lines.append(line);
    }
}
