/*
 * Builds a frameless view the size of the scene rectangle and feeds it synthetic input. Pointer
 * and wheel calls take scene points and pass them through at() to get viewport pixels; wheel and
 * key events are sent synchronously, so their effect is there when the call returns. Rendering
 * goes straight from the scene to an image and does not depend on the view.
 */
#include "DesignStage.h"

#include "CFrameClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

DesignStage::DesignStage()
{
    scene.setSceneRect(0, 0, WIDTH, HEIGHT);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    // Scroll bars would take room from the viewport, which has to keep the full 800 x 450.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(WIDTH, HEIGHT);
    view.show();
}

DesignStage::~DesignStage() = default;

void DesignStage::parkPointer()
{
    // The last pixel still inside the viewport, (799, 449).
    QTest::mouseMove(view.viewport(), QPoint(WIDTH - 1, HEIGHT - 1));
}

QPoint DesignStage::at(const QPointF &scenePos) const
{
    return view.mapFromScene(scenePos);
}

void DesignStage::press(const QPointF &p)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(p));
}

void DesignStage::release(const QPointF &p)
{
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(p));
}

void DesignStage::move(const QPointF &p)
{
    QTest::mouseMove(view.viewport(), at(p));
}

void DesignStage::wheel(const QPointF &p, int delta)
{
    const QPoint local = at(p);
    // The pixel delta stays empty and the vertical angle delta carries the amount, in eighths of a
    // degree as Qt counts it.
    QWheelEvent event(local, view.viewport()->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

void DesignStage::key(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    // The viewport does not use keys itself, so Qt hands them up to the view, which passes them to
    // the scene.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view.viewport(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(view.viewport(), &release);
}

void DesignStage::type(const QString &text)
{
    // Key code 0 leaves the text as the only content: "ab" becomes press and release of a, then of
    // b.
    for (const QChar c : text)
        key(0, QString(c));
}

QImage DesignStage::render(qreal scale, const QColor &background, QPainter::RenderHints hints)
{
    // Rounded, not cut off: at scale 0.75 the picture is 600 x 338, from 337.5.
    QImage image(qRound(WIDTH * scale), qRound(HEIGHT * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHints(hints);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(0, 0, WIDTH, HEIGHT));
    return image;
}

void stepFrames(int n)
{
    for (int i = 0; i < n; ++i)
        CFrameClock::instance()->step();
}
