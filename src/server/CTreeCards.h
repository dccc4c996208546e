#pragma once

#include "CCardsArray.h"
#include "CCardsList.h"
#include "CTreeCardsNode.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <memory>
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
    // empty when the hand lacks the card. The greatest length still reachable from a
    // card depends only on the cards the chain can still reach, so it is remembered by
    // those (for every maxList of the graph) and bounded from above by what they allow;
    // walking the successors in list order and keeping the first that reaches the
    // greatest length gives back exactly the chain the full enumeration picks.
    CCardsList maxList(const CPlayingCard &card) const;

    // An eight in every game; with two players also a six, a seven, an ace and the king
    // of spades.
    static bool isContinuingCard(const CPlayingCard &card, int accountPlayers);

    // Size of the memo so far (benchmarks watch it).
    size_t memoSize() const { return _memo.size(); }

private:
    // What a chain that goes on from a node with some cards used can still take: the
    // continuing cards it can reach, the unused cards next to them that end a chain, and
    // a length no such chain can pass.
    struct Region
    {
        std::uint64_t reach = 0;
        std::uint64_t endings = 0;
        int bound = 1;
    };
    Region region(int node, std::uint64_t used) const;
    // The region's bound lowered by the pockets of its suits and ranks.
    Region withPockets(Region region, int node) const;
    // The greatest length of a chain that goes on from node with the used cards.
    int best(int node, std::uint64_t used) const;
    int best(int node, std::uint64_t used, const Region &region) const;

    // Greatest lengths by state in one open-addressed table; find gives 0 for a state it
    // has not met (every length is at least 1).
    class Memo
    {
    public:
        int find(std::uint64_t key) const
        {
            if (_keys.empty())
                return 0;
            for (size_t i = slot(key);; i = (i + 1) & (_keys.size() - 1)) {
                if (_keys[i] == key)
                    return _values[i];
                if (_keys[i] == EMPTY)
                    return 0;
            }
        }
        void insert(std::uint64_t key, int value)
        {
            if ((_count + 1) * 2 > _keys.size())
                grow();
            size_t i = slot(key);
            while (_keys[i] != EMPTY && _keys[i] != key)
                i = (i + 1) & (_keys.size() - 1);
            if (_keys[i] == EMPTY)
                ++_count;
            _keys[i] = key;
            _values[i] = static_cast<std::uint8_t>(value);
        }
        size_t size() const { return _count; }

    private:
        static constexpr std::uint64_t EMPTY = ~std::uint64_t(0);
        size_t slot(std::uint64_t key) const
        {
            return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (_keys.size() - 1);
        }
        void grow()
        {
            std::vector<std::uint64_t> keys(std::max<size_t>(256, _keys.size() * 2), EMPTY);
            std::vector<std::uint8_t> values(keys.size(), 0);
            keys.swap(_keys);
            values.swap(_values);
            _count = 0;
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i] != EMPTY)
                    insert(keys[i], values[i]);
        }
        std::vector<std::uint64_t> _keys;
        std::vector<std::uint8_t> _values;
        size_t _count = 0;
    };

    CCardsArray _array;
    int _accountPlayers;
    std::vector<std::unique_ptr<CTreeCardsNode>> _tree;
    std::array<int, CCardsArray::SIZE> _indexOf;
    // Successor indexes per node, and the masks of continuing and ending nodes.
    std::vector<std::vector<int>> _next;
    std::array<std::uint64_t, CCardsArray::SIZE> _succMask{};
    std::array<std::uint64_t, 4> _rowMasks{}; // continuing cards by suit
    std::array<std::uint64_t, 9> _columnMasks{}; // continuing cards by rank, 6 to ace
    std::uint64_t _continuingMask = 0;
    std::uint64_t _endingMask = 0;
    mutable Memo _memo;
};
