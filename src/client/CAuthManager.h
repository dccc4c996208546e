#pragma once

#include "CAuthModel.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// The login state: the user signed in on this client with the session token, the check,
// sign-in and registration requests, and the device identifier that the automatic
// sign-in rests on. Each answer of the server becomes one event (eventID, then one
// changed() notice).
class CAuthManager : public QObject
{
    Q_OBJECT
public:
    explicit CAuthManager(QObject *parent = nullptr);

    // The signed-in user; restored in place, never replaced.
    CAuthModel &user() { return _user; }
    const CAuthModel &user() const { return _user; }
    int eventID() const { return _eventID; }
    // The errorID of the last reply read (0 before any, or for a text that could not be read).
    int lastErrorID() const { return _lastErrorID; }

    // Someone is signed in: the user record names a user.
    bool signUp() const { return _user.id != 0; }
    // true while nobody is signed in asks for a sign-in (EVENT_LOGIN); false while someone
    // is signed in signs out locally (EVENT_LOGOUT), keeping the token for the log-out
    // request. Any other call changes nothing.
    void setSignUp(bool value);

    // Asks the server whether the token still holds. Unforced, nothing is sent while
    // someone is signed in with a token, and the busy spinner shows while it is out.
    void checkAuth(bool forced = false);
    void doSignUp(const QString &login, const QString &password);
    void doRegister(const QString &login, const QString &password, const QString &fullName);

    // Reads a MSG_AUTH_RESPONSE reply text and raises one event.
    void parseAuthResponse(const QString &text);

    // The token leaves the record and the settings store, which is flushed.
    void forgetToken();

    // The device identifier, worked out once per process: KESTRUM_DEVICE_ID when set,
    // else the device-identifier extension's UUID, else a digest of the machine's own
    // identifier, else the hardware addresses of the network interfaces; "" without any.
    static QString deviceID();
    // The next read works the identifier out again.
    static void resetDeviceID();
    // The interfaces' hardware addresses in ascending text order, joined by ":"; empty
    // addresses sort first and add nothing.
    static QString joinHardwareAddresses(QStringList addresses);
    // The lower-case hexadecimal MD5 digest, the password of a device account.
    static QString md5Hex(const QString &text);

    // Free for the owner: the client engine keeps whether the user asked to enter.
    QVariant tag;

signals:
    void changed();

private:
    void raise(int eventID);

    CAuthModel _user;
    int _eventID = 0;
    int _lastErrorID = 0;
    // Set by a local sign-out: a success reply to a request sent before it no longer
    // counts; cleared by the next check, sign-in or registration.
    bool _signedOut = false;
};
