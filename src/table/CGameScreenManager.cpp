/*
 * Switches between screens by fading the current one out and the requested one in, one opacity
 * step per frame. changeScreen() only records the target and sets the phase; onFrame() does the
 * rest, swapping screens once the old one is fully transparent. Input is disabled on the screen
 * being left and enabled again only when a screen has arrived and is still the target.
 */
#include "CGameScreenManager.h"

#include "CFrameClock.h"
#include "CGameEvent.h"
#include "CGameScreenObject.h"
#include "CMain.h"

#include <QGraphicsObject>
#include <algorithm>

namespace {
// Float steps are snapped so that five steps of 0.2 reach the end exactly.
constexpr double SNAP = 1e-9;
} // namespace

CGameScreenManager::CGameScreenManager(QObject *parent)
    : QObject(parent)
{
    connect(CFrameClock::instance(), &CFrameClock::frame, this, &CGameScreenManager::onFrame);
}

CGameScreenObject *CGameScreenManager::screen(const QString &name)
{
    return CGameScreenObject::findObjectByName(name);
}

void CGameScreenManager::addLockObject(QGraphicsObject *object)
{
    if (object && !_locks.contains(object))
        _locks.append(object);
}

bool CGameScreenManager::locked() const
{
    // A lock counts only while it exists and is visible; the QPointer turns null when its object
    // is deleted, so no removal is needed.
    return std::any_of(_locks.begin(), _locks.end(),
        [](const QPointer<QGraphicsObject> &lock) { return lock && lock->isVisible(); });
}

void CGameScreenManager::changeScreen(const QString &name)
{
    if (locked())
        return;
    CGameScreenObject *found = screen(name);
    switch (_phase) {
    case Phase::Idle:
        if (found == _current)
            return;
        _target = found;
        if (_current)
            _current->setEnabled(false);
        _phase = Phase::FadingOut;
        break;
    case Phase::FadingOut:
        _target = found;
        break;
    case Phase::FadingIn:
        if (found && found == _current)
            return;
        // The running fade-in is not cut short: fadeIn() finishes it, sees the differing target
        // and starts fading out.
        _target = found;
        if (_current)
            _current->setEnabled(false);
        break;
    }
}

void CGameScreenManager::onFrame()
{
    if (_phase == Phase::Idle)
        return;
    const double step = std::max(MIN_STEP, FADE_PER_SECOND / CMain::frameRate());
    if (_phase == Phase::FadingOut)
        fadeOut(step);
    else
        fadeIn(step);
}

void CGameScreenManager::fadeOut(double step)
{
    // Without a current screen the opacity counts as 0, so the swap happens on the first frame.
    double a = _current ? _current->opacity() : 0;
    if (a > 0) {
        a = std::max(0.0, a - step);
        if (a < SNAP)
            a = 0;
        _current->setOpacity(a);
        return;
    }
    _prev = _current;
    if (CGameScreenObject *leaving = _current) {
        leaving->hide();
        leaving->setEventID(CGameEvent::EVENT_GAME_SCREEN_SLEEP);
    }
    // _target keeps its value, since fadeIn() compares it with the arrived screen to detect a
    // later request.
    _current = _target;
    if (_current) {
        _current->setOpacity(0);
        _current->show();
    }
    _phase = Phase::FadingIn;
}

void CGameScreenManager::fadeIn(double step)
{
    if (!_current) {
        _phase = Phase::Idle;
        // A request during the empty fade-in still leads somewhere.
        if (_target)
            _phase = Phase::FadingOut;
        return;
    }
    double a = _current->opacity();
    if (a < 1) {
        a = std::min(1.0, a + step);
        if (a > 1 - SNAP)
            a = 1;
        _current->setOpacity(a);
        return;
    }
    // Idle is set before the event goes out, so a changeScreen() made during its handling starts
    // from a settled state.
    _phase = Phase::Idle;
    CGameScreenObject *arrived = _current;
    arrived->setEventID(CGameEvent::EVENT_GAME_SCREEN_READY);
    if (_target != arrived) {
        arrived->setEnabled(false);
        _phase = Phase::FadingOut;
    } else {
        arrived->setEnabled(true);
    }
}
