#include "CMessageHub.h"

#include "CClientMessage.h"
#include "CClock.h"
#include "CEngine.h"
#include "CEngineError.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTimer.h"
#include "CTypeMessage.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <exception>

Q_LOGGING_CATEGORY(lcHub, "kestrum.shell.hub", QtWarningMsg)

namespace {
thread_local CMessageHub *g_current = nullptr;

constexpr int WORKER_JOIN_MS = CoreTimings::HUB_WORKER_JOIN_MS;
constexpr int WORKER_LISTEN_WAIT_MS = CoreTimings::HUB_WORKER_LISTEN_WAIT_MS;
} // namespace

// One-way channel between two threads. It keeps what is sent, in order, until its
// listener takes it, and hands the listener one message per event of its thread.
class CMessageHub::Channel : public std::enable_shared_from_this<Channel>
{
public:
    void send(const QVariant &message)
    {
        QMutexLocker lock(&_mutex);
        _queue.enqueue(message);
        if (_listener)
            scheduleLocked();
    }

    void listen(CMessageHub *hub)
    {
        QMutexLocker lock(&_mutex);
        _listener = hub;
        for (qsizetype i = 0; i < _queue.size(); ++i)
            scheduleLocked();
    }

    // Something waits that a listener will take.
    bool hasWaiting()
    {
        QMutexLocker lock(&_mutex);
        return _listener && !_queue.isEmpty();
    }

    // Hands every waiting message to the listener at once; tells whether any waited.
    bool deliverPending()
    {
        bool any = false;
        while (deliverOne())
            any = true;
        return any;
    }

    void unlisten(CMessageHub *hub)
    {
        QMutexLocker lock(&_mutex);
        if (_listener == hub)
            _listener = nullptr;
    }

private:
    // Posting happens under the lock and the listener detaches under it before it is
    // destroyed, so an event is only ever posted to a live hub.
    void scheduleLocked()
    {
        std::weak_ptr<Channel> self = weak_from_this();
        QMetaObject::invokeMethod(
            _listener,
            [self] {
                if (auto channel = self.lock())
                    channel->deliverOne();
            },
            Qt::QueuedConnection);
    }

    bool deliverOne()
    {
        QVariant message;
        CMessageHub *hub = nullptr;
        {
            QMutexLocker lock(&_mutex);
            if (!_listener || _queue.isEmpty())
                return false;
            message = _queue.dequeue();
            hub = _listener;
        }
        hub->onChannelMessageEvent(message);
        return true;
    }

    QMutex _mutex;
    QQueue<QVariant> _queue;
    CMessageHub *_listener = nullptr;
};

// The worker thread: it runs a hub of its own, creates the backside engine and listens on
// the front-to-back channel that it takes from its shared properties.
class CMessageHub::Worker : public QThread
{
public:
    Worker(EngineFactory factory, QHash<QString, std::shared_ptr<Channel>> sharedProperties)
        : _factory(std::move(factory))
        , _shared(std::move(sharedProperties))
    {
    }

    // Released once the worker's hub listens to its channel.
    QSemaphore attached;

protected:
    void run() override
    {
        CMessageHub hub;
        hub._standalone = false;
        hub._mainSide = false;
        try {
            if (_factory)
                hub._ownedBackside.reset(_factory());
        } catch (...) {
            qCWarning(lcHub) << "the backside engine could not be created in the worker";
        }
        hub._engineBackside = hub._ownedBackside.get();
        hub.attachWorkerSide(_shared.value(FRONT_TO_BACK_CHANNEL), _shared.value(BACK_TO_FRONT_CHANNEL));
        attached.release();
        exec();
        // The hub's destructor detaches it from the channels; the engine goes with it, in
        // the thread that made it.
    }

private:
    EngineFactory _factory;
    QHash<QString, std::shared_ptr<Channel>> _shared;
};

CMessageHub::CMessageHub(QObject *parent)
    : QObject(parent)
{
    if (!g_current)
        g_current = this;
}

CMessageHub::~CMessageHub()
{
    CClock::removeSettler(_settler);
    if (_back2front)
        _back2front->unlisten(this);
    if (_front2back)
        _front2back->unlisten(this);
    if (_worker) {
        _worker->quit();
        if (_worker->wait(WORKER_JOIN_MS)) {
            delete _worker;
        } else {
            // A worker stuck inside its engine cannot be joined; leaving the thread object
            // alive is safer than destroying a running thread.
            qCWarning(lcHub) << "the worker did not end; leaving it behind";
        }
        _worker = nullptr;
    }
    if (g_current == this)
        g_current = nullptr;
}

CMessageHub *CMessageHub::current()
{
    return g_current;
}

void CMessageHub::setEngines(CEngine *frontage, CEngine *backside)
{
    _engineFrontage = frontage;
    if (backside != _ownedBackside.get())
        _ownedBackside.reset();
    _engineBackside = backside;
}

void CMessageHub::post(const CMessage &message)
{
    // The frame identifier belongs to an endpoint and the model behind it only.
    const CMessage m{ message.msgID, message.msgType, message.msg, 0 };
    const Target target = m.msgID < CServerMessage::MSG_ENGINE_INIT ? Target::Frontage : Target::Backside;
    if (_tap)
        _tap(m);

    if (!_standalone) {
        const std::shared_ptr<Channel> &channel = target == Target::Frontage ? _back2front : _front2back;
        if (channel)
            channel->send(QVariantList{ m.msgID, m.msgType, m.msg });
        return;
    }

    _queue.enqueue(m);
    if (_delivering)
        return; // the outermost post delivers it, after the message now being handled
    _delivering = true;
    QPointer<CMessageHub> self(this);
    while (self && !_queue.isEmpty()) {
        const CMessage next = _queue.dequeue();
        deliverSafely(
            next.msgID < CServerMessage::MSG_ENGINE_INIT ? Target::Frontage : Target::Backside, next);
    }
    if (self)
        _delivering = false;
}

void CMessageHub::deliver(Target target, const CMessage &message)
{
    if (_sink) {
        _sink(target, message);
        return;
    }
    CEngine *engine = nullptr;
    if (_standalone) {
        engine = target == Target::Frontage ? _engineFrontage : _engineBackside;
    } else {
        engine = CEngine::instance();
        if (!engine)
            engine = _mainSide ? _engineFrontage : _engineBackside;
    }
    if (engine)
        engine->parseMessage(message);
}

void CMessageHub::deliverSafely(Target target, const CMessage &message)
{
    bool failed = false;
    try {
        deliver(target, message);
    } catch (const std::exception &e) {
        qCWarning(lcHub) << "handler of message" << message.msgID << "failed:" << e.what();
        failed = true;
    } catch (...) {
        qCWarning(lcHub) << "handler of message" << message.msgID << "failed";
        failed = true;
    }
    // A request that failed is answered, so the client does not wait for nothing; a
    // failed reply or notice is dropped (answering it could only fail again).
    if (failed && message.msgID >= CServerMessage::MSG_ENGINE_INIT)
        post(CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON,
            CReplyText::make(QJsonValue::Null, QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER));
}

void CMessageHub::sendOnChannel(const QVariant &message)
{
    const std::shared_ptr<Channel> &channel = _mainSide ? _front2back : _back2front;
    if (channel)
        channel->send(message);
}

void CMessageHub::onChannelMessageEvent(const QVariant &message)
{
    if (message.typeId() != QMetaType::QVariantList) {
        qCDebug(lcHub) << "dropped a channel message that is not a list";
        return;
    }
    const QVariantList list = message.toList();
    bool idOk = false;
    bool typeOk = false;
    const int msgID = list.size() > 2 ? list.at(0).toInt(&idOk) : 0;
    const int msgType = list.size() > 2 ? list.at(1).toInt(&typeOk) : 0;
    if (!idOk || !typeOk) {
        qCDebug(lcHub) << "dropped a malformed channel message";
        return;
    }
    if (msgID == 0) {
        if (_mainSide) {
            if (_watchdogTimer) {
                _watchdogTimer->stop();
                _watchdogTimer->deleteLater();
                _watchdogTimer = nullptr;
            }
            markBacksideReady();
        } else {
            sendOnChannel(QVariantList{ 0, CTypeMessage::MSG_TYPE_INTEGER, 1 });
        }
        return;
    }
    const CMessage arrived{ msgID, msgType, list.at(2), 0 };
    if (_tap)
        _tap(arrived);
    deliverSafely(_mainSide ? Target::Frontage : Target::Backside, arrived);
}

void CMessageHub::startWorker(EngineFactory backsideFactory)
{
    if (_worker)
        return;
    _standalone = false;
    _mainSide = true;
    _backsideFactory = backsideFactory;
    _back2front = std::make_shared<Channel>();
    _front2back = std::make_shared<Channel>();
    _worker = new Worker(std::move(backsideFactory),
        { { BACK_TO_FRONT_CHANNEL, _back2front }, { FRONT_TO_BACK_CHANNEL, _front2back } });
    _back2front->listen(this);
    // The greeting waits in the channel until the worker listens.
    sendHandshake();
    _worker->start();
    _settler = CClock::addSettler(this, [this] { return settleMainSide(); });

    _watchdog = 1;
    _watchdogTimer = new CTimer(WATCHDOG_INTERVAL, 0, this);
    connect(_watchdogTimer, &CTimer::timer, this, &CMessageHub::onWatchdog);
    _watchdogTimer->start();
}

void CMessageHub::attachWorkerSide(
    const std::shared_ptr<Channel> &front2back, const std::shared_ptr<Channel> &back2front)
{
    _front2back = front2back;
    _back2front = back2front;
    if (!_front2back)
        return;
    _front2back->listen(this);
    _settler = CClock::addSettler(this, [this] { return settleSide(); });
}

bool CMessageHub::settleMainSide()
{
    // On virtual time the worker's start-up takes no virtual time: before the clock moves
    // on, the worker gets a while of real time to listen, so the fallback cannot overtake
    // a worker that merely starts slowly. A worker that never listens is waited for once.
    // A worker that has just begun to listen counts as work: the clock settles once more,
    // now with the worker's side.
    bool began = false;
    if (_worker && !_standalone && !_workerListening && !_workerWaitedFor) {
        _workerWaitedFor = true;
        _workerListening = began = _worker->attached.tryAcquire(1, WORKER_LISTEN_WAIT_MS);
    }
    return settleSide() || began;
}

bool CMessageHub::settleSide()
{
    // What this side sent meanwhile, also from a message its own event loop was handling,
    // counts as work too: the other side has yet to take it.
    const std::shared_ptr<Channel> &in = _mainSide ? _back2front : _front2back;
    const std::shared_ptr<Channel> &out = _mainSide ? _front2back : _back2front;
    if (_standalone || !in)
        return false;
    const bool delivered = in->deliverPending();
    return delivered || (out && out->hasWaiting());
}

void CMessageHub::sendHandshake()
{
    if (_handshakeSent || _standalone)
        return;
    _handshakeSent = true;
    sendOnChannel(QVariantList{ 0, CTypeMessage::MSG_TYPE_INTEGER, 0 });
}

void CMessageHub::onWatchdog()
{
    if (++_watchdog > WATCHDOG_TICKS)
        fallBack();
}

void CMessageHub::fallBack()
{
    if (_backsideReady)
        return;
    qCWarning(lcHub) << "the worker did not answer; running both engines in this thread";
    if (_watchdogTimer) {
        _watchdogTimer->stop();
        _watchdogTimer->deleteLater();
        _watchdogTimer = nullptr;
    }
    if (_back2front)
        _back2front->unlisten(this);
    CClock::removeSettler(_settler);
    _settler = 0;
    if (_worker)
        _worker->quit();
    _standalone = true;
    _fellBack = true;
    // The client engine of this side stays; from now on the hub calls it directly.
    if (!_engineFrontage)
        _engineFrontage = CEngine::instance();
    CEngine *backside = nullptr;
    try {
        if (_backsideFactory)
            backside = _backsideFactory();
    } catch (...) {
        qCWarning(lcHub) << "the backside engine could not be created";
    }
    _ownedBackside.reset(backside);
    _engineBackside = backside;
    markBacksideReady();
}

void CMessageHub::markBacksideReady()
{
    if (_backsideReady)
        return;
    _backsideReady = true;
    emit backsideReadyChanged();
}
