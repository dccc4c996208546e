/*
 * Keeps the signed-in user's record and moves it between signed in and signed out. Requests go out
 * through CClientRequests, and their replies come back as text to parseAuthResponse(), which
 * updates the record and raises an event for the listeners. The _signedOut flag links the two
 * directions: a local sign-out sets it, each new request clears it, and a success reply that finds
 * it set is dropped. The device identifier is separate, cached for the whole process.
 */
#include "CAuthManager.h"

#include "CClientRequests.h"
#include "CCookie.h"
#include "CDeviceID.h"
#include "CEngineError.h"
#include "CGameEvent.h"
#include "CMain.h"
#include "CReplyText.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSysInfo>

#include <algorithm>
#include <optional>

namespace {
// Being optional, it tells "not worked out yet" from "worked out as empty", so an empty identifier
// is cached too.
std::optional<QString> g_deviceID;

// The machine's own identifier never travels: only a digest of it under our own key.
QString machineDigest()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        return QString();
    // SHA-256 gives 64 hexadecimal digits, of which the first 32 are kept. Changing the prefix or
    // the length would change the identifier of every machine that relies on this digest.
    const QByteArray digest
        = QCryptographicHash::hash("kestrum-device:" + machine, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex()).left(32);
}

QString interfacesAddress()
{
    QStringList addresses;
    for (const QNetworkInterface &face : QNetworkInterface::allInterfaces())
        addresses << face.hardwareAddress();
    return CAuthManager::joinHardwareAddresses(addresses);
}

constexpr double SIGN_IN_BACKDROP = 0.3;
} // namespace

CAuthManager::CAuthManager(QObject *parent)
    : QObject(parent)
{
    // Only the token is taken from the settings; the user's id has to come from a server reply.
    const CCookie &cookie = CCookie::cookie();
    if (cookie.contains(CCookie::KEY_HID))
        _user.hid = cookie.hid();
}

void CAuthManager::raise(int eventID)
{
    // Stored before the signal, because listeners get no argument and read eventID() instead.
    _eventID = eventID;
    emit changed();
}

void CAuthManager::setSignUp(bool value)
{
    if (value == signUp())
        return;
    if (value) {
        // The record stays as it is: nobody is signed in until a reply says so.
        raise(CGameEvent::EVENT_LOGIN);
        return;
    }
    // Clearing the id alone makes signUp() false while the token stays in the record. The flag is
    // set before the event, so a listener that starts a new check from EVENT_LOGOUT clears it last
    // and that check's reply counts.
    _user.id = 0;
    _signedOut = true;
    raise(CGameEvent::EVENT_LOGOUT);
}

void CAuthManager::checkAuth(bool forced)
{
    if (!forced && signUp() && !_user.hid.isEmpty())
        return;
    // A forced check runs without the spinner; parseAuthResponse() hides it in either case.
    if (!forced)
        CMain::setPreloader(true);
    _signedOut = false;
    CClientRequests::checkAuth(_user.serialize());
}

void CAuthManager::doSignUp(const QString &login, const QString &password)
{
    CMain::setPreloader(true, false, SIGN_IN_BACKDROP);
    _signedOut = false;
    CClientRequests::signUp(login, password);
}

void CAuthManager::doRegister(const QString &login, const QString &password, const QString &fullName)
{
    CMain::setPreloader(true, false, SIGN_IN_BACKDROP);
    _signedOut = false;
    CClientRequests::registration(login, password, fullName);
}

void CAuthManager::forgetToken()
{
    // The id is not touched, so signUp() answers as it did before.
    _user.hid.clear();
    CCookie::cookie().remove(CCookie::KEY_HID);
    CCookie::cookie().flush();
}

void CAuthManager::parseAuthResponse(const QString &text)
{
    CMain::setPreloader(false);
    const CReplyText reply = CReplyText::read(text);
    _lastErrorID = reply.isValid() ? reply.errorID() : 0;
    if (!reply.isValid()) {
        raise(CGameEvent::EVENT_AUTH_DATA_CORRUPT);
        return;
    }
    // Stands for any error code not listed below, and for a success reply after which the record
    // still names no user.
    int event = CGameEvent::EVENT_USER_NOT_AUTHORIZATED;
    switch (reply.errorID()) {
    case CEngineError::ERROR_NONE: {
        // Only success is dropped, and without an event, though the spinner is already hidden and
        // lastErrorID() updated. Error replies are still raised after a sign-out.
        if (_signedOut)
            return; // answers a request sent before the sign-out
        // result is {auth, expire}; auth is the login text. Restoring is field by field,
        // so a text that breaks off keeps what was read before the break.
        const QJsonValue auth = reply.result().toObject().value(QStringLiteral("auth"));
        if (auth.isString())
            _user.restore(auth.toString());
        if (_user.id != 0) {
            event = CGameEvent::EVENT_USER_AUTHORIZATED;
            // Reaches the disk at the store's next flush.
            CCookie::cookie().setValue(CCookie::KEY_HID, _user.hid);
        }
        break;
    }
    case CEngineError::ERROR_AUTH_DATA_CORRUPT:
        event = CGameEvent::EVENT_AUTH_DATA_CORRUPT;
        break;
    case CEngineError::ERROR_USER_REGISTRATION:
        event = CGameEvent::EVENT_ERROR_USER_REGISTRATION;
        break;
    case CEngineError::ERROR_USER_ALREADY_REGISTERED:
        event = CGameEvent::EVENT_USER_ALREADY_REGISTERED;
        break;
    case CEngineError::ERROR_SIGNUP:
        event = CGameEvent::EVENT_ERROR_USER_SIGNUP;
        break;
    default:
        break;
    }
    raise(event);
}

QString CAuthManager::joinHardwareAddresses(QStringList addresses)
{
    // Sorting makes the text independent of the order in which the system lists its interfaces:
    // "b2", "", "a1" becomes "a1:b2". Equal addresses are all kept.
    std::sort(addresses.begin(), addresses.end());
    addresses.removeAll(QString());
    return addresses.join(QLatin1Char(':'));
}

QString CAuthManager::md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString CAuthManager::deviceID()
{
    if (g_deviceID)
        return *g_deviceID;
    QString id;
    // Being set is enough: a variable set to an empty text gives an empty identifier, and the
    // other sources are not tried.
    if (qEnvironmentVariableIsSet("KESTRUM_DEVICE_ID"))
        id = qEnvironmentVariable("KESTRUM_DEVICE_ID");
    else if (id = CDeviceID::UUID(); id.isEmpty() && (id = machineDigest()).isEmpty())
        id = interfacesAddress();
    g_deviceID = id;
    return id;
}

void CAuthManager::resetDeviceID()
{
    g_deviceID.reset();
}
