#pragma once

#include <QObject>

class CTimer;

// A timer of the transport, on the program's one clock. Starting a running timer
// changes nothing: it keeps its phase, which the resend rule of the request queues
// relies on.
class CTransportTimer : public QObject
{
    Q_OBJECT
public:
    CTransportTimer(int intervalMs, bool singleShot, QObject *parent = nullptr);
    ~CTransportTimer() override;

    void start();
    void stop();
    // Stops and starts again, so that a full interval counts from now.
    void restart()
    {
        stop();
        start();
    }
    bool isActive() const;
    int interval() const { return _interval; }

signals:
    void timeout();

private:
    int _interval;
    CTimer *_timer;
};
