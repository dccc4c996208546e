/*
 * Answers identifier queries through one context in a function-local static, which the constructor
 * opens when absent, get() calls by name and dispose() closes for all objects at once.
 */
#include "AndroidDeviceID.h"

#include "CExtensionRegistry.h"

namespace {
std::shared_ptr<CExtensionContext> &sharedContext()
{
    static std::shared_ptr<CExtensionContext> context;
    return context;
}
} // namespace

AndroidDeviceID::AndroidDeviceID()
{
    // If the open yields nothing, the next object built tries again.
    if (!sharedContext())
        sharedContext() = CExtensionRegistry::open(EXTENSION_ID);
}

bool AndroidDeviceID::isSupported()
{
    return CExtensionRegistry::platformIsAndroid();
}

std::optional<QString> AndroidDeviceID::get(const QString &name) const
{
    const auto &context = sharedContext();
    if (!context)
        return std::nullopt;
    const CExtensionContext::Result result = context->call(name);
    if (!result.ok() || result.value.isNull())
        return std::nullopt;
    return result.value.toString();
}

void AndroidDeviceID::dispose()
{
    if (auto &context = sharedContext()) {
        context->dispose();
        context.reset();
    }
}
