#pragma once

#include "CTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

// Repeating timers under integer ids with one stream of notices: on every tick eventID
// becomes the ticking timer's id and changed() is raised, so one listener serves any
// number of timers. The registry owns its timers.
class CTimerManager : public QObject
{
    Q_OBJECT
public:
    explicit CTimerManager(QObject *parent = nullptr);
    ~CTimerManager() override;

    int eventID() const { return _eventID; }

    // The timer of that id, unchanged, when one is registered; otherwise a new one with
    // that delay, started when asked.
    CTimer *add(int id, int delay = 1000, bool start = false);
    CTimer *timer(int id) const;
    // Takes the timer out of the registry without stopping it: its ticks no longer
    // reach the registry. It stays owned by the registry.
    void remove(int id);

    QVariant tag;
    QVariant id = 0;

signals:
    void changed();
    // The tick itself, for owners that listen for ticks; raised after changed().
    void timerTick(CTimer *timer);

private:
    void onTick(CTimer *timer);

    QList<QPointer<CTimer>> _timers;
    int _eventID = 0;
};
