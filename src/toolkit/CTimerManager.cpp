/*
 * Keeps timers under integer ids and turns their ticks into signals of its own. Each new timer is
 * connected to onTick, which stores the id before it raises changed(), so a handler can read
 * eventID() at once. The list holds weak pointers, so a timer deleted elsewhere leaves a null
 * entry.
 */
#include "CTimerManager.h"

CTimerManager::CTimerManager(QObject *parent)
    : QObject(parent)
{
}

CTimerManager::~CTimerManager() = default;

CTimer *CTimerManager::add(int id, int delay, bool start)
{
    if (CTimer *existing = timer(id))
        return existing;
    auto *t = new CTimer(delay, 0, this);
    t->id = id;
    t->data = QVariantMap{ { QStringLiteral("manager"), QVariant::fromValue<QObject *>(this) } };
    connect(t, &CTimer::timer, this, [this, t] { onTick(t); });
    _timers.append(t);
    if (start)
        t->start();
    return t;
}

CTimer *CTimerManager::timer(int id) const
{
    for (const QPointer<CTimer> &t : _timers) {
        // Null entries of deleted timers are passed over, which frees their ids for a new timer.
        if (t && t->id.toInt() == id)
            return t;
    }
    return nullptr;
}

void CTimerManager::remove(int id)
{
    for (qsizetype i = 0; i < _timers.size(); ++i) {
        CTimer *t = _timers[i];
        if (t && t->id.toInt() == id) {
            disconnect(t, &CTimer::timer, this, nullptr);
            _timers.removeAt(i);
            return;
        }
    }
}

void CTimerManager::onTick(CTimer *timer)
{
    _eventID = timer->id.toInt();
    QPointer<CTimer> guard(timer);
    emit changed();
    // The owner may have removed or deleted the timer from its handler.
    if (guard)
        emit timerTick(timer);
}
