/*
 * Moves a card view along a curved path, one step per call. begin() stores both poses, shows the
 * card at the start and fixes the main axis and the curve; advance() then works out each frame
 * from the stored progress. The step is not touched by begin(), so a derived class sets it with
 * setStep() before the first frame.
 */
#include "CCardFlight.h"

#include "CGamePlayingCardView.h"
#include "CSound.h"
#include "CSoundChannel.h"

#include <cmath>

const char *CCardFlight::landingSound(int number)
{
    static const char *sounds[] = { "RSoundCallA", "RSoundCallB", "RSoundCallC", "RSoundCallD" };
    return number >= 0 && number < 4 ? sounds[number] : nullptr;
}

double CCardFlight::mainDistance() const
{
    return _alongX ? std::abs(_end.x() - _start.x()) : std::abs(_end.y() - _start.y());
}

void CCardFlight::begin(CGamePlayingCardView *card, const QPointF &start, double startRotation,
    const QPointF &end, double endRotation, int soundNumber)
{
    _start = start;
    _end = end;
    _startRotation = startRotation;
    _endRotation = endRotation;
    _sound = soundNumber;
    card->setPos(start);
    card->setRotation(startRotation);
    card->show();
    _progress = 0;
    if (start == end) {
        // With no distance to cover, returning here avoids dividing by zero below. As the flight
        // is not moving, the next advance() hides the card and plays no landing sound.
        _moving = false;
        return;
    }
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    _alongX = std::abs(dx) >= std::abs(dy);
    const double main = _alongX ? std::abs(dx) : std::abs(dy);
    // For dx = 100 and dy = 50 this is 50 / 10000 = 0.005: at progress 50 the bend is 12.5,
    // floored to 12, and at 100 it is the full 50.
    _curve = (_alongX ? dy : dx) / (main * main);
    _moving = true;
}

bool CCardFlight::advance(CGamePlayingCardView *card, bool mute, bool turnFaceUp)
{
    if (!_moving) {
        card->hide();
        return false;
    }
    const double distance = mainDistance();
    const double p = _progress;
    const double along = _alongX ? _end.x() - _start.x() : _end.y() - _start.y();
    const double direction = along < 0 ? -1 : 1;
    const double bend = std::floor(_curve * p * p);
    QPointF position = _alongX ? QPointF(_start.x() + direction * p, _start.y() + bend)
                               : QPointF(_start.x() + bend, _start.y() + direction * p);
    // The position above uses the progress before this step, so a flight longer than one step
    // spends its first frame at the start; the angle below uses the progress after it.
    _progress += _step;
    if (_progress >= distance) {
        _progress = distance;
        // The last step may overshoot and the bend is rounded down, so the landing takes the exact
        // end point.
        position = _end;
    }
    card->setPos(position);
    double rotation = _startRotation + _progress * (_endRotation - _startRotation) / distance;
    // The end angle is the limit in either turning direction, so rounding cannot carry the card
    // past it.
    if ((_endRotation >= _startRotation && rotation > _endRotation)
        || (_endRotation < _startRotation && rotation < _endRotation))
        rotation = _endRotation;
    card->setRotation(rotation);
    if (turnFaceUp && card->card().hide()) {
        card->card().setHide(false);
        card->update();
    }
    if (_progress >= distance) {
        if (!mute)
            if (const char *sound = landingSound(_sound))
                CSoundChannel::create()->play(CSound::effect(QString::fromLatin1(sound)));
        _moving = false;
    }
    return true;
}
