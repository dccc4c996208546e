#pragma once

#include "CExtensionContext.h"

#include <QString>
#include <functional>
#include <memory>

// Where the wrappers open native extensions. The desktop has none, so open() yields
// nothing and every wrapper behaves as on a device without the extension; a platform
// port or a test installs a factory per extension identifier.
class CExtensionRegistry
{
public:
    CExtensionRegistry() = delete;

    using Factory = std::function<std::shared_ptr<CExtensionContext>()>;

    // A fresh context of that extension, or null when it is not present.
    static std::shared_ptr<CExtensionContext> open(const QString &id);

    static void install(const QString &id, Factory factory);
    static void uninstall(const QString &id);
    static void clear();
    // How many times open() was asked for that identifier (present or not).
    static int openCount(const QString &id);

    // What every wrapper's isSupported answers: the native sides exist for Android only,
    // so the platform's product text must name it.
    static bool platformIsAndroid();
};
