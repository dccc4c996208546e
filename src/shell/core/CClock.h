#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

// The program's one clock, shared by every thread: timers, delayed calls, transport
// timeouts, the frame clock and the game server's "now" all read it.
//
// It is real by default. Tests switch it to virtual time (best through a Scope), where
// nothing moves until advance(ms) moves it: advance first lets the threads that take
// part settle (each hands over what waits in its channels, until every channel is empty),
// then fires the earliest due item on the thread that owns it, and repeats until the
// target time. So a poll never ticks while its reply still waits unprocessed.
class CClock
{
public:
    CClock() = delete;

    // Virtual time on or off. Timers started afterwards run on the chosen kind.
    static void setVirtual(bool on);
    static bool isVirtual();

    // Milliseconds of virtual time since the process began; only advance() moves them.
    static qint64 elapsed();
    // The UTC date of now: the wall clock, or in virtual time the start date moved on by
    // the virtual milliseconds since the start was set.
    static QDateTime nowUtc();
    static void setStartUtc(const QDateTime &start);

    static void advance(qint64 ms);
    // Lets every taking-part thread hand over what waits in its channels.
    static void settle();

    // Items of virtual time. The clock calls fire on the thread of owner once `due` is
    // reached; ties go to the lower order. An item fires once; cancel drops it.
    static quint64 nextOrder();
    static quint64 schedule(QObject *owner, qint64 due, quint64 order, std::function<void()> fire);
    static void cancel(quint64 item);

    // Calls fn soon on the thread of context, from its event loop, as a zero-delay call.
    // On virtual time settling delivers it as well: on this thread directly, on another
    // taking-part thread before that thread counts as settled.
    static void post(QObject *context, std::function<void()> fn);

    // A thread that takes part in settling: pending() runs on the anchor's thread, hands
    // over what waits there and tells whether it handed over anything.
    static quint64 addSettler(QObject *anchor, std::function<bool()> pending);
    static void removeSettler(quint64 settler);

    // Virtual time for one scope, starting at the given UTC date; real again at its end
    // however the scope is left.
    class Scope
    {
    public:
        explicit Scope(const QDateTime &start = defaultStart());
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        bool _wasVirtual;
    };

    static QDateTime defaultStart();
};
