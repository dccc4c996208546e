#pragma once

#include <QList>
#include <QtGlobal>

class CTransportTimer;

// Virtual time for the transport's timers (resend, connect timeout, partial-object and
// web timeouts). While a clock is installed on a thread, every CTransportTimer created
// on that thread runs on it instead of the event loop, and advance() fires the timers
// that fall due, in order, at once. Tests and benchmarks use it so that nothing waits
// for real seconds.
class CManualClock
{
public:
    CManualClock();
    ~CManualClock();
    CManualClock(const CManualClock &) = delete;
    CManualClock &operator=(const CManualClock &) = delete;

    // The clock of this thread, or null when timers use real time.
    static CManualClock *current();

    qint64 now() const { return _now; }
    // Moves time on by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);

private:
    friend class CTransportTimer;
    void add(CTransportTimer *timer);
    void remove(CTransportTimer *timer);

    qint64 _now = 0;
    QList<CTransportTimer *> _timers;
    CManualClock *_previous = nullptr;
};
