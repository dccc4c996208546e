#pragma once

#include "CExtensionContext.h"

#include <QString>

// The store-page extension, one context per process shared by all objects.
class PlayStoreTools
{
public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.velorask.playstoretools");

    PlayStoreTools();

    static bool isSupported();

    // The store's rating page of an application, and the page of a developer.
    void doRateApp(const QString &text = QString());
    void doDevApp(const QString &text = QString());

    static void dispose();

private:
    void call(const QString &name, const QString &text);
};
