#include "WidgetScene.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

WidgetScene::WidgetScene()
{
    scene.setSceneRect(0, 0, 800, 450);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(800, 450);
    view.show();
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    // The scene takes focus items only while active; offscreen windows may never be.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activate);
    // QTest skips a move to the place it last moved to, so start each scene from a corner.
    QTest::mouseMove(view.viewport(), QPoint(799, 449));
    _touch = std::unique_ptr<QPointingDevice>(QTest::createTouchDevice());
}

WidgetScene::~WidgetScene() = default;

QPoint WidgetScene::at(const QPointF &scenePos) const
{
    return view.mapFromScene(scenePos);
}

void WidgetScene::press(const QPointF &p)
{
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at(p));
}

void WidgetScene::release(const QPointF &p)
{
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at(p));
}

void WidgetScene::click(const QPointF &p)
{
    press(p);
    release(p);
}

void WidgetScene::move(const QPointF &p)
{
    QTest::mouseMove(view.viewport(), at(p));
}

void WidgetScene::wheel(const QPointF &p, int delta)
{
    const QPoint local = at(p);
    QWheelEvent event(local, view.viewport()->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

void WidgetScene::touchTap(const QPointF &p)
{
    QTest::touchEvent(view.viewport(), _touch.get()).press(0, at(p));
    QTest::touchEvent(view.viewport(), _touch.get()).release(0, at(p));
}

void WidgetScene::key(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view.viewport(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(view.viewport(), &release);
}

void WidgetScene::type(const QString &text)
{
    for (const QChar c : text)
        key(0, QString(c));
}

QColor WidgetScene::pixelAt(const QPointF &scenePos)
{
    QImage image(800, 450, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 800, 450), QRectF(0, 0, 800, 450));
    painter.end();
    return image.pixelColor(scenePos.toPoint());
}
