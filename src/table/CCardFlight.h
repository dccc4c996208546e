#pragma once

#include <QPointF>

class CGamePlayingCardView;

// One card moving along a parabola from a start pose to an end pose, one step per frame:
// evenly along its main axis (the one with the larger distance), while the other
// coordinate follows curve * progress^2 and the angle turns evenly to the end angle.
// The landing frame plays the landing sound of the sound number unless muted; the frame
// after it hides the card and ends the flight.
class CCardFlight
{
public:
    // The landing sounds by sound number; any other number has none.
    static const char *landingSound(int number);

    bool moving() const { return _moving; }
    double step() const { return _step; }
    double progress() const { return _progress; }
    QPointF start() const { return _start; }
    QPointF end() const { return _end; }
    double startRotation() const { return _startRotation; }
    double endRotation() const { return _endRotation; }
    int soundNumber() const { return _sound; }

protected:
    void begin(CGamePlayingCardView *card, const QPointF &start, double startRotation, const QPointF &end,
        double endRotation, int soundNumber);
    // One frame; turnFaceUp runs at each step that moves the card.
    bool advance(CGamePlayingCardView *card, bool mute, bool turnFaceUp);
    double mainDistance() const;
    void setStep(double step) { _step = step; }

private:
    QPointF _start;
    QPointF _end;
    double _startRotation = 0;
    double _endRotation = 0;
    double _step = 1;
    double _curve = 0;
    double _progress = 0;
    bool _alongX = true;
    bool _moving = false;
    int _sound = 0;
};
