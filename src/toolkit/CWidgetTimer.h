#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The timer of the widget kit: a Qt timer in the running application, or a timer on a
// virtual clock that tests advance by hand, so that a 100 ms press or a 500 ms caret blink
// is checked exactly and without sleeping. The mode is read when a timer starts.
class CWidgetTimer : public QObject
{
    Q_OBJECT
public:
    explicit CWidgetTimer(QObject *parent = nullptr);
    ~CWidgetTimer() override;

    void start(int interval, bool repeat);
    void stop();
    bool isActive() const { return _active; }
    int interval() const { return _interval; }

    // A one-shot call, dropped when the context object is destroyed first.
    static void singleShot(int interval, QObject *context, std::function<void()> call);

    static void setVirtualTime(bool on);
    static bool virtualTime();
    // Moves the virtual clock forward, firing every timer that falls due on the way, in order.
    static void advance(int milliseconds);

signals:
    void timeout();

private:
    void fire();

    QTimer _timer;
    bool _active = false;
    bool _repeat = false;
    bool _virtual = false;
    int _interval = 0;
    qint64 _due = 0;
    quint64 _sequence = 0;
};
