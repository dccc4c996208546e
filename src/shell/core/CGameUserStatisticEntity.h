#pragma once

#include "ISerializedObject.h"

// The game counters of one table size (two, three or four players).
class CGameUserStatisticEntity : public ISerializedObject
{
public:
    CGameUserStatisticEntity() = default;

    QString serialize() const override;
    void restore(const QString &text) override;

    int gamesStarted = 0;
    int gamesFinished = 0;
    int gamesWins = 0;
    int gamesLoses = 0;
    int gamesScores = 0;
};
