#pragma once

// The state of a drag in progress: where the pointer took hold of the card (its offset
// from the card's corner, in whole units), the card's angle when taken, and whether a
// card is being carried.
struct CMouseCaption
{
    int cx = 0;
    int cy = 0;
    double rotation = 0;
    bool captioned = false;
};
