#include "CNPCChoice.h"

#include "CCardsArray.h"
#include "CRandom.h"
#include "CTreeCards.h"

#include <array>
#include <optional>

namespace {

bool isQueen(const CPlayingCard &card)
{
    return card.rank() == CPlayingCard::RANK_Q;
}

enum class Key
{
    None,
    Takes,
    Scores
};

int keyOf(const CCardsList &chain, Key key)
{
    switch (key) {
    case Key::Takes:
        return chain.countTakes();
    case Key::Scores:
        return chain.countScores();
    case Key::None:
        break;
    }
    return 0;
}

// What a scan has chosen so far: the length and the key of that chain.
struct Best
{
    int length = 0;
    int key = 0;
};

// The one walk of every scan: each chain that `takes` accepts against the best so far
// becomes the best; the last one accepted is chosen, nothing when none is.
template <typename Takes>
std::optional<qsizetype> scanChains(const QList<CCardsList> &list, Key key, Takes takes)
{
    std::optional<qsizetype> chosen;
    Best best;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CCardsList &c = list[i];
        const int n = c.length();
        const int k = keyOf(c, key);
        if (takes(c, n, k, best)) {
            chosen = i;
            best = { n, k };
        }
    }
    return chosen;
}

// The selection of every play rule: the longest chain not led by a queen; among equally
// long ones a later chain that neither begins nor ends with a queen and whose key is at
// least the chosen one's (a rule without a key always moves on).
std::optional<qsizetype> longestChainScan(const QList<CCardsList> &list, Key key)
{
    return scanChains(list, key, [key](const CCardsList &c, int n, int k, const Best &best) {
        if (n > best.length)
            return !isQueen(c.first());
        return n == best.length && n > 0 && !isQueen(c.first()) && !isQueen(c.last())
            && (key == Key::None || k >= best.key);
    });
}

// The first longest chain not led by a queen, else the first candidate.
std::optional<qsizetype> plainScan(const QList<CCardsList> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    return scanChains(list, Key::None, [](const CCardsList &c, int n, int, const Best &best) {
        return n > best.length && !isQueen(c.first());
    }).value_or(0);
}

// Among chains with a positive key not led by a queen: the longest, then the greater
// key, then the earliest; nothing when no chain has a positive key.
std::optional<qsizetype> keyedScan(const QList<CCardsList> &list, Key key)
{
    return scanChains(list, key, [](const CCardsList &c, int n, int k, const Best &best) {
        if (n > best.length)
            return k > 0 && !isQueen(c.first());
        return n == best.length && best.key < k && k > 0 && !isQueen(c.first());
    });
}

// The tie keys of the four play rules; the third decides exactly as the second, so the
// rule of the second plays half of all moves.
constexpr std::array<Key, CNPCChoice::PLAY_RULES> PLAY_RULE_KEYS
    = { Key::None, Key::Takes, Key::Takes, Key::Scores };

// The scans each suit rule chains; a step runs only when the one before chose nothing,
// and the plain scan that closes every rule always chooses.
struct SuitRule
{
    std::array<Key, 2> keyed;
    int countKeyed;
};
constexpr std::array<SuitRule, CNPCChoice::SUIT_RULES> SUIT_RULE_TABLE = { {
    { { Key::None, Key::None }, 0 },
    { { Key::Takes, Key::None }, 1 },
    { { Key::Scores, Key::None }, 1 },
    { { Key::Takes, Key::Scores }, 2 },
    { { Key::Scores, Key::Takes }, 2 },
} };

} // namespace

QList<CCardsList> CNPCChoice::candidates(const Hand &hand, bool playableOnly)
{
    CCardsArray array;
    for (const CPlayingCard &c : hand.cards)
        if (c.tableIndex() >= 0)
            array.put(c.rank(), c.suit());
    const CTreeCards tree(array, hand.accountPlayers);
    QList<CCardsList> list;
    for (qsizetype i = 0; i < hand.cards.size(); ++i) {
        if (playableOnly && !(i < hand.playable.size() && hand.playable[i]))
            continue;
        CCardsList chain = tree.maxList(hand.cards[i]);
        if (!chain.isEmpty())
            list.append(chain);
    }
    return list;
}

CPlayingCardPtr CNPCChoice::playRule(const Hand &hand, int rule)
{
    if (rule < 0 || rule >= PLAY_RULES)
        return nullptr;
    const QList<CCardsList> list = candidates(hand, true);
    if (list.isEmpty())
        return nullptr;
    const qsizetype chosen = longestChainScan(list, PLAY_RULE_KEYS[static_cast<size_t>(rule)]).value_or(0);
    return CPlayingCard::makeInstanceFromCard(list[chosen].first());
}

int CNPCChoice::suitRule(const Hand &hand, int rule)
{
    if (rule < 0 || rule >= SUIT_RULES)
        return hand.suitInForce;
    const QList<CCardsList> list = candidates(hand, false);
    if (list.isEmpty())
        return hand.suitInForce;
    const SuitRule &steps = SUIT_RULE_TABLE[static_cast<size_t>(rule)];
    std::optional<qsizetype> chosen;
    for (int i = 0; i < steps.countKeyed && !chosen; ++i)
        chosen = keyedScan(list, steps.keyed[static_cast<size_t>(i)]);
    if (!chosen)
        chosen = plainScan(list);
    return list[*chosen].first().suit();
}

CPlayingCardPtr CNPCChoice::doCallNPC(const Hand &hand)
{
    bool any = false;
    for (qsizetype i = 0; i < hand.cards.size() && i < hand.playable.size(); ++i)
        any = any || hand.playable[i];
    if (!any)
        return nullptr;
    return playRule(hand, CRandom::game().irandom(PLAY_RULES));
}

int CNPCChoice::doSetSuitNPC(const Hand &hand)
{
    return suitRule(hand, CRandom::game().irandom(SUIT_RULES));
}
