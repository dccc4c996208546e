/*
 * Writes the five game counters as a JSON object and reads them back under the same keys. Text
 * that is not an object changes nothing, while a missing or non-numeric counter in a readable
 * object becomes 0.
 */
#include "CGameUserStatisticEntity.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

QString CGameUserStatisticEntity::serialize() const
{
    return CJsonWriter()
        .add("gamesStarted", gamesStarted)
        .add("gamesFinished", gamesFinished)
        .add("gamesWins", gamesWins)
        .add("gamesLoses", gamesLoses)
        .add("gamesScores", gamesScores)
        .text();
}

void CGameUserStatisticEntity::restore(const QString &text)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    gamesStarted = o.value("gamesStarted").toInt();
    gamesFinished = o.value("gamesFinished").toInt();
    gamesWins = o.value("gamesWins").toInt();
    gamesLoses = o.value("gamesLoses").toInt();
    gamesScores = o.value("gamesScores").toInt();
}
