#include "CTreeCardsNode.h"

#include "CTreeCards.h"

CTreeCardsNode::CTreeCardsNode(const CPlayingCard &card, CTreeCards *tree, int index)
    : _card(card.rank(), card.suit())
    , _tree(tree)
    , _index(index)
{
    _continuing = CTreeCards::isContinuingCard(_card, tree->accountPlayers());
}

void CTreeCardsNode::createList()
{
    _list.clear();
    if (!_continuing)
        return;
    const int rank = _card.rank();
    const int suit = _card.suit();
    // What may be laid on a card: the same rank in the other suits, then the same suit
    // with the other ranks counting upward and wrapping after the ace.
    for (int k = 1; k <= 3; ++k) {
        const int s = (suit + k) % 4;
        if (_tree->array().isPresent(rank, s))
            add(CPlayingCard(rank, s));
    }
    for (int k = 1; k <= 8; ++k) {
        int r = rank + k;
        if (r > 14)
            r -= 9;
        if (_tree->array().isPresent(r, suit))
            add(CPlayingCard(r, suit));
    }
}

void CTreeCardsNode::add(const CPlayingCard &card)
{
    if (card.rank() == _card.rank() && card.suit() == _card.suit())
        return;
    if (CTreeCardsNode *n = _tree->node(card))
        _list.append(n);
}

CTreeCardsNode *CTreeCardsNode::node(const CPlayingCard &card) const
{
    for (CTreeCardsNode *n : _list)
        if (n->card().rank() == card.rank() && n->card().suit() == card.suit())
            return n;
    return nullptr;
}
