/*
 * Writes and reads one hand card, with a fast path for its own exact format. serialize and
 * readOwnText must agree on each key, its order and the punctuation; if they drift apart, cards
 * still load, but through the slower readObject. restore collects the fast path's values in locals
 * and sets the members only once the whole text has matched.
 */
#include "CGamePlayingCard.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

namespace {

// Only the bare words count; a quoted "true" or a 1 fails and leaves flag as it was.
bool readFlag(QStringView text, qsizetype &pos, bool &flag)
{
    if (CGameTools::takeLiteral(text, pos, QLatin1String("true")))
        flag = true;
    else if (CGameTools::takeLiteral(text, pos, QLatin1String("false")))
        flag = false;
    else
        return false;
    return true;
}

// Letting through ASCII letters and digits alone keeps out quotes and backslashes, so the two
// characters need no unescaping.
bool isPlain(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// Every hand of every snapshot is made of these texts: the exact text serialize() writes
// is read without a JSON parser. Any other text goes to the parser and reads as before.
bool readOwnText(QStringView text, QStringView &card, bool &selected, bool &enabled, bool &hide)
{
    // The opening literal is 9 characters long, so the card is read at 9 and 10 and matching goes
    // on at 11. The length is tested before the view is indexed.
    qsizetype pos = 0;
    if (!CGameTools::takeLiteral(text, pos, QLatin1String("{\"card\":\"")) || pos + 2 > text.size())
        return false;
    card = text.mid(pos, 2);
    if (!isPlain(card[0]) || !isPlain(card[1]))
        return false;
    pos += 2;
    // Each step starts where the one before it stopped, so the order is fixed. On false some flags
    // may already be written, and the caller must not use them.
    return CGameTools::takeLiteral(text, pos, QLatin1String("\",\"selected\":"))
        && readFlag(text, pos, selected) && CGameTools::takeLiteral(text, pos, QLatin1String(",\"enabled\":"))
        && readFlag(text, pos, enabled) && CGameTools::takeLiteral(text, pos, QLatin1String(",\"hide\":"))
        && readFlag(text, pos, hide) && CGameTools::takeLiteral(text, pos, QLatin1String("}"))
        && pos == text.size();
}

QLatin1String flagText(bool on)
{
    return on ? QLatin1String("true") : QLatin1String("false");
}

} // namespace

CGamePlayingCard::CGamePlayingCard(int rank, int suit, bool selected, bool enabled)
    : CPlayingCard(rank, suit)
    , _selected(selected)
    , _enabled(enabled)
{
}

QString CGamePlayingCard::serialize() const
{
    // The same text CJsonWriter would write: the card's two digits need no escaping.
    QString out;
    // With a two-digit card and three times "false" the text has 59 characters, so it fits without
    // growing.
    out.reserve(64);
    out += QLatin1String("{\"card\":\"");
    out += cardText();
    out += QLatin1String("\",\"selected\":");
    out += flagText(_selected);
    out += QLatin1String(",\"enabled\":");
    out += flagText(_enabled);
    out += QLatin1String(",\"hide\":");
    out += flagText(_hide);
    out += QLatin1Char('}');
    return out;
}

void CGamePlayingCard::restore(const QString &text)
{
    QStringView card;
    bool selected = false, enabled = false, hide = false;
    if (readOwnText(text, card, selected, enabled, hide)) {
        restoreCardText(card.toString());
        _selected = selected;
        _enabled = enabled;
        _hide = hide;
        return;
    }
    // Reordered keys, extra keys and spaces between tokens are read here.
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    restoreCardText(o.value("card").toString());
    _selected = o.value("selected").toBool();
    _enabled = o.value("enabled").toBool();
    _hide = o.value("hide").toBool();
}
