#include "CClock.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

struct Item
{
    quint64 id;
    qint64 due;
    quint64 order;
    QObject *owner;
    QThread *thread;
    std::function<void()> fire;
};

struct Posted
{
    quint64 id;
    QObject *context;
    QThread *thread;
};

struct Settler
{
    quint64 id;
    QObject *anchor;
    QThread *thread;
    std::function<bool()> pending;
};

// Everything but the mode and the time sits under one lock. An owner that goes away
// cancels its items under that lock, so an owner is alive while the lock is held and
// its item is listed: work for another thread is posted to it only then.
struct State
{
    QMutex mutex;
    std::atomic<bool> virtualTime{ false };
    std::atomic<qint64> now{ 0 };
    qint64 startElapsed = 0;
    QDateTime start = CClock::defaultStart();
    quint64 sequence = 0;
    std::vector<Item> items;
    std::vector<Settler> settlers;
    std::vector<Posted> posted;
    // Zero-delay calls gone from the list, run or dropped. A call of another thread may be
    // run by that thread's own event loop while this one settles, and leave work behind.
    quint64 postedDone = 0;
};

State g_state;

State &state()
{
    return g_state;
}

// Released when the last copy goes: a call posted to another thread releases its waiter
// when it has run, and also when Qt drops it because its receiver went away.
struct Release
{
    std::shared_ptr<QSemaphore> done;
    ~Release()
    {
        if (done)
            done->release();
    }
};

// Runs fn on the thread of target and waits for it. Called with the lock held, which
// keeps target alive until the call is posted; the lock is given up for the wait.
void runOn(QObject *target, QMutexLocker<QMutex> &lock, std::function<void()> fn)
{
    auto done = std::make_shared<QSemaphore>();
    auto release = std::make_shared<Release>();
    release->done = done;
    QMetaObject::invokeMethod(
        target, [release, fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
    release.reset();
    lock.unlock();
    done->acquire();
}

} // namespace

void CClock::setVirtual(bool on)
{
    state().virtualTime = on;
}

bool CClock::isVirtual()
{
    return state().virtualTime;
}

qint64 CClock::elapsed()
{
    return state().now;
}

QDateTime CClock::nowUtc()
{
    State &s = state();
    if (!s.virtualTime)
        return QDateTime::currentDateTimeUtc();
    QMutexLocker lock(&s.mutex);
    return s.start.addMSecs(s.now - s.startElapsed);
}

void CClock::setStartUtc(const QDateTime &start)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.start = start.toUTC();
    s.startElapsed = s.now;
}

QDateTime CClock::defaultStart()
{
    return QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
}

quint64 CClock::nextOrder()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return ++s.sequence;
}

quint64 CClock::schedule(QObject *owner, qint64 due, quint64 order, std::function<void()> fire)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    const quint64 id = ++s.sequence;
    s.items.push_back({ id, due, order, owner, owner->thread(), std::move(fire) });
    return id;
}

void CClock::cancel(quint64 item)
{
    if (!item)
        return;
    State &s = state();
    QMutexLocker lock(&s.mutex);
    std::erase_if(s.items, [item](const Item &i) { return i.id == item; });
}

quint64 CClock::addSettler(QObject *anchor, std::function<bool()> pending)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    const quint64 id = ++s.sequence;
    s.settlers.push_back({ id, anchor, anchor->thread(), std::move(pending) });
    return id;
}

void CClock::removeSettler(quint64 settler)
{
    if (!settler)
        return;
    State &s = state();
    QMutexLocker lock(&s.mutex);
    std::erase_if(s.settlers, [settler](const Settler &x) { return x.id == settler; });
}

namespace {

// Drops its posted call from the list when the call has run, or when Qt drops the call
// because its context went away.
struct PostedGuard
{
    quint64 id = 0;
    ~PostedGuard()
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (std::erase_if(s.posted, [this](const Posted &p) { return p.id == id; }))
            ++s.postedDone;
    }
};

} // namespace

void CClock::post(QObject *context, std::function<void()> fn)
{
    State &s = state();
    std::shared_ptr<PostedGuard> guard;
    if (s.virtualTime) {
        QMutexLocker lock(&s.mutex);
        const quint64 id = ++s.sequence;
        s.posted.push_back({ id, context, context->thread() });
        guard = std::make_shared<PostedGuard>();
        guard->id = id;
    }
    QMetaObject::invokeMethod(
        context,
        [guard, fn = std::move(fn)]() mutable {
            // The call counts as waiting until it has run: it may be running on its own
            // thread's event loop while another thread settles.
            fn();
            guard.reset();
        },
        Qt::QueuedConnection);
}

namespace {

// Delivers the zero-delay calls that wait: those of this thread directly, those of
// another thread by a call to a settler of that thread, which runs after them. Tells
// whether any waited.
bool deliverPosted()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.posted.empty())
        return false;
    const Posted first = s.posted.front();
    if (first.thread == QThread::currentThread()) {
        lock.unlock();
        QCoreApplication::sendPostedEvents(first.context, QEvent::MetaCall);
        return true;
    }
    auto settler = std::find_if(s.settlers.begin(), s.settlers.end(),
        [&first](const Settler &x) { return x.thread == first.thread; });
    if (settler == s.settlers.end()) {
        // Nobody there to wait for: the thread's own event loop delivers it.
        std::erase_if(s.posted, [&first](const Posted &p) { return p.thread == first.thread; });
        return false;
    }
    runOn(settler->anchor, lock, [] {});
    return true;
}

// Takes the item out and calls it, on the thread that runs this.
void fireHere(quint64 id)
{
    State &s = state();
    std::function<void()> fire;
    {
        QMutexLocker lock(&s.mutex);
        auto it = std::find_if(s.items.begin(), s.items.end(), [id](const Item &i) { return i.id == id; });
        if (it == s.items.end())
            return; // cancelled meanwhile
        fire = std::move(it->fire);
        s.items.erase(it);
    }
    fire();
}

bool settleHere(quint64 id)
{
    State &s = state();
    std::function<bool()> pending;
    {
        QMutexLocker lock(&s.mutex);
        auto it = std::find_if(
            s.settlers.begin(), s.settlers.end(), [id](const Settler &x) { return x.id == id; });
        if (it == s.settlers.end())
            return false;
        pending = it->pending;
    }
    return pending();
}

bool settleOne(quint64 id)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    auto it
        = std::find_if(s.settlers.begin(), s.settlers.end(), [id](const Settler &x) { return x.id == id; });
    if (it == s.settlers.end())
        return false;
    if (it->thread == QThread::currentThread()) {
        lock.unlock();
        return settleHere(id);
    }
    auto result = std::make_shared<std::atomic<bool>>(false);
    runOn(it->anchor, lock, [id, result] { *result = settleHere(id); });
    return *result;
}

} // namespace

void CClock::settle()
{
    State &s = state();
    for (;;) {
        std::vector<quint64> ids;
        quint64 postedDone = 0;
        {
            QMutexLocker lock(&s.mutex);
            for (const Settler &x : s.settlers)
                ids.push_back(x.id);
            postedDone = s.postedDone;
        }
        bool any = false;
        while (deliverPosted())
            any = true;
        for (quint64 id : ids)
            any = settleOne(id) || any;
        // A settler may have left a zero-delay call behind.
        while (deliverPosted())
            any = true;
        // A zero-delay call that another thread ran meanwhile on its own may have left
        // work that the settlers asked before it ran could not see.
        {
            QMutexLocker lock(&s.mutex);
            any = any || s.postedDone != postedDone;
        }
        if (!any)
            return;
    }
}

void CClock::advance(qint64 ms)
{
    State &s = state();
    const qint64 target = s.now + std::max<qint64>(ms, 0);
    for (;;) {
        settle();
        QMutexLocker lock(&s.mutex);
        // The earliest due item at or before the target; ties go to the lower order.
        const Item *next = nullptr;
        for (const Item &i : s.items) {
            if (i.due > target)
                continue;
            if (!next || i.due < next->due || (i.due == next->due && i.order < next->order))
                next = &i;
        }
        if (!next)
            break;
        s.now = std::max<qint64>(s.now, next->due);
        const quint64 id = next->id;
        if (next->thread == QThread::currentThread()) {
            lock.unlock();
            fireHere(id);
        } else {
            runOn(next->owner, lock, [id] { fireHere(id); });
        }
    }
    s.now = target;
    settle();
}

CClock::Scope::Scope(const QDateTime &start)
    : _wasVirtual(isVirtual())
{
    setVirtual(true);
    setStartUtc(start);
}

CClock::Scope::~Scope()
{
    setVirtual(_wasVirtual);
}
