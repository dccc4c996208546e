/*
 * Keeps the pack as one list of entries whose cards stay in it: drawing and giving back only flip
 * flags. The constructor fills the list in sorted order, so a fresh pack deals sorted cards until
 * it is shuffled. From there popCard puts a card in play, pushCard makes it a discard, and a soft
 * shuffle makes it drawable again. serialize and restore carry the order, the flags and the trump
 * mode, so a restored pack goes on drawing where the stored one stood.
 */
#include "CPackPlayingCards.h"

#include "CRandom.h"

namespace {

bool supportedSize(int n)
{
    return n == 36 || n == 52 || n == 54;
}

// A flag or trump character read as an integer; -1 for a non-digit.
int digitValue(QChar c)
{
    // QChar::isDigit also accepts digits of other scripts, for which subtracting '0' would give a
    // large number; the bound of 128 leaves only 0 to 9.
    return c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : -1;
}

} // namespace

CPackPlayingCards::CPackPlayingCards(int size)
{
    if (!supportedSize(size)) {
        _error = ERROR_PACK_SIZE;
        return;
    }
    const int lowest = size == 36 ? CPlayingCard::RANK_6 : CPlayingCard::RANK_2;
    for (int suit = CPlayingCard::SUIT_SPADE; suit <= CPlayingCard::SUIT_HEART; ++suit)
        for (int rank = lowest; rank <= CPlayingCard::RANK_A; ++rank)
            _entries.append({ CPlayingCard(rank, suit) });
    if (size == 54) {
        // The jokers differ only in suit, which is what lets isEqual, and so pushCard and indexOf,
        // tell them apart.
        _entries.append({ CPlayingCard(CPlayingCard::RANK_JOKER, CPlayingCard::SUIT_SPADE) });
        _entries.append({ CPlayingCard(CPlayingCard::RANK_JOKER, CPlayingCard::SUIT_HEART) });
    }
}

int CPackPlayingCards::count() const
{
    int n = 0;
    for (const CPackPlayingCard &e : _entries)
        if (!e.used && e.enabled)
            ++n;
    return n;
}

void CPackPlayingCards::shuffle(bool soft)
{
    if (!soft)
        _trumpCardEnabled = false;
    for (CPackPlayingCard &e : _entries) {
        if (!soft) {
            e.used = false;
            e.enabled = true;
        } else if (!e.used) {
            e.enabled = true;
        }
    }
    // A uniform shuffle over the game's random source (a sort with a random comparison
    // is undefined behaviour in C++).
    CRandom::game().shuffle(_entries);
}

CPlayingCardPtr CPackPlayingCards::popCard()
{
    for (CPackPlayingCard &e : _entries) {
        if (!e.used && e.enabled) {
            e.used = true;
            // Clearing this flag here is what makes the card a discard after pushCard, which
            // resets used alone.
            e.enabled = false;
            return CPlayingCard::makeInstanceFromCard(e.card);
        }
    }
    return nullptr;
}

void CPackPlayingCards::pushCard(const CPlayingCard &card)
{
    for (CPackPlayingCard &e : _entries) {
        if (e.card.isEqual(card)) {
            // The enabled flag is left alone: a drawn card cannot be drawn again before a shuffle,
            // and a card that was never drawn stays drawable.
            e.used = false;
            return;
        }
    }
}

void CPackPlayingCards::pushCard(const CPlayingCardPtr &card)
{
    if (card)
        pushCard(*card);
}

CPlayingCardPtr CPackPlayingCards::peekCard(int index) const
{
    if (index < 0 || index >= _entries.size())
        return nullptr;
    return CPlayingCard::makeInstanceFromCard(_entries.at(index).card);
}

int CPackPlayingCards::indexOf(const CPlayingCard &card) const
{
    for (qsizetype i = 0; i < _entries.size(); ++i)
        if (_entries.at(i).card.isEqual(card))
            return static_cast<int>(i);
    return -1;
}

bool CPackPlayingCards::isUsed(int index) const
{
    return index >= 0 && index < _entries.size() && _entries.at(index).used;
}

bool CPackPlayingCards::isEnabled(int index) const
{
    return index >= 0 && index < _entries.size() && _entries.at(index).enabled;
}

CPlayingCard CPackPlayingCards::trumpCard() const
{
    if (_trumpCardEnabled && !_entries.isEmpty())
        return _entries.last().card;
    return CPlayingCard();
}

QString CPackPlayingCards::serialize() const
{
    QString text;
    text.reserve(_entries.size() * 3 + 1);
    for (const CPackPlayingCard &e : _entries) {
        text += e.card.serialize();
        // A drawable entry gives '2', one in play '1' and a discard '0'.
        text += QChar('0' + (e.used ? 1 : 0) + (e.enabled ? 2 : 0));
    }
    text += _trumpCardEnabled ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void CPackPlayingCards::restore(const QString &text)
{
    if (text.isEmpty())
        return;
    // The trump character is taken off and each entry has three characters: 109 gives 108 / 3 =
    // 36. This also keeps every index used below inside the text.
    const int n = static_cast<int>((text.size() - 1) / 3);
    if (!supportedSize(n))
        return;
    QList<CPackPlayingCard> entries;
    entries.reserve(n);
    for (int i = 0; i < n; ++i) {
        CPackPlayingCard e;
        e.card.restore(text.mid(3 * i, 2));
        const int flags = digitValue(text.at(3 * i + 2));
        // A non-digit arrives as -1, which has all bits set; without the sign test it would read
        // as both used and enabled.
        e.used = flags >= 0 && (flags & 1);
        e.enabled = flags >= 0 && (flags & 2);
        entries.append(e);
    }
    _entries = entries;
    // A pack built with an unsupported size becomes valid once a text has been read.
    _error.clear();
    // Only '0' switches the trump mode off; any other character, a non-digit included, switches it
    // on.
    _trumpCardEnabled = digitValue(text.at(3 * n)) != 0;
}
