#include "CTreeCards.h"

#include <bit>

CTreeCards::CTreeCards(const CCardsArray &array, int accountPlayers)
    : _array(array)
    , _accountPlayers(accountPlayers)
{
    _indexOf.fill(-1);
    for (int suit = 0; suit <= 3; ++suit) {
        for (int rank = 6; rank <= 14; ++rank) {
            if (!_array.isPresent(rank, suit))
                continue;
            const int index = static_cast<int>(_tree.size());
            _indexOf[static_cast<size_t>(suit * 15 + rank)] = index;
            _tree.push_back(std::make_unique<CTreeCardsNode>(CPlayingCard(rank, suit), this, index));
        }
    }
    _next.resize(_tree.size());
    for (const auto &n : _tree) {
        n->createList();
        const std::uint64_t bit = std::uint64_t(1) << n->index();
        (n->isContinuing() ? _continuingMask : _endingMask) |= bit;
        for (const CTreeCardsNode *s : n->list())
            _next[static_cast<size_t>(n->index())].push_back(s->index());
    }
}

CTreeCards::~CTreeCards() = default;

CTreeCardsNode *CTreeCards::node(const CPlayingCard &card) const
{
    const int rank = card.rank();
    const int suit = card.suit();
    if (rank < 0 || rank > 14 || suit < 0 || suit > 3)
        return nullptr;
    const int index = _indexOf[static_cast<size_t>(suit * 15 + rank)];
    return index < 0 ? nullptr : _tree[static_cast<size_t>(index)].get();
}

bool CTreeCards::isContinuingCard(const CPlayingCard &card, int accountPlayers)
{
    const int rank = card.rank();
    if (rank == 8)
        return true;
    if (accountPlayers > 2)
        return false;
    return rank == 6 || rank == 7 || rank == 14 || (rank == 13 && card.suit() == 0);
}

void CTreeCards::createList(CTreeCardsNode *node, const CCardsList &chain, QList<CCardsList> &output) const
{
    CCardsList next;
    next.clone(chain);
    next.put(node->card());
    bool followed = false;
    for (CTreeCardsNode *s : node->list()) {
        if (next.isPresent(s->card()))
            continue;
        createList(s, next, output);
        followed = true;
    }
    if (!followed)
        output.append(next);
}

int CTreeCards::best(int node, std::uint64_t used) const
{
    const auto &next = _next[static_cast<size_t>(node)];
    if (next.empty())
        return 1;
    const std::uint64_t key = used | (std::uint64_t(node) << 58);
    if (auto it = _memo.find(key); it != _memo.end())
        return it->second;
    // After a continuing card the chain can hold at most every unused continuing card and
    // one card that ends it; reaching that bound ends the search of this state early.
    const int bound = 1 + std::popcount(_continuingMask & ~used) + ((_endingMask & ~used) ? 1 : 0);
    int length = 1;
    for (int s : next) {
        const std::uint64_t bit = std::uint64_t(1) << s;
        if (used & bit)
            continue;
        const int l = 1 + best(s, used | bit);
        if (l > length) {
            length = l;
            if (length == bound)
                break;
        }
    }
    _memo.emplace(key, static_cast<std::uint8_t>(length));
    return length;
}

CCardsList CTreeCards::maxList(const CPlayingCard &card) const
{
    CCardsList chain;
    const CTreeCardsNode *start = node(card);
    if (!start)
        return chain;
    _memo.clear();
    int current = start->index();
    std::uint64_t used = std::uint64_t(1) << current;
    chain.put(start->card());
    int remaining = best(current, used);
    while (remaining > 1) {
        for (int s : _next[static_cast<size_t>(current)]) {
            const std::uint64_t bit = std::uint64_t(1) << s;
            if ((used & bit) || 1 + best(s, used | bit) != remaining)
                continue;
            current = s;
            used |= bit;
            chain.put(_tree[static_cast<size_t>(s)]->card());
            break;
        }
        --remaining;
    }
    return chain;
}
