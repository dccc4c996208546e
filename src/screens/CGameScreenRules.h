#pragma once

#include "CGameScreenBook.h"

// The rules of the card game: sixteen pages in Russian, seventeen in English; its exit returns to the screen
// it was opened from.
class CGameScreenRules : public CGameScreenBook
{
    Q_OBJECT
public:
    static const Book &BOOK();

    CGameScreenRules();
};
