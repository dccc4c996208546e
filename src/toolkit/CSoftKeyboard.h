#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QGraphicsObject;

// The device's soft keyboard as the text fields see it. A field that takes the focus asks
// for a keyboard of its kind; where the platform has one it comes up and the field hears
// it activate, and when it goes away the field hears it deactivate. On the desktop no soft
// keyboard exists, so nothing opens by itself; tests mark it supported and drive it.
class CSoftKeyboard : public QObject
{
    Q_OBJECT
public:
    static inline const QString KEYBOARD_DEFAULT = QStringLiteral("default");
    static inline const QString KEYBOARD_NUMBER = QStringLiteral("number");
    static inline const QString KEYBOARD_URL = QStringLiteral("url");
    static inline const QString KEYBOARD_EMAIL = QStringLiteral("email");
    static inline const QString KEYBOARD_CONTACT = QStringLiteral("contact");

    static CSoftKeyboard *instance();

    bool isSupported() const { return _supported; }
    void setSupported(bool supported);

    bool isOpen() const { return !_target.isNull(); }
    QGraphicsObject *target() const { return _target.data(); }
    QString kind() const { return _kind; }

    // Called by a field that takes the focus or loses it.
    void request(QGraphicsObject *field, const QString &kind);
    void release(QGraphicsObject *field);

    // The person dismisses the keyboard.
    void close();
    // Enters text into the field the keyboard serves, as the keyboard's keys would.
    bool type(const QString &text);

signals:
    void activated(QGraphicsObject *field);
    void deactivated(QGraphicsObject *field);

private:
    explicit CSoftKeyboard(QObject *parent = nullptr);

    bool _supported = false;
    QPointer<QGraphicsObject> _target;
    QString _kind;
};
