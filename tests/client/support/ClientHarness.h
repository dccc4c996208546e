#pragma once

#include "CFakeAudioBackend.h"
#include "CMessage.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class CAuthManager;
class CEngineFrontage;
class CGameScreenObject;
class CMain;

// The whole client on the real local game server: the main object with its backside
// engine on a fresh SQLite file, in one-thread or two-worker mode, on virtual time, with
// a tap on the hub that records every request and reply in order. Screens report through
// their own report channel, as a press of theirs would.
class ClientHarness
{
public:
    static const QString DEVICE_ID;

    ClientHarness();
    ~ClientHarness();

    // Starts the application and waits until the client engine is ready and the welcome
    // screen has come in. False when it did not get there.
    bool start(bool oneThread);
    // Ends the application; the storage (database, settings) stays for a restart.
    void stop();
    // Whether the resource package is built (tests skip without it).
    static bool packageBuilt();

    CMain *main() const { return _main; }
    // The code the program ended with, once it has.
    std::optional<int> exitCode() const { return *_exitCode; }
    CEngineFrontage *engine() const;
    CAuthManager *auth() const;

    // Runs the event loop, the frame clock and virtual time (in 50 ms steps) until the
    // condition holds; false when it did not within virtualMs.
    bool runUntil(const std::function<bool()> &done, int virtualMs = 30000);
    // Moves on by that much virtual time, frames included.
    void advance(int virtualMs);
    // Until the screen of that name has come in completely.
    bool waitForScreen(const QString &name, int virtualMs = 30000);
    QString currentScreen() const;
    CGameScreenObject *screen(const QString &name) const;
    // The screen reports an event, as its button would.
    void report(const QString &screen, int event);
    // A person's pointer and keyboard through the view over the scene.
    void click(const QPointF &scenePos);
    void clickOn(const QGraphicsItem *item);
    void type(const QString &text);
    void drag(const QPointF &from, const QPointF &to);

    // The person's way in: Enter on the welcome screen, the intro's way to the main menu.
    void enter();
    // A first run of the device: the way in, then the registration screen's full name
    // and Register; true once the main menu is there.
    bool registerDevice(const QString &fullName);

    // ---- The traffic --------------------------------------------------------------------
    struct Entry
    {
        int msgID = 0;
        int msgType = 0;
        QString msg;
        bool isRequest() const { return msgID >= 20000; }
        QJsonObject body() const;
        int errorID() const;
    };
    const QList<Entry> &log() const { return _log; }
    void clearLog() { _log.clear(); }
    QList<Entry> requests() const;
    QList<int> requestIDs(bool skipPolls = false) const;
    // Requests in a form two runs can compare: tokens, passwords and login texts as
    // digests, polls left out.
    QStringList comparableRequests() const;
    // Screen names in the order they came in.
    const QStringList &screensShown() const { return _screensShown; }

    QString storagePath() const { return _storage.path(); }
    QString databasePath() const;

private:
    void installTap();

    CFakeAudioBackend _audio;
    QTemporaryDir _storage;
    QGraphicsScene _scene;
    QGraphicsView _view;
    CMain *_main = nullptr;
    QList<Entry> _log;
    QStringList _screensShown;
    bool _oneThread = true;
    std::shared_ptr<std::optional<int>> _exitCode = std::make_shared<std::optional<int>>();
};
