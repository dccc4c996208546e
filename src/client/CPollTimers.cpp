/*
 * Registers the poll timers with their gates and turns each timer tick into at most one request. A
 * tick enters through onTick, which checks the gate, closes it and calls the function stored by
 * setRequest; the reply's handler must call open for the next tick to send.
 */
#include "CPollTimers.h"

#include "CGameDef.h"
#include "CTimer.h"
#include "CTimerManager.h"
#include "ClientTimings.h"

#include <algorithm>

CPollTimers::CPollTimers(QObject *parent)
    : QObject(parent)
    , _manager(new CTimerManager(this))
{
    using namespace ClientTimings;
    const QHash<int, int> periods{
        { CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT, POLL_GAME_SNAPSHOT_MS },
        { CGameDef::ID_TIMER_POLL_INVITING_GAMES, POLL_INVITING_GAMES_MS },
        { CGameDef::ID_TIMER_POLL_CREATED_GAME, POLL_CREATED_GAME_MS },
        { CGameDef::ID_TIMER_POLL_RATING, POLL_RATING_MS },
        { CGameDef::ID_TIMER_POLL_CHAT, POLL_CHAT_MS },
        { CGameDef::ID_TIMER_POLL_BALANCE, POLL_BALANCE_MS },
    };
    for (const CGameDef::PollTimer &poll : CGameDef::POLL_TIMERS) {
        // A poll without an entry in the table above keeps its own interval.
        _manager->add(poll.id, periods.value(poll.id, poll.interval), false);
        _gates.insert(poll.id, Gate{});
    }
}

CTimer *CPollTimers::timer(int id) const
{
    return _manager->timer(id);
}

void CPollTimers::setRequest(int id, std::function<void()> request)
{
    _requests.insert(id, std::move(request));
}

bool CPollTimers::running(int id) const
{
    const CTimer *t = timer(id);
    return t && t->running();
}

bool CPollTimers::isOpen(int id) const
{
    const CTimer *t = timer(id);
    return t && !t->busy;
}

void CPollTimers::start(int id)
{
    open(id);
    startKeepingGate(id);
}

void CPollTimers::startKeepingGate(int id)
{
    if (CTimer *t = timer(id))
        t->start();
}

void CPollTimers::stop(int id)
{
    if (CTimer *t = timer(id))
        t->stop();
}

void CPollTimers::open(int id)
{
    if (CTimer *t = timer(id))
        t->busy = false;
    _gates[id] = Gate{};
}

void CPollTimers::close(int id)
{
    if (CTimer *t = timer(id))
        t->busy = true;
    // The held flag stays as it is, so closing a held gate again does not end the hold; only open
    // does.
    _gates[id].closedTicks = 0;
}

void CPollTimers::hold(int id)
{
    close(id);
    _gates[id].held = true;
}

void CPollTimers::stopAll()
{
    for (const CGameDef::PollTimer &poll : CGameDef::POLL_TIMERS)
        stop(poll.id);
}

void CPollTimers::onTick(int id)
{
    CTimer *t = timer(id);
    if (!t)
        return;
    if (t->busy) {
        Gate &gate = _gates[id];
        if (gate.held)
            return;
        const qint64 limit = qint64(ClientTimings::STALE_GATE_PERIODS)
            * std::max(t->delay(), ClientTimings::STALE_GATE_FLOOR_MS);
        // With a period of 1000 ms the limit is 3 * 10000 = 30000, so the 30th closed tick goes on
        // to send; with 5000 ms it is the 6th.
        if (qint64(++gate.closedTicks) * t->delay() < limit)
            return;
    }
    // Also sets the tick count back to 0, so a gate that went stale waits the full limit again.
    close(id);
    if (const auto request = _requests.value(id))
        request();
}
