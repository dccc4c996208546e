#pragma once

#include "CExtensionContext.h"

#include <QString>
#include <memory>
#include <optional>

// The device-identifier extension. All objects share one context per process; without
// the extension the context stays absent and every method answers none.
class AndroidDeviceID
{
public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.velorask.deviceid");

    AndroidDeviceID();

    static bool isSupported();

    std::optional<QString> getIMEI() const { return get(QStringLiteral("getIMEI")); }
    std::optional<QString> getMEID() const { return get(QStringLiteral("getMEID")); }
    std::optional<QString> getIMSI() const { return get(QStringLiteral("getIMSI")); }
    std::optional<QString> getBuildID() const { return get(QStringLiteral("getBuildID")); }
    std::optional<QString> getSerialNumber() const { return get(QStringLiteral("getSerialNumber")); }
    std::optional<QString> getAndroidID() const { return get(QStringLiteral("getAndroidID")); }
    std::optional<QString> getUUID() const { return get(QStringLiteral("getUUID")); }

    // Releases the shared context; the next object opens it again.
    static void dispose();

private:
    std::optional<QString> get(const QString &name) const;
};
