/*
 * Keeps one keyboard per thread that serves at most one field at a time. A request from another
 * field closes the old session first, so deactivated for the old field comes before activated for
 * the new one.
 */
#include "CSoftKeyboard.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QInputMethodEvent>

CSoftKeyboard::CSoftKeyboard(QObject *parent)
    : QObject(parent)
{
}

CSoftKeyboard *CSoftKeyboard::instance()
{
    thread_local CSoftKeyboard keyboard;
    return &keyboard;
}

void CSoftKeyboard::setSupported(bool supported)
{
    if (!supported)
        close();
    _supported = supported;
}

void CSoftKeyboard::request(QGraphicsObject *field, const QString &kind)
{
    if (!_supported || !field)
        return;
    if (_target == field) {
        _kind = kind;
        return;
    }
    close();
    _target = field;
    _kind = kind.isEmpty() ? KEYBOARD_DEFAULT : kind;
    emit activated(field);
}

void CSoftKeyboard::release(QGraphicsObject *field)
{
    // A late release from a field that was already replaced must not close its successor's
    // keyboard.
    if (field && _target == field)
        close();
}

void CSoftKeyboard::close()
{
    if (_target.isNull())
        return;
    QGraphicsObject *field = _target.data();
    // Cleared before the signal, so a slot finds the keyboard closed and may request it again.
    _target.clear();
    _kind.clear();
    emit deactivated(field);
}

bool CSoftKeyboard::type(const QString &text)
{
    QGraphicsObject *field = _target.data();
    if (!field || !field->scene())
        return false;
    QInputMethodEvent event;
    event.setCommitString(text);
    return field->scene()->sendEvent(field, &event);
}
