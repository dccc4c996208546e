#pragma once

#include "CExtensionContext.h"

#include <QHash>
#include <QList>
#include <functional>

// An extension context for tests: it records every call, answers from a table of
// results (or a handler that may raise status notices at once, as a native side can),
// and sends status notices on demand.
class CFakeExtensionContext : public CExtensionContext
{
    Q_OBJECT
public:
    struct Call
    {
        QString name;
        QVariantList args;
    };

    Result call(const QString &name, const QVariantList &args = {}) override;
    void dispose() override { _disposed = true; }

    // The result of a call by name; an unlisted call succeeds with a null value.
    void setResult(const QString &name, const Result &result) { _results.insert(name, result); }
    void failCall(const QString &name, int code = 1, const QString &text = QStringLiteral("failed"))
    {
        setResult(name, Result::failure(code, text));
    }
    // Runs inside every successful call, after it is recorded.
    std::function<void(CFakeExtensionContext &, const Call &)> onCall;

    void sendStatus(const QString &code, const QString &level = QString()) { emit status(code, level); }

    bool disposed() const { return _disposed; }
    QList<Call> calls;
    QStringList callNames() const;
    void clearCalls() { calls.clear(); }

private:
    QHash<QString, Result> _results;
    bool _disposed = false;
};
