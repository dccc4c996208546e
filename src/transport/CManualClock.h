#pragma once

#include <QtGlobal>

// Virtual time for one scope of the transport's tests and benchmarks (resend, connect
// timeout, partial-object and web timeouts): the program's clock (CClock) runs on
// virtual time while it lives, and advance() fires what falls due, in order, at once.
class CManualClock
{
public:
    CManualClock();
    ~CManualClock();
    CManualClock(const CManualClock &) = delete;
    CManualClock &operator=(const CManualClock &) = delete;

    // Milliseconds moved on since this scope began.
    qint64 now() const;
    // Moves time on by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);

private:
    bool _wasVirtual;
    qint64 _start;
};
