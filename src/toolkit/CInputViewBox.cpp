/*
 * Draws a framed mirror of an edit: its text, a blinking caret and an optional label above. The
 * visible parts are child items, stacked in the order the constructor makes them, so the text lies
 * over the frame and the caret over the text. drawFrame() renders the frame and its shadow into
 * one pixmap, and setWidth() and setImageLabel() run it again because its size depends on both.
 * Coordinates start at the text's top-left corner; the frame reaches 10 units beyond the text on
 * each side and further up for a label.
 */
#include "CInputViewBox.h"

#include "CInputView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <cmath>

namespace {
// The frame is drawn at twice the design resolution so that it stays crisp on a scaled view.
constexpr int FRAME_SCALE = 2;
// Room around the frame, in design units, for the shadow to spread into: 16 units are 32 pixels at
// the doubled scale.
constexpr int SHADOW_MARGIN = 16;
constexpr QRgb FRAME_COLOR = 0xD0C080;
// The sum is 0xF0E0A0: no channel passes 0xFF, so nothing carries into its neighbour.
constexpr QRgb FRAME_LIGHT = 0xD0C080 + 0x202020;

// One pass of a horizontal and a vertical running box average over premultiplied pixels.
QImage boxBlur(const QImage &source, int radius)
{
    if (radius <= 0)
        return source;
    // The converted image may still share its pixels with source; the writing scanLine() in the
    // second pass detaches it, so source stays unchanged.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    QImage tmp(w, h, QImage::Format_ARGB32_Premultiplied);
    const int span = 2 * radius + 1;
    auto pass = [span, radius](const QImage &from, QImage &to, bool horizontal) {
        const int w = from.width();
        const int h = from.height();
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> QRgb {
                // Positions beyond an end repeat the end pixel, so the window always holds span
                // samples and the divisor is right at the borders too.
                i = qBound(0, i, len - 1);
                return horizontal ? reinterpret_cast<const QRgb *>(from.constScanLine(l))[i]
                                  : reinterpret_cast<const QRgb *>(from.constScanLine(i))[l];
            };
            // The window around pixel 0 is summed in full once; with radius 1 it holds pixel 0
            // twice and pixel 1 once.
            int sum[4] = { 0, 0, 0, 0 };
            for (int i = -radius; i <= radius; ++i) {
                const QRgb p = at(i);
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            for (int i = 0; i < len; ++i) {
                // Division rounds down in all four channels, so no colour ends above its alpha, as
                // premultiplied pixels require.
                const QRgb out = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
                if (horizontal)
                    reinterpret_cast<QRgb *>(to.scanLine(l))[i] = out;
                else
                    reinterpret_cast<QRgb *>(to.scanLine(i))[l] = out;
                // Sliding the window costs one pixel in and one out, whatever the radius: with
                // radius 1, going from pixel 4 to 5 adds pixel 6 and takes away pixel 3.
                const QRgb add = at(i + radius + 1);
                const QRgb sub = at(i - radius);
                sum[0] += qAlpha(add) - qAlpha(sub), sum[1] += qRed(add) - qRed(sub);
                sum[2] += qGreen(add) - qGreen(sub), sum[3] += qBlue(add) - qBlue(sub);
            }
        }
    };
    // The passes need separate source and target, since a pass still reads pixels behind the one
    // it writes.
    pass(image, tmp, true);
    pass(tmp, image, false);
    return image;
}
} // namespace

CInputViewBox::CInputViewBox(int width, int height, const QImage &label, QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    _width = qMax(0, width);
    _height = qMax(0, height);
    setAcceptedMouseButtons(Qt::NoButton);

    _panel = new QGraphicsPixmapItem(this);
    _panel->setTransformationMode(Qt::SmoothTransformation);
    _panel->setAcceptedMouseButtons(Qt::NoButton);
    _inputView = new CInputView(_width, _height, this);
    _inputView->setPos(0, 0);
    _cursor = new QGraphicsRectItem(0, 0, 1, qMax(0, _height - 4), this);
    _cursor->setPen(Qt::NoPen);
    _cursor->setBrush(Qt::black);
    _cursor->setPos(2, 2);
    _label = new QGraphicsPixmapItem(this);
    _label->setTransformationMode(Qt::SmoothTransformation);
    _label->setAcceptedMouseButtons(Qt::NoButton);

    // The caret blinks for the panel's whole life, shown or not.
    connect(&_timerFlipFlop, &CTimer::timer, this,
        [this]() { _cursor->setVisible(!_cursor->isVisibleTo(this)); });
    _timerFlipFlop.start();

    // Comes last because it draws the frame, which needs _panel and _label to exist.
    setImageLabel(label);
}

QRectF CInputViewBox::boundingRect() const
{
    const int l = labelSpace();
    return QRectF(-10, -10 - l, _width + 20, _height + 20 + l);
}

int CInputViewBox::width() const
{
    // The framed width, whereas setWidth() takes the inner one: after setWidth(300) this gives
    // 320.
    return _width + 20;
}

void CInputViewBox::setWidth(int width)
{
    width = qMax(0, width);
    prepareGeometryChange();
    _width = width;
    _inputView->setWidth(width);
    drawFrame();
}

int CInputViewBox::height() const
{
    return _height + 30 + labelSpace();
}

void CInputViewBox::setText(const QString &text)
{
    _inputView->setText(text);
}

void CInputViewBox::setText(const QString &text, int caretIndex, int scrollH)
{
    // Text and scroll go first, since setCaretIndex() reads the text's length, its character
    // boundaries and the scroll.
    _inputView->setText(text);
    _inputView->setScrollH(scrollH);
    setCaretIndex(caretIndex);
}

void CInputViewBox::setCaretIndex(int index)
{
    index = qMax(0, index);
    // Kept as asked for, even beyond the text's end, so that the caret can be placed again later.
    _caretIndex = index;
    const int length = _inputView->length();
    qreal position = 0;
    if (index < length) {
        if (const auto r = _inputView->getCharBoundaries(index))
            position = r->left();
    } else if (length > 0) {
        // At or past the end there is no character to stand before, so the caret takes the right
        // edge of the last one: index 5 in a text of 3 uses character 2.
        if (const auto r = _inputView->getCharBoundaries(length - 1))
            position = r->right();
    }
    // With a character edge at 40 and a scroll of 25 the caret stands at 18. Empty text leaves
    // position at 0.
    _cursor->setX(3 + position - _inputView->scrollH());
}

void CInputViewBox::setHint(const QString &hint)
{
    _inputView->setHint(hint);
}

void CInputViewBox::setImageLabel(const QImage &label)
{
    // Must precede the pixmap change, because boundingRect() depends on the label's height.
    prepareGeometryChange();
    if (label.isNull()) {
        // The null pixmap is what labelSpace() tests, so the frame shrinks back to the text alone.
        _label->setPixmap(QPixmap());
        _label->setVisible(false);
    } else {
        _label->setPixmap(QPixmap::fromImage(label));
        _label->setPos(0, -4 - label.deviceIndependentSize().height());
        _label->setVisible(true);
    }
    drawFrame();
}

void CInputViewBox::setStyle(const QVariantMap &style)
{
    _inputView->setStyle(style);
}

void CInputViewBox::setDisplayAsPassword(bool on)
{
    _inputView->setDisplayAsPassword(on);
    // Mask characters can differ in width from the real ones, so the caret is placed anew from the
    // stored index.
    setCaretIndex(_caretIndex);
}

qreal CInputViewBox::caretX() const
{
    return _cursor->x();
}

bool CInputViewBox::isCaretShown() const
{
    // Asks for the caret's state relative to the panel; plain isVisible() would be false whenever
    // the panel itself is hidden.
    return _cursor->isVisibleTo(this);
}

int CInputViewBox::labelSpace() const
{
    // Label height rounded up, plus the gap of 4 above the text: a label 20.5 high takes 25 units.
    return _label->pixmap().isNull() ? 0 : qCeil(_label->pixmap().deviceIndependentSize().height()) + 4;
}

void CInputViewBox::drawFrame()
{
    const int l = labelSpace();
    const QRectF frame(-10, -10 - l, _width + 20, _height + 20 + l);
    const QRectF canvas = frame.adjusted(-SHADOW_MARGIN, -SHADOW_MARGIN, SHADOW_MARGIN, SHADOW_MARGIN);

    // At the default 300 by 34 without a label the canvas is 352 by 86 units, so the image is 704
    // by 172 pixels.
    QImage body(canvas.size().toSize() * FRAME_SCALE, QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::transparent);
    {
        // Each painter has its own block so that it has finished before the next step reads the
        // image.
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(FRAME_SCALE, FRAME_SCALE);
        // Applied after the scale, so it counts in design units: the canvas corner, at negative
        // coordinates, lands on pixel 0, 0.
        p.translate(-canvas.topLeft());
        const qreal length = _height + 20 + l;
        QLinearGradient fill(0, 0, 0, length);
        fill.setColorAt(0, QColor::fromRgb(FRAME_COLOR));
        fill.setColorAt(96.0 / 255, QColor::fromRgb(FRAME_LIGHT));
        fill.setColorAt(192.0 / 255, QColor::fromRgb(FRAME_LIGHT));
        fill.setColorAt(1, QColor::fromRgb(FRAME_COLOR));
        fill.setSpread(QGradient::PadSpread);
        p.setBrush(fill);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(frame);
    }
    // A slight blur of the frame, then a soft 0x333333 shadow at 0.75 all round beneath it.
    const QImage soft = boxBlur(body, 1);
    const int shadowRadius = 5 * FRAME_SCALE;
    QImage shadow = boxBlur(boxBlur(boxBlur(soft, shadowRadius), shadowRadius), shadowRadius);
    {
        QPainter p(&shadow);
        // SourceIn keeps the blurred alpha as a mask and replaces the colours: a pixel of alpha
        // 128 ends up at about 96.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor(0x33, 0x33, 0x33, 191));
    }
    QImage out(body.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.drawImage(0, 0, shadow);
        p.drawImage(0, 0, soft);
    }
    QPixmap pixmap = QPixmap::fromImage(out);
    // Makes the doubled pixels count as design units again, so the pixmap fits the canvas
    // rectangle it is placed at.
    pixmap.setDevicePixelRatio(FRAME_SCALE);
    _panel->setPixmap(pixmap);
    _panel->setPos(canvas.topLeft());
    update();
}
