/*
 * Forwards permission requests to the extension and turns its status notices into typed events.
 * create() opens the context before any object exists, so a new object starts with a context,
 * whose status signal its constructor ties to onStatus(). Requests pass through call() and answer
 * a bool, while notices leave through permissionsEvent(). After dispose() each request answers
 * false.
 */
#include "AndroidPermissions.h"

#include "CExtensionRegistry.h"

std::unique_ptr<AndroidPermissions> AndroidPermissions::create(QString *error)
{
    auto context = CExtensionRegistry::open(EXTENSION_ID);
    if (!context) {
        if (error)
            *error = QStringLiteral("The permissions extension is not supported on this platform.");
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<AndroidPermissions>(new AndroidPermissions(std::move(context)));
}

AndroidPermissions::AndroidPermissions(std::shared_ptr<CExtensionContext> context)
    : _context(std::move(context))
{
    connect(_context.get(), &CExtensionContext::status, this, &AndroidPermissions::onStatus);
}

AndroidPermissions::~AndroidPermissions()
{
    if (_context)
        _context->disconnect(this);
}

bool AndroidPermissions::isSupported()
{
    return CExtensionRegistry::platformIsAndroid();
}

bool AndroidPermissions::call(const QString &name, const QVariantList &args)
{
    if (!_context)
        return false;
    const CExtensionContext::Result result = _context->call(name, args);
    // False stands for a failed call as well as for a negative answer.
    return result.ok() && result.value.toBool();
}

bool AndroidPermissions::checkPermission(const QString &permission)
{
    return call(QStringLiteral("checkPermission"), { permission });
}

bool AndroidPermissions::requestPermissions(const QStringList &permissions)
{
    // The whole list travels as one argument, not as one argument per permission.
    return call(QStringLiteral("requestPermissions"), { permissions });
}

bool AndroidPermissions::shouldShowRequestPermissionRationale(const QString &permission)
{
    return call(QStringLiteral("shouldShowRequestPermissionRationale"), { permission });
}

bool AndroidPermissions::showPermissionAlertDialog(const QString &message, const QString &buttonText)
{
    return call(
        QStringLiteral("showPermissionAlertDialog"), { message, CExtensionContext::textOrNone(buttonText) });
}

void AndroidPermissions::dispose()
{
    if (!_context)
        return;
    // Disconnecting comes first, so a status sent while the context closes no longer reaches
    // onStatus().
    _context->disconnect(this);
    _context->dispose();
    _context.reset();
}

void AndroidPermissions::onStatus(const QString &code, const QString &level)
{
    using E = AndroidPermissionsEvent;
    // The incoming code differs from the text of the event type, so it is matched as a literal and
    // translated.
    if (code == QLatin1String("SHOULD_SHOW_REQUEST_PERMISSION_RATIONALE_FAIL")) {
        emit permissionsEvent(E(E::SHOULD_SHOW_REQUEST_PERMISSION_RATIONALE_FAIL, level));
        return;
    }
    if (code == E::SHOW_PERMISSION_ALERT_DIALOG_OK) {
        emit permissionsEvent(E(code));
        return;
    }
    static const QStringList withLevel = { E::REQUEST_PERMISSIONS_RESULT, E::CHECK_PERMISSION_FAIL,
        E::REQUEST_PERMISSIONS_FAIL, E::SHOW_PERMISSION_ALERT_DIALOG_FAIL };
    if (withLevel.contains(code))
        emit permissionsEvent(E(code, level));
}
