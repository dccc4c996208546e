/*
 * Turns design-space points and text into Qt mouse and key events sent to the view's viewport, so
 * the scene handles them as real input. Both mouse paths convert through toViewport. Only drag
 * runs the application between its events; after the other calls the caller has to advance the app
 * before looking for a delayed effect.
 */
#include "Person.h"

#include "CGameView.h"
#include "CMain.h"
#include "PlayedApp.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QTest>

namespace {

QPoint toViewport(PlayedApp &app, const QPointF &designPos)
{
    return app.view()->mapFromScene(designPos);
}

} // namespace

void Person::press(const QPointF &designPos)
{
    QWidget *viewport = _app.view()->viewport();
    const QPoint at = toViewport(_app, designPos);
    QTest::mouseMove(viewport, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

bool Person::pressOn(const QGraphicsItem *item)
{
    if (!item || !item->isVisible())
        return false;
    // Only the part inside the design space counts: an item from x 700 to 900 is cut to 700–800
    // and pressed at x 750. True means the press was sent, not that this item took it.
    const QRectF seen = item->sceneBoundingRect().intersected(QRectF(0, 0, CMain::WIDTH, CMain::HEIGHT));
    if (seen.isEmpty())
        return false;
    press(seen.center());
    return true;
}

void Person::drag(const QPointF &from, const QPointF &to)
{
    QWidget *viewport = _app.view()->viewport();
    const QPoint a = toViewport(_app, from);
    const QPoint b = toViewport(_app, to);
    QTest::mouseMove(viewport, a);
    QTest::mousePress(viewport, Qt::LeftButton, {}, a);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last point exactly b, whatever the rounding on the
        // way.
        const QPoint p = a + (b - a) * i / steps;
        // QTest's move does not carry the pressed button; a move event of its own does.
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        // 16 is below runUntil's step of 50, so this is exactly one step, and one frame on virtual
        // time, per move.
        _app.advance(16);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, b);
}

void Person::type(const QString &text)
{
    // Keys reach the focused field only while the window is the active one.
    QApplication::setActiveWindow(_app.view());
    _app.view()->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(_app.view()->viewport(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(_app.view()->viewport(), &release);
    }
}

void Person::key(Qt::Key key)
{
    QApplication::setActiveWindow(_app.view());
    _app.view()->setFocus();
    QTest::keyClick(_app.view()->viewport(), key);
}

void Person::retype(const QString &text)
{
    QApplication::setActiveWindow(_app.view());
    _app.view()->setFocus();
    QTest::keyClick(_app.view()->viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(_app.view()->viewport(), Qt::Key_Backspace);
    type(text);
}
