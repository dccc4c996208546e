/*
 * Plays the shuffle animation and its sound while the overlay is visible. itemChange starts the
 * sound on showing, and on hiding stops it and drops the picture; the shared frame clock calls
 * onFrame, which shows the current image and steps on. Hiding does not reset _frameIndex, so the
 * next showing goes on from there.
 */
#include "CGamePackShufflingView.h"

#include "CFrameClock.h"
#include "CMain.h"
#include "CSound.h"
#include "CSoundChannel.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>
#include <cmath>

namespace {
const QString SHUFFLE_SOUND = QStringLiteral("RSoundShuffling");
} // namespace

CGamePackShufflingView::CGamePackShufflingView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents);
    // Reaching a full design width and height to each side, the backdrop covers the design space
    // wherever in it the origin lies.
    _backdrop
        = new QGraphicsRectItem(-CMain::WIDTH, -CMain::HEIGHT, 2 * CMain::WIDTH, 2 * CMain::HEIGHT, this);
    _backdrop->setPen(Qt::NoPen);
    _backdrop->setBrush(QColor(0, 0, 0, qRound(255 * BACKDROP_ALPHA)));
    _scene = new QGraphicsPixmapItem(this);
    _scene->setTransformationMode(Qt::SmoothTransformation);
    _scene->setAcceptedMouseButtons(Qt::NoButton);
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CGamePackShufflingView::onFrame);
}

CGamePackShufflingView::~CGamePackShufflingView()
{
    stopSound();
}

QList<QImage> &CGamePackShufflingView::frames()
{
    static QList<QImage> list;
    return list;
}

QRectF CGamePackShufflingView::boundingRect() const
{
    return _backdrop->rect();
}

bool CGamePackShufflingView::soundPlaying() const
{
    return _sound && _sound->played();
}

void CGamePackShufflingView::setMute(bool mute)
{
    if (mute == _mute)
        return;
    _mute = mute;
    // Muting only sets the volume, so the loop keeps running and is heard again from its current
    // point.
    if (_sound)
        _sound->setVolume(_mute ? 0 : 1);
}

void CGamePackShufflingView::startSound()
{
    if (soundPlaying())
        return;
    CMain::resourceClass(SHUFFLE_SOUND);
    if (!_sound)
        _sound = new CSoundChannel(this);
    _sound->setVolume(_mute ? 0 : 1);
    // Played in a loop: each time it ends while shown it starts again from the beginning.
    _sound->play(CSound::effect(SHUFFLE_SOUND), true);
}

void CGamePackShufflingView::stopSound()
{
    if (_sound)
        _sound->stop(true);
}

QVariant CGamePackShufflingView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt reports only changes, and an item is created visible, so it must be hidden once before a
    // show can start the sound.
    if (change == ItemVisibleHasChanged) {
        if (value.toBool()) {
            startSound();
        } else {
            stopSound();
            // A hidden overlay holds no display picture; the next showing draws its frame.
            _scene->setPixmap(QPixmap());
            _shown = -1;
        }
    } else if (change == ItemSceneHasChanged && value.value<QGraphicsScene *>()) {
        const int rate = CMain::frameRate();
        // Pictures to advance per clock tick, rounded: a rate of 30 gives 2, 24 gives 3. At 144
        // the rounding gives 0, and the lower bound of 1 keeps the animation moving.
        _frameStep = rate <= 0 ? 1 : std::max(1, int(std::floor(double(ANIMATION_FPS) / rate + 0.5)));
    }
    return QGraphicsObject::itemChange(change, value);
}

void CGamePackShufflingView::onFrame()
{
    if (!isVisible())
        return;
    const QList<QImage> &list = frames();
    if (_frameIndex < list.size()) {
        if (_shown != _frameIndex) {
            // Only the frame on show is a display picture: the frames themselves stay in
            // their compact decoded form, a quarter of the size, so the whole riffle is
            // never held twice.
            _scene->setPixmap(QPixmap::fromImage(list[_frameIndex]));
            const QSizeF size = _scene->pixmap().deviceIndependentSize();
            _scene->setOffset(-size.width() / 2, -size.height() / 2);
            _shown = _frameIndex;
        }
    } else if (_shown != -1) {
        _scene->setPixmap(QPixmap());
        _shown = -1;
    }
    // The wrap goes to 0, not to the remainder: 10 frames with step 3 show 0, 3, 6, 9 and then 0
    // again, so each round shows the same frames.
    _frameIndex += _frameStep;
    if (_frameIndex >= list.size())
        _frameIndex = 0;
}
