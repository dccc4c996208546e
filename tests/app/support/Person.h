#pragma once

#include <QPointF>
#include <QString>

#include <Qt>

class PlayedApp;
class QGraphicsItem;

// A person in front of the window: presses, drags and keys reach the application only
// through the view's viewport, at design-space coordinates (800 x 450).
class Person
{
public:
    explicit Person(PlayedApp &app)
        : _app(app)
    {
    }

    void press(const QPointF &designPos);
    // A press at the centre of what the person sees of that item; false when it is not
    // visible or lies outside the design space.
    bool pressOn(const QGraphicsItem *item);
    void drag(const QPointF &from, const QPointF &to);
    void type(const QString &text);
    void key(Qt::Key key);
    // Selects what the focused field holds and types the text over it.
    void retype(const QString &text);

private:
    PlayedApp &_app;
};
