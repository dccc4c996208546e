#pragma once

#include <QObject>
#include <QTimer>

class CManualClock;

// A timer of the transport. Starting a running timer changes nothing: it keeps its
// phase, which the resend rule of the request queues relies on. It runs on a QTimer, or
// on the CManualClock installed on the thread when it was created.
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
    friend class CManualClock;
    void fireFromClock();

    int _interval;
    bool _singleShot;
    CManualClock *_clock;
    QTimer _timer;
    bool _active = false;
    qint64 _deadline = 0;
};
