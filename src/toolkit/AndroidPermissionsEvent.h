/*
 * Holds one notice of the permissions extension as a type and its raw text. For the result type
 * the constructor also parses the text into a map from permission to granted flag. The getters
 * hand out references to these members, so they must not be used after the event is gone.
 */
#pragma once

#include <QMap>
#include <QString>

// An event of the permissions extension; it does not bubble and cannot be cancelled.
class AndroidPermissionsEvent
{
public:
    static inline const QString REQUEST_PERMISSIONS_RESULT = QStringLiteral("REQUEST_PERMISSIONS_RESULT");
    static inline const QString CHECK_PERMISSION_FAIL = QStringLiteral("CHECK_PERMISSION_FAIL");
    static inline const QString REQUEST_PERMISSIONS_FAIL = QStringLiteral("REQUEST_PERMISSIONS_FAIL");
    static inline const QString SHOULD_SHOW_REQUEST_PERMISSION_RATIONALE_FAIL
        = QStringLiteral("SHOW_PERMISSION_REASON_FAIL");
    static inline const QString SHOW_PERMISSION_ALERT_DIALOG_OK
        = QStringLiteral("SHOW_PERMISSION_ALERT_DIALOG_OK");
    static inline const QString SHOW_PERMISSION_ALERT_DIALOG_FAIL
        = QStringLiteral("SHOW_PERMISSION_ALERT_DIALOG_FAIL");

    AndroidPermissionsEvent(const QString &type, const QString &data = QString());

    const QString &type() const { return _type; }
    const QString &data() const { return _data; }
    // For REQUEST_PERMISSIONS_RESULT: "A 1 B 0" -> {A: true, B: false}; empty otherwise.
    const QMap<QString, bool> &permissions() const { return _permissions; }
    bool bubbles() const { return false; }
    bool cancelable() const { return false; }

private:
    QString _type;
    QString _data;
    // Filled by the constructor only; a name given twice keeps its last flag: "A 1 A 0" gives {A:
    // false}.
    QMap<QString, bool> _permissions;
};
