#pragma once

#include "CGameScreenBook.h"

// The help: seventeen pages on the screens of the game; its exit returns to the screen it was opened from.
class CGameScreenHelp : public CGameScreenBook
{
    Q_OBJECT
public:
    static const Book &BOOK();

    CGameScreenHelp();
};
