/*
 * Shows a badge made of two child items, a picture and a count, centred on its own origin.
 * setNotice shows or hides it, and the visibility change that arrives in itemChange picks a look
 * and starts or stops the animation. Ticks of the shared CFrameClock reach onFrame, which steps
 * the picture once in _animateSpeed ticks. That speed is worked out when the badge enters a scene,
 * from the scene's display rate.
 */
#include "CNoticeView.h"

#include "CDialogKit.h"
#include "CDisplayRate.h"
#include "CFrameClock.h"
#include "CResourceNames.h"
#include "CScreenPictures.h"
#include "CUtils.h"
#include "CWidgetKit.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>

CNoticeView::CNoticeView(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    for (QChar look : LOOKS) {
        QList<QImage> frames;
        // The digits 1, 2, 3, 2 make the loop run forward and back, so it repeats without a jump
        // from picture 3 to 1.
        for (QChar digit : FRAME_DIGITS)
            frames.append(CScreenPictures::image(CResourceNames::noticeFrame(look, digit.digitValue())));
        _items.append(frames);
    }
    _picture = new QGraphicsPixmapItem(this);
    _picture->setTransformationMode(Qt::SmoothTransformation);
    _picture->setAcceptedMouseButtons(Qt::NoButton);

    _count = new QGraphicsSimpleTextItem(this);
    _count->setFont(CWidgetKit::font(CResourceNames::FONT_LAURELS, COUNT_SIZE, true));
    _count->setBrush(CWidgetKit::color(COUNT_COLOR));
    _count->setPen(QPen(QColor(0x50, 0x10, 0x00), 0.6));
    _count->setAcceptedMouseButtons(Qt::NoButton);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(1.5, 1.5);
    shadow->setBlurRadius(5);
    shadow->setColor(QColor(0, 0, 0, 200));
    _count->setGraphicsEffect(shadow);

    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CNoticeView::onFrame);
    // pickLook fills _frames, which showFrame and onFrame index. The hiding by setNotice(0) then
    // counts as a real change, because _shown starts true, as a new item starts visible.
    pickLook();
    setNotice(0);
}

QRectF CNoticeView::boundingRect() const
{
    return _picture->mapRectToParent(_picture->boundingRect());
}

void CNoticeView::setNotice(int count)
{
    _notice = qMax(0, count);
    _count->setText(QString::number(_notice));
    // Sideways the digits are centred by their drawn box; vertically the font's full height is
    // used, so the baseline stays put whatever the number.
    const QRectF box = QFontMetricsF(_count->font()).tightBoundingRect(_count->text());
    _count->setPos(-box.center().x(), -QFontMetricsF(_count->font()).height() / 2);
    setVisible(_notice > 0);
}

QString CNoticeView::countText() const
{
    return _count->isVisible() && isVisible() ? _count->text() : QString();
}

void CNoticeView::pickLook()
{
    // _frame is carried over from the last look, which stays in range because each look has the
    // same number of frames.
    _look = CUtils::irandom(int(_items.size()));
    _frames = _items[_look];
    showFrame();
}

void CNoticeView::showFrame()
{
    const QImage &image = _frames[_frame];
    _picture->setPixmap(QPixmap::fromImage(image));
    const QSizeF size = image.deviceIndependentSize();
    _picture->setPos(-size.width() / 2, -size.height() / 2);
}

void CNoticeView::onFrame()
{
    if (!_animate)
        return;
    // With a speed of 4 the counter runs 1, 2, 3, 0 and the picture changes at 0.
    _animateCount = (_animateCount + 1) % _animateSpeed;
    if (_animateCount == 0) {
        _frame = (_frame + 1) % int(_frames.size());
        showFrame();
    }
}

void CNoticeView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press keeps it from going on to the items beneath the badge.
    event->accept();
    emit clicked();
}

QVariant CNoticeView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene *>()) {
        const double rate = CDisplayRate::nominal(value.value<QGraphicsScene *>());
        // A rate of 60 gives 60 * 4 / 24 = 10 ticks a picture and a rate of 24 gives 4, six
        // pictures a second in both cases. The lower bound of 1 keeps onFrame from taking a
        // remainder by zero.
        _animateSpeed = qMax(1, int(rate * DISPLAY_FRAMES_PER_PICTURE_AT_BASE / FRAMES_PER_SECOND_BASE));
        _animateCount = 0;
        _animate = isVisible();
    } else if (change == ItemVisibleHasChanged && value.toBool() != _shown) {
        // Only a real change counts: the scene repeats "became visible" when it polishes.
        _shown = value.toBool();
        if (_shown)
            pickLook();
        _animate = _shown;
    }
    return QGraphicsObject::itemChange(change, value);
}
