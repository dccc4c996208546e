#pragma once

#include "CGameModel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>

#include <functional>

class CAdMob;
class CAuthManager;
class CClientDisplay;
class CGameScreenObject;
class CMusicManager;
class CPollTimers;

// What the areas of the client engine share: the display, the login state, the poll
// timers, the music manager, the ad controller and the current client game record (the
// game the user is busy with: created, joined when it begins, restored or at the table).
// Each area keeps its own state to itself and reaches the others only through the engine.
class CClientContext
{
public:
    CClientDisplay *display = nullptr;
    CAuthManager *auth = nullptr;
    CPollTimers *polls = nullptr;
    CMusicManager *music = nullptr;
    CAdMob *admob = nullptr;
    CGameModel game;
    // Sets the window title (the engine's step).
    std::function<void()> setTitle;

    QString hid() const;
    int userID() const;
    bool signedIn() const;
    int gameID() const { return game.gameID(); }

    QString currentName() const;
    void changeScreen(const QString &name) const;
    void showMessage(int preset) const;
    static void showSpinner(bool visible);

    // The current screen waits for a reply that decides the next screen: it is disabled
    // until then, and a failure enables it again.
    void disableForRequest();
    // Enables the screen that disableForRequest disabled, when it is still current.
    void enableAfterRequest();

    // A reply's result as a text: a string as it is, an object or array as its compact
    // JSON, anything else as "".
    static QString resultText(const QJsonValue &result);
    // A reply's result as an object: an object as it is, a string holding a JSON object
    // read; anything else empty.
    static QJsonObject resultObject(const QJsonValue &result);
    // Reads a client game text into a fresh record, seen from viewer. Only a complete
    // record that names a game replaces out; anything else leaves it untouched.
    static bool readGame(const QString &text, int viewer, CGameModel &out);

private:
    QPointer<CGameScreenObject> _disabled;
};
