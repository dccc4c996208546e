/*
 * Records calls and answers them from the result table; once disposed, it fails them with code 1
 * unrecorded.
 */
#include "CFakeExtensionContext.h"

CExtensionContext::Result CFakeExtensionContext::call(const QString &name, const QVariantList &args)
{
    if (_disposed)
        return Result::failure(1, QStringLiteral("context released"));
    calls.append({ name, args });
    const Result result = _results.value(name);
    // The handler gets a copy, since calls it makes grow the list.
    if (result.ok() && onCall)
        onCall(*this, Call(calls.last()));
    return result;
}

QStringList CFakeExtensionContext::callNames() const
{
    QStringList names;
    for (const Call &c : calls)
        names.append(c.name);
    return names;
}
