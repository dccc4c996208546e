#pragma once

#include "CDialogTwoForms.h"

// The answer to a question about the coin balance: how long until it is topped up, and,
// when a rewarded video is ready, the offer to watch it for a prize (No / Yes); without
// one, the time alone with OK. Every number of the message is red.
class CAdsOffer : public CDialogTwoForms
{
    Q_OBJECT
public:
    explicit CAdsOffer(QGraphicsItem *parent = nullptr);

    // The top-up amount is shown by no text. Seconds below 0 count as 0.
    void show(int amount, int secondsLeft, bool offerVideo = false, int prize = 50);

    // Hours and two-digit minutes, or the seconds alone when less than a minute is left;
    // seconds never stand beside hours or minutes, and whole hours show no minutes.
    static QString timeText(int secondsLeft);
};
