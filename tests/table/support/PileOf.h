#pragma once

#include "CGameDesktop.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CPlayingCard.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

// A pile of (rank, suit) cards, bottom first, restored from its text: a pile shows whatever
// the state holds, not only legal moves.
inline CGameDesktop pileOf(std::initializer_list<std::pair<int, int>> cards)
{
    QStringList texts;
    for (auto [rank, suit] : cards)
        texts << CPlayingCard(rank, suit).serialize();
    CGameDesktop desktop;
    desktop.restore(
        CJsonWriter().add("suit", 0).add("cards", texts.join(CGameTools::SEPARATOR_ITEMS)).text());
    return desktop;
}
