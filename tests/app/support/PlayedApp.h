#pragma once

#include "CFakeAudioBackend.h"
#include "CMessage.h"

#include <QGraphicsScene>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>

class CAuthManager;
class CClientDisplay;
class CEngineFrontage;
class CGameScreenObject;
class CGameView;
class CMain;
class QGraphicsItem;

// The whole application as its executable assembles it (the same services, scene, window
// and main object), on a storage folder of its own, in one-thread or two-worker mode, on
// virtual time, with the real resource package. A tap on the hub records every request
// and reply in order. The storage outlives a stop, so a second start is a restart.
class PlayedApp
{
public:
    static const QString DEVICE_ID;

    // The device identifier is the fixed one of this side unless another is given (a
    // second process on the same machine needs its own).
    explicit PlayedApp(const QString &storageDir, const QString &deviceID = DEVICE_ID);
    ~PlayedApp();

    // Before start: the application runs on the wall clock with its frame clock running on
    // its own, as next to another process on real sockets; each step of runUntil is then
    // 50 real milliseconds of the event loop.
    void useRealTime();

    // Boots and waits until the client engine is ready and the welcome screen is in.
    bool start(bool oneThread);
    // Ends the application; the storage stays.
    void stop();
    bool running() const { return _main != nullptr; }
    static bool packageBuilt();

    CMain *main() const { return _main; }
    CEngineFrontage *engine() const;
    CAuthManager *auth() const;
    CClientDisplay *display() const;
    CGameView *view() const { return _view.get(); }
    QGraphicsScene *scene() { return &_scene; }

    // Runs the event loop, one frame and 50 ms of virtual time per step until the
    // condition holds; false when it did not within virtualMs.
    bool runUntil(const std::function<bool()> &done, int virtualMs = 30000);
    void advance(int virtualMs);
    // Until that screen is the current one and the switch has ended.
    bool waitForScreen(const QString &name, int virtualMs = 30000);
    QString currentScreen() const;
    CGameScreenObject *screen(const QString &name) const;
    template <class T> T *screenAs(const QString &name) const { return qobject_cast<T *>(screen(name)); }
    // Screen names in the order they came in.
    const QStringList &screensShown() const { return _screensShown; }
    // Called after every step (the gallery and the bot hang on here).
    void setStepHook(std::function<void()> hook) { _stepHook = std::move(hook); }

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
    static bool isPoll(int msgID);
    QList<int> requestIDs(bool skipPolls = false) const;
    // Non-poll requests in a form two runs can compare: tokens and passwords as digests.
    QStringList comparableRequests() const;
    QList<int> authReplies() const;

    QString storagePath() const { return _storageDir; }
    QString databasePath() const;
    // Every row of the tables that a game changes, in a form two runs can compare.
    QStringList databaseRows(const QStringList &queries) const;

private:
    void installTap();

    CFakeAudioBackend _audio;
    QString _storageDir;
    QGraphicsScene _scene;
    std::unique_ptr<CGameView> _view;
    CMain *_main = nullptr;
    QList<Entry> _log;
    QStringList _screensShown;
    std::function<void()> _stepHook;
    bool _oneThread = true;
};
