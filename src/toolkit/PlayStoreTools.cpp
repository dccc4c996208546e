/*
 * Forwards store requests to one extension context that all objects share, opened by a constructor
 * and closed by dispose().
 */
#include "PlayStoreTools.h"

#include "CExtensionRegistry.h"

#include <memory>

namespace {
std::shared_ptr<CExtensionContext> &sharedContext()
{
    static std::shared_ptr<CExtensionContext> context;
    return context;
}
} // namespace

PlayStoreTools::PlayStoreTools()
{
    // Opens only when no context is held, so the first object constructed after dispose() opens a
    // new one.
    if (!sharedContext())
        sharedContext() = CExtensionRegistry::open(EXTENSION_ID);
}

bool PlayStoreTools::isSupported()
{
    return CExtensionRegistry::platformIsAndroid();
}

void PlayStoreTools::call(const QString &name, const QString &text)
{
    // With no context, after dispose() or a failed open, the request is silently dropped.
    if (const auto &context = sharedContext())
        context->call(name, { CExtensionContext::textOrNone(text) });
}

void PlayStoreTools::doRateApp(const QString &text)
{
    call(QStringLiteral("doRateApp"), text);
}

void PlayStoreTools::doDevApp(const QString &text)
{
    call(QStringLiteral("doDevApp"), text);
}

void PlayStoreTools::dispose()
{
    if (auto &context = sharedContext()) {
        context->dispose();
        context.reset();
    }
}
