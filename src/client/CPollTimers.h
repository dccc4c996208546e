#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class CTimer;
class CTimerManager;

// The six poll timers of the client engine in one timer registry. Each has a busy gate
// (the timer's busy flag): a tick while the gate is open closes it and then sends the
// poll's request; the reply's handler opens it again. The gate closes before the request
// goes out, because in one-thread mode the reply arrives within the send.
//
// A gate that no reply has opened for STALE_GATE_PERIODS times the longer of its period
// and STALE_GATE_FLOOR_MS opens on its own, unless it was held for the message box of an
// unavailable server: a lost reply never silences a poll for good.
class CPollTimers : public QObject
{
    Q_OBJECT
public:
    explicit CPollTimers(QObject *parent = nullptr);

    CTimerManager *manager() const { return _manager; }
    CTimer *timer(int id) const;

    // What a tick of that poll sends.
    void setRequest(int id, std::function<void()> request);

    bool running(int id) const;
    bool isOpen(int id) const;
    // Opens the gate and starts the timer (a running timer keeps its phase).
    void start(int id);
    // Starts the timer and leaves the gate as it is.
    void startKeepingGate(int id);
    void stop(int id);
    void open(int id);
    void close(int id);
    // Closes the gate until open() is called: no stale-gate reopening.
    void hold(int id);
    void stopAll();

    // One tick of the timer of that id (the registry's notice).
    void onTick(int id);

private:
    struct Gate
    {
        int closedTicks = 0;
        bool held = false;
    };

    CTimerManager *_manager = nullptr;
    QHash<int, std::function<void()>> _requests;
    QHash<int, Gate> _gates;
};
