#pragma once

#include "CPlayingCard.h"

#include <QList>

class CTreeCards;

// One card of a hand in the chain graph, with the cards that may follow it in the same
// turn. Successors are nodes of the same graph; two eights refer to each other.
class CTreeCardsNode
{
public:
    CTreeCardsNode(const CPlayingCard &card, CTreeCards *tree, int index);

    const CPlayingCard &card() const { return _card; }
    CTreeCards *tree() const { return _tree; }
    const QList<CTreeCardsNode *> &list() const { return _list; }
    // Position in the graph's node order.
    int index() const { return _index; }
    // A continuing card: the same player lays again after it.
    bool isContinuing() const { return _continuing; }

    void createList();
    void add(const CPlayingCard &card);
    CTreeCardsNode *node(const CPlayingCard &card) const;
    bool isPresent(const CPlayingCard &card) const { return node(card) != nullptr; }

private:
    CPlayingCard _card;
    CTreeCards *_tree;
    int _index;
    bool _continuing = false;
    QList<CTreeCardsNode *> _list;
};
