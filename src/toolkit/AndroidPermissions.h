#pragma once

#include "AndroidPermissionsEvent.h"
#include "CExtensionContext.h"

#include <QObject>
#include <QStringList>
#include <memory>

// The runtime-permissions extension, with a context of its own.
class AndroidPermissions : public QObject
{
    Q_OBJECT
public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.velorask.permissions");

    // Null (with the reason in error) when the platform has no permissions extension.
    static std::unique_ptr<AndroidPermissions> create(QString *error = nullptr);
    ~AndroidPermissions() override;

    static bool isSupported();

    bool checkPermission(const QString &permission);
    bool requestPermissions(const QStringList &permissions);
    bool shouldShowRequestPermissionRationale(const QString &permission);
    bool showPermissionAlertDialog(const QString &message, const QString &buttonText = QString());
    void dispose();

signals:
    void permissionsEvent(const AndroidPermissionsEvent &event);

private:
    explicit AndroidPermissions(std::shared_ptr<CExtensionContext> context);
    bool call(const QString &name, const QVariantList &args);
    void onStatus(const QString &code, const QString &level);

    std::shared_ptr<CExtensionContext> _context;
};
