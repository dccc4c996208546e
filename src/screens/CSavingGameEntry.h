#pragma once

#include "CGameModel.h"

#include <QDateTime>

// One saved game the signed-in person can resume: when it was saved and the game as a
// client record whose first player is the viewer.
struct CSavingGameEntry
{
    QDateTime time_saved;
    CGameModel game;
};
