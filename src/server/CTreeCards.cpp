#include "CTreeCards.h"

#include <algorithm>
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
        if (n->isContinuing()) {
            // Continuing cards follow each other along a suit and along a rank.
            _rowMasks[static_cast<size_t>(n->card().suit())] |= bit;
            _columnMasks[static_cast<size_t>(n->card().rank() - 6)] |= bit;
        }
        for (const CTreeCardsNode *s : n->list()) {
            _next[static_cast<size_t>(n->index())].push_back(s->index());
            _succMask[static_cast<size_t>(n->index())] |= std::uint64_t(1) << s->index();
        }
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

CTreeCards::Region CTreeCards::region(int node, std::uint64_t used) const
{
    // The continuing cards a chain from here can still reach through unused continuing
    // cards, each at most once, and the unused cards next to them that would end it.
    const std::uint64_t free = _continuingMask & ~used;
    Region g;
    std::uint64_t frontier = _succMask[static_cast<size_t>(node)] & free;
    std::uint64_t touched = _succMask[static_cast<size_t>(node)];
    while (frontier) {
        g.reach |= frontier;
        std::uint64_t next = 0;
        for (std::uint64_t f = frontier; f; f &= f - 1)
            next |= _succMask[static_cast<size_t>(std::countr_zero(f))];
        touched |= next;
        frontier = next & free & ~g.reach;
    }
    g.endings = touched & _endingMask & ~used;
    // A reached card with one neighbour among them (a leaf) can only be the last
    // continuing card of a chain, as only a card that ends the chain may follow it: a
    // chain holds one leaf at most, and after a leaf it ends with a card next to it or
    // not at all.
    const std::uint64_t around = g.reach | (std::uint64_t(1) << node);
    int leaves = 0;
    bool leafEnds = false;
    for (std::uint64_t r = g.reach; r; r &= r - 1) {
        const std::uint64_t next = _succMask[static_cast<size_t>(std::countr_zero(r))];
        const std::uint64_t neighbours = next & around;
        if ((neighbours & (neighbours - 1)) == 0) { // exactly one: reached cards have one
            ++leaves;
            leafEnds = leafEnds || (next & g.endings);
        }
    }
    const int reached = std::popcount(g.reach);
    const int ending = g.endings ? 1 : 0;
    g.bound = 1
        + (leaves == 0 ? reached + ending
                       : std::max(reached - (leaves - 1) + (leafEnds ? 1 : 0), reached - leaves + ending));
    return g.bound <= 2 ? g : withPockets(g, node);
}

CTreeCards::Region CTreeCards::withPockets(Region g, int node) const
{
    // A pocket: a suit (or rank) whose reached cards have no other way out of it but one
    // card, the cards of it that have no rank (suit) mate left. A chain reaches them only
    // through that card and cannot come back out, so it takes the cards of one pocket at
    // most, and only as its last continuing cards; a card that ends the chain after them
    // must be next to one of that pocket's cards.
    const std::uint64_t start = std::uint64_t(1) << node;
    const std::uint64_t around = g.reach | start;
    std::uint64_t rowBound = 0, columnBound = 0;
    for (const std::uint64_t column : _columnMasks) {
        const std::uint64_t c = column & around;
        if (c && !(c & (c - 1)))
            rowBound |= c;
    }
    for (const std::uint64_t row : _rowMasks) {
        const std::uint64_t r = row & around;
        if (r && !(r & (r - 1)))
            columnBound |= r;
    }
    rowBound &= ~start;
    columnBound &= ~start;
    int lost = 0, lastPocket = 0;
    const auto pocket = [&](std::uint64_t line, std::uint64_t bound) {
        const std::uint64_t members = line & around;
        const std::uint64_t inside = members & bound;
        const std::uint64_t ways = members & ~bound;
        if (!inside || (members & start) || !ways || (ways & (ways - 1)))
            return;
        std::uint64_t touched = 0;
        for (std::uint64_t m = members; m; m &= m - 1)
            touched |= _succMask[static_cast<size_t>(std::countr_zero(m))];
        const int count = std::popcount(inside);
        lost += count;
        lastPocket = std::max(lastPocket, count + ((touched & g.endings) ? 1 : 0));
    };
    for (const std::uint64_t row : _rowMasks)
        pocket(row, rowBound);
    for (const std::uint64_t column : _columnMasks)
        pocket(column, columnBound);
    if (lost)
        g.bound
            = std::min(g.bound, 1 + std::popcount(g.reach) - lost + std::max(lastPocket, g.endings ? 1 : 0));
    return g;
}

int CTreeCards::best(int node, std::uint64_t used) const
{
    if (_next[static_cast<size_t>(node)].empty())
        return 1;
    return best(node, used, region(node, used));
}

int CTreeCards::best(int node, std::uint64_t used, const Region &g) const
{
    // What is still to come depends only on the cards the chain can still reach: states
    // that differ in cards out of its reach share one entry.
    const std::uint64_t key = (std::uint64_t(node) << 58) | g.reach | g.endings;
    if (const int known = _memo.find(key))
        return known;
    // No chain from here is longer than the bound: a successor whose own bound cannot
    // beat the length found so far is not searched, and reaching the bound ends the
    // search of this state. Either way the first successor of the greatest length is
    // the one kept, as the full enumeration keeps it.
    int length = 1;
    for (int s : _next[static_cast<size_t>(node)]) {
        const std::uint64_t bit = std::uint64_t(1) << s;
        if (used & bit)
            continue;
        int l = 2;
        if (_succMask[static_cast<size_t>(s)]) {
            const std::uint64_t after = used | bit;
            const Region next = region(s, after);
            if (1 + next.bound <= length)
                continue;
            l = 1 + best(s, after, next);
        }
        if (l > length) {
            length = l;
            if (length >= g.bound)
                break;
        }
    }
    _memo.insert(key, length);
    return length;
}

CCardsList CTreeCards::maxList(const CPlayingCard &card) const
{
    CCardsList chain;
    const CTreeCardsNode *start = node(card);
    if (!start)
        return chain;
    // The memo holds the exact greatest length of each state it has met, whatever card
    // the chain began with, so it serves every maxList of this graph.
    int current = start->index();
    std::uint64_t used = std::uint64_t(1) << current;
    chain.put(start->card());
    int remaining = best(current, used);
    while (remaining > 1) {
        for (int s : _next[static_cast<size_t>(current)]) {
            const std::uint64_t bit = std::uint64_t(1) << s;
            if ((used & bit))
                continue;
            // A successor whose bound falls short cannot be the one: no need to search it.
            if (!_next[static_cast<size_t>(s)].empty() && 1 + region(s, used | bit).bound < remaining)
                continue;
            if (1 + best(s, used | bit) != remaining)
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
