/*
 * Prepares the inherited view and scene for input, then turns scene points into clicks, touch taps
 * and colour readings.
 */
#include "WidgetScene.h"

#include <QApplication>
#include <QTest>

WidgetScene::WidgetScene()
{
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    // The scene takes focus items only while active; offscreen windows may never be.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activate);
    parkPointer();
    _touch = std::unique_ptr<QPointingDevice>(QTest::createTouchDevice());
}

WidgetScene::~WidgetScene() = default;

void WidgetScene::click(const QPointF &p)
{
    press(p);
    release(p);
}

void WidgetScene::touchTap(const QPointF &p)
{
    // Each touch sequence is a temporary that sends its event when destroyed at the end of its
    // statement, so the press arrives before the release.
    QTest::touchEvent(view.viewport(), _touch.get()).press(0, at(p));
    QTest::touchEvent(view.viewport(), _touch.get()).release(0, at(p));
}

QColor WidgetScene::pixelAt(const QPointF &scenePos)
{
    return render(1.0, Qt::black, {}).pixelColor(scenePos.toPoint());
}
