/*
 * Runs a timer either on a QTimer or on a hand-driven clock kept per thread. start() picks the
 * mode: a virtual timer computes its due time and joins the clock's list, a real one starts the
 * QTimer. Both ways end in fire(), which emits timeout(). The list holds bare pointers, so stop()
 * and the destructor take the timer out of it.
 */
#include "CWidgetTimer.h"

#include <QList>
#include <QPointer>

namespace {
struct VirtualClock
{
    bool on = false;
    qint64 now = 0;
    quint64 sequence = 0;
    QList<CWidgetTimer *> timers;
};

VirtualClock &virtualClock()
{
    thread_local VirtualClock c;
    return c;
}
} // namespace

CWidgetTimer::CWidgetTimer(QObject *parent) : QObject(parent)
{
    connect(&_timer, &QTimer::timeout, this, &CWidgetTimer::fire);
}

CWidgetTimer::~CWidgetTimer() { virtualClock().timers.removeAll(this); }

void CWidgetTimer::start(int interval, bool repeat)
{
    stop();
    _interval = qMax(0, interval);
    _repeat = repeat;
    _active = true;
    _virtual = virtualClock().on;
    if (_virtual) {
        // At least 1 ms, as is the step in advance(): a repeating timer of interval 0 would
        // otherwise stay due at the same moment and advance() would never end.
        _due = virtualClock().now + qMax(1, _interval);
        _sequence = ++virtualClock().sequence;
        virtualClock().timers.append(this);
    } else {
        _timer.setSingleShot(!repeat);
        _timer.start(_interval);
    }
}

void CWidgetTimer::stop()
{
    _active = false;
    _timer.stop();
    virtualClock().timers.removeAll(this);
}

void CWidgetTimer::fire()
{
    if (!_active)
        return;
    // Stopped before the signal, so that a handler may start this timer again without the new run
    // being cancelled.
    if (!_repeat)
        stop();
    emit timeout();
}

void CWidgetTimer::singleShot(int interval, QObject *context, std::function<void()> call)
{
    auto *timer = new CWidgetTimer(context);
    connect(timer, &CWidgetTimer::timeout, timer, [timer, call = std::move(call)]() {
        timer->deleteLater();
        call();
    });
    timer->start(interval, false);
}

void CWidgetTimer::setVirtualTime(bool on) { virtualClock().on = on; }

bool CWidgetTimer::virtualTime() { return virtualClock().on; }

void CWidgetTimer::advance(int milliseconds)
{
    VirtualClock &c = virtualClock();
    const qint64 target = c.now + qMax(0, milliseconds);
    // The list is searched afresh on each pass because a handler may start, stop or delete timers.
    // With a repeating 100 ms timer started at 0, advance(250) fires at 100 and 200, then leaves
    // the clock at 250.
    for (;;) {
        CWidgetTimer *next = nullptr;
        for (CWidgetTimer *t : std::as_const(c.timers)) {
            if (t->_due <= target
                && (!next || t->_due < next->_due || (t->_due == next->_due && t->_sequence < next->_sequence)))
                next = t;
        }
        if (!next)
            break;
        c.now = next->_due;
        if (next->_repeat) {
            next->_due += qMax(1, next->_interval);
            // A new number puts the timer behind others already waiting for the same moment.
            next->_sequence = ++c.sequence;
        }
        QPointer<CWidgetTimer> guard(next);
        next->fire();
    }
    c.now = target;
}
