#pragma once

#include "CCardsArray.h"
#include "CCardsList.h"
#include "CTreeCardsNode.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The chain graph of one hand: a node per card, suits spades to hearts and ranks 6 to
// ace within a suit, each with the cards that may follow it within the same turn.
// Built anew for every decision of a computer opponent and dropped after it.
class CTreeCards
{
public:
    CTreeCards(const CCardsArray &array, int accountPlayers);
    ~CTreeCards();
    CTreeCards(const CTreeCards &) = delete;
    CTreeCards &operator=(const CTreeCards &) = delete;

    const CCardsArray &array() const { return _array; }
    int accountPlayers() const { return _accountPlayers; }
    int countNodes() const { return static_cast<int>(_tree.size()); }
    CTreeCardsNode *nodeAt(int index) const { return _tree[static_cast<size_t>(index)].get(); }
    CTreeCardsNode *node(const CPlayingCard &card) const;

    // Every maximal chain that continues `chain` from `node`, depth first, successors in
    // list order. Exhaustive: the count of chains grows factorially with the continuing
    // cards of a two-player hand, so the choice itself uses maxList.
    void createList(CTreeCardsNode *node, const CCardsList &chain, QList<CCardsList> &output) const;

    // The first longest chain from that card in the depth-first order of createList,
    // empty when the hand lacks the card. Memoised over (card, cards already used): the
    // greatest length still reachable depends on nothing else, and keeping the first
    // successor that reaches it gives back exactly the chain the full enumeration picks.
    CCardsList maxList(const CPlayingCard &card) const;

    // An eight in every game; with two players also a six, a seven, an ace and the king
    // of spades.
    static bool isContinuingCard(const CPlayingCard &card, int accountPlayers);

    // Size of the memo after the last maxList (benchmarks watch it).
    size_t memoSize() const { return _memo.size(); }

private:
    int best(int node, std::uint64_t used) const;

    CCardsArray _array;
    int _accountPlayers;
    std::vector<std::unique_ptr<CTreeCardsNode>> _tree;
    std::array<int, CCardsArray::SIZE> _indexOf;
    // Successor indexes per node, and the masks of continuing and ending nodes.
    std::vector<std::vector<int>> _next;
    std::uint64_t _continuingMask = 0;
    std::uint64_t _endingMask = 0;
    mutable std::unordered_map<std::uint64_t, std::uint8_t> _memo;
};
