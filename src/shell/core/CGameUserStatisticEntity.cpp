#include "CGameUserStatisticEntity.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

namespace {

// A decimal int as QString::number writes it, at most nine digits so it cannot overflow.
bool readInt(QStringView text, qsizetype &pos, int &value)
{
    const bool negative = pos < text.size() && text[pos] == QLatin1Char('-');
    qsizetype i = negative ? pos + 1 : pos;
    const qsizetype first = i;
    int v = 0;
    while (i < text.size() && i - first < 10 && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        v = v * 10 + (text[i++].unicode() - '0');
    const qsizetype digits = i - first;
    if (digits == 0 || digits > 9 || (digits > 1 && text[first] == QLatin1Char('0')))
        return false;
    value = negative ? -v : v;
    pos = i;
    return true;
}

// Every seat of every snapshot carries these texts: the exact text serialize() writes is
// read without a JSON parser. Any other text goes to the parser and reads as before.
bool readOwnText(QStringView text, int (&values)[5])
{
    static const QLatin1String keys[5] = { QLatin1String("{\"gamesStarted\":"),
        QLatin1String(",\"gamesFinished\":"), QLatin1String(",\"gamesWins\":"),
        QLatin1String(",\"gamesLoses\":"), QLatin1String(",\"gamesScores\":") };
    qsizetype pos = 0;
    for (int k = 0; k < 5; ++k)
        if (!CGameTools::takeLiteral(text, pos, keys[k]) || !readInt(text, pos, values[k]))
            return false;
    return CGameTools::takeLiteral(text, pos, QLatin1String("}")) && pos == text.size();
}

} // namespace

QString CGameUserStatisticEntity::serialize() const
{
    // The same text CJsonWriter writes, built in one go: every seat of every snapshot has three.
    QString out;
    out.reserve(112);
    out += QLatin1String("{\"gamesStarted\":");
    out += QString::number(gamesStarted);
    out += QLatin1String(",\"gamesFinished\":");
    out += QString::number(gamesFinished);
    out += QLatin1String(",\"gamesWins\":");
    out += QString::number(gamesWins);
    out += QLatin1String(",\"gamesLoses\":");
    out += QString::number(gamesLoses);
    out += QLatin1String(",\"gamesScores\":");
    out += QString::number(gamesScores);
    out += QLatin1Char('}');
    return out;
}

void CGameUserStatisticEntity::restore(const QString &text)
{
    int values[5];
    if (readOwnText(text, values)) {
        gamesStarted = values[0];
        gamesFinished = values[1];
        gamesWins = values[2];
        gamesLoses = values[3];
        gamesScores = values[4];
        return;
    }
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    gamesStarted = o.value("gamesStarted").toInt();
    gamesFinished = o.value("gamesFinished").toInt();
    gamesWins = o.value("gamesWins").toInt();
    gamesLoses = o.value("gamesLoses").toInt();
    gamesScores = o.value("gamesScores").toInt();
}
