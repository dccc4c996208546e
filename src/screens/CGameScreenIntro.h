#pragma once

#include "CGameScreenBook.h"

// The introduction: seven pages on the game, read before the first sign-in; its exit leads on to the main
// menu.
class CGameScreenIntro : public CGameScreenBook
{
    Q_OBJECT
public:
    static const Book &BOOK();

    CGameScreenIntro();
};
