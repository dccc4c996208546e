#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A native extension opened by its identifier (CExtensionRegistry::open): named calls
// that take plain values and return one value or fail with a numeric code, status
// notices of a code and a level text, and a release.
class CExtensionContext : public QObject
{
    Q_OBJECT
public:
    // The extension offers no such call on this platform.
    static constexpr int ERROR_CALL_UNSUPPORTED = 3500;

    struct Result
    {
        QVariant value;
        int errorCode = 0;
        QString errorText;

        bool ok() const { return errorCode == 0; }
        static Result success(const QVariant &value = QVariant()) { return { value, 0, QString() }; }
        static Result failure(int code, const QString &text) { return { QVariant(), code, text }; }
    };

    using QObject::QObject;

    // A text argument as the calls take it: a null text goes as no value.
    static QVariant textOrNone(const QString &text) { return text.isNull() ? QVariant() : QVariant(text); }

    virtual Result call(const QString &name, const QVariantList &args = {}) = 0;
    // Releases the native side; calls afterwards fail.
    virtual void dispose() = 0;

signals:
    void status(const QString &code, const QString &level);
};
