#pragma once

#include "CMessage.h"
#include "CoreTimings.h"

#include <QObject>
#include <QQueue>
#include <QVariant>

#include <functional>
#include <memory>

class CEngine;
class CTimer;
class QThread;

// The message hub between the client engine and the backside engine. Ids below 20000
// (replies and notices) go to the client engine, ids from 20000 up (requests) to the
// backside engine; the frame identifier never crosses it.
//
// One-thread mode: both engines live in this thread. A message posted while another is
// being delivered is queued and delivered, in order, before the outermost post returns.
// A reply is therefore still handled within the request's post, but never inside the
// server operation that produced it.
//
// Two-worker mode: the backside engine runs in a worker thread with a hub of its own;
// messages cross two one-way channels as [msgID, msgType, msg], in order. The main side
// starts the worker, greets it with [0, 4, 0] and counts the backside as ready when the
// worker answers [0, 4, 1]; it falls back to one-thread mode when the worker has not
// answered within WATCHDOG_TICKS seconds. On virtual time both sides settle with the
// clock: advancing it first hands over every message waiting in either channel.
//
// A handler that throws while handling a request is answered MSG_SERVER_ERROR 402, so the
// client engine is never left waiting in silence.
class CMessageHub : public QObject
{
    Q_OBJECT
public:
    class Channel;

    // The shared properties under which the channels are handed to the worker.
    static inline const QString BACK_TO_FRONT_CHANNEL = QStringLiteral("ID_BACK_TO_FRONT_CHANNEL_MESSAGE");
    static inline const QString FRONT_TO_BACK_CHANNEL = QStringLiteral("ID_FRONT_TO_BACK_CHANNEL_MESSAGE");

    static constexpr int WATCHDOG_INTERVAL = CoreTimings::HUB_WATCHDOG_INTERVAL_MS;
    static constexpr int WATCHDOG_TICKS = 10;

    enum class Target
    {
        Frontage,
        Backside
    };
    // Where delivered messages go. The default hands them to the engines: in one-thread
    // mode to the engine of the target, from a channel to CEngine::instance() of this thread.
    using Sink = std::function<void(Target target, const CMessage &message)>;
    // Makes the backside engine; called in the worker thread, or here on fallback.
    using EngineFactory = std::function<CEngine *()>;

    // The first hub of a thread becomes its current() hub.
    explicit CMessageHub(QObject *parent = nullptr);
    ~CMessageHub() override;

    static CMessageHub *current();

    // Routes by id; the frame identifier is dropped.
    void post(const CMessage &message);
    void post(int msgID, int msgType, const QVariant &msg) { post(CMessage{ msgID, msgType, msg, 0 }); }

    // One-thread mode: the engines the hub calls (not owned).
    void setEngines(CEngine *frontage, CEngine *backside);
    CEngine *frontage() const { return _engineFrontage; }
    CEngine *backside() const { return _engineBackside; }
    bool standalone() const { return _standalone; }

    void setSink(Sink sink) { _sink = std::move(sink); }

    // Sees every message this side posts and every message that reaches it from the
    // other side's channel, before it is delivered (a test's record of the traffic).
    using Tap = std::function<void(const CMessage &message)>;
    void setTap(Tap tap) { _tap = std::move(tap); }

    // Two-worker mode, main side: starts the worker, whose backside engine the factory
    // makes in the worker thread. The factory also serves the fallback.
    void startWorker(EngineFactory backsideFactory);
    bool workerMode() const { return _worker != nullptr && !_standalone; }
    bool backsideReady() const { return _backsideReady; }
    bool fellBack() const { return _fellBack; }

    // Writes a raw channel message as this side sends it (the main side on the
    // front-to-back channel, the worker on the back-to-front one).
    void sendOnChannel(const QVariant &message);

    // One arrival on the channel this side listens to.
    void onChannelMessageEvent(const QVariant &message);

signals:
    // The backside is ready: the worker answered, or the hub fell back to one-thread mode.
    void backsideReadyChanged();

private:
    class Worker;

    void deliver(Target target, const CMessage &message);
    void deliverSafely(Target target, const CMessage &message);
    void sendHandshake();
    void onWatchdog();
    void fallBack();
    void markBacksideReady();
    void attachWorkerSide(
        const std::shared_ptr<Channel> &front2back, const std::shared_ptr<Channel> &back2front);
    bool settleMainSide();
    bool settleSide();

    bool _standalone = true;
    bool _mainSide = true;
    CEngine *_engineFrontage = nullptr;
    CEngine *_engineBackside = nullptr;
    std::unique_ptr<CEngine> _ownedBackside;
    Sink _sink;
    Tap _tap;

    QQueue<CMessage> _queue;
    bool _delivering = false;

    std::shared_ptr<Channel> _back2front;
    std::shared_ptr<Channel> _front2back;
    Worker *_worker = nullptr;
    EngineFactory _backsideFactory;
    CTimer *_watchdogTimer = nullptr;
    int _watchdog = 0;
    bool _handshakeSent = false;
    bool _backsideReady = false;
    bool _fellBack = false;
    // Settling on virtual time (CClock): this side hands over what waits in its channel.
    quint64 _settler = 0;
    bool _workerListening = false;
    bool _workerWaitedFor = false;
};
