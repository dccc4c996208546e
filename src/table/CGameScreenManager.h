#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CGameScreenObject;
class QGraphicsObject;

// The screen switcher: shows one registered screen at a time. changeScreen(name) returns at
// once; over the following frames of the frame clock the shown screen fades out, is hidden
// and gets eventID EVENT_GAME_SCREEN_SLEEP, the new one is shown at opacity 0, fades in,
// gets EVENT_GAME_SCREEN_READY and is enabled. Each half takes about 1/4.8 s at the
// measured frame rate. A request made while a lock object (the message box) is visible is
// dropped; requests made during a switch re-target it.
class CGameScreenManager : public QObject
{
    Q_OBJECT
public:
    // Opacity change per second of a fade.
    static constexpr double FADE_PER_SECOND = 4.8;
    static constexpr double MIN_STEP = 0.001;

    explicit CGameScreenManager(QObject *parent = nullptr);

    void changeScreen(const QString &name);
    static CGameScreenObject *screen(const QString &name);

    // The screen on show, or the one fading in.
    CGameScreenObject *current() const { return _current; }
    // The screen on show before current.
    CGameScreenObject *prev() const { return _prev; }

    // A visible lock object blocks every switch; each object is kept at most once.
    void addLockObject(QGraphicsObject *object);

    bool idle() const { return _phase == Phase::Idle; }

private:
    enum class Phase
    {
        Idle,
        FadingOut,
        FadingIn
    };

    void onFrame();
    void fadeOut(double step);
    void fadeIn(double step);
    bool locked() const;

    QPointer<CGameScreenObject> _current;
    QPointer<CGameScreenObject> _prev;
    QPointer<CGameScreenObject> _target;
    Phase _phase = Phase::Idle;
    QList<QPointer<QGraphicsObject>> _locks;
};
