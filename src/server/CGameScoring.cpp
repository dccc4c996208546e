/*
 * Turns the cards left in hands into scores at the end of a round, and the final scores into
 * points, rating and coins at the end of a game. doRoundComplete() and doGameOver() read and
 * update the record, each only under its matching status, while roundScore() and settle() work on
 * plain numbers.
 */
#include "CGameScoring.h"

#include "CGameModel.h"
#include "CServerGameModel.h"

#include <cmath>

int CGameScoring::points(int score)
{
    // A score of 0 gives 120 * ln 2 = 83.2, so 83; a score of 150 gives 120 * ln 1.25 = 26.8, so
    // -26.
    const double value = 120.0 * std::log(std::abs(120 - score) / 120.0 + 1.0);
    return static_cast<int>(std::trunc(score > CGameModel::MAX_SCORES ? -value : value));
}

double CGameScoring::ratingFactor(int seats)
{
    switch (seats) {
    case 3:
        return 2.0;
    case 4:
        return 2.5;
    default:
        return 1.0;
    }
}

int CGameScoring::roundScore(const QList<int> &handHashes, int pileTopHash)
{
    if (handHashes.isEmpty()) {
        // The player who goes out with a queen is the one who laid it: the queen ended the
        // round before any suit was named.
        const CPlayingCard top = [&] {
            CPlayingCard c;
            c.setHash(pileTopHash);
            return c;
        }();
        return top.rank() == CPlayingCard::RANK_Q ? -CGameModel::getCostQween(top) : 0;
    }
    // A queen held alone is priced by getCostQween(); in a larger hand it counts through
    // getCostCard() like the other cards.
    if (handHashes.size() == 1) {
        CPlayingCard c;
        c.setHash(handHashes.first());
        return c.rank() == CPlayingCard::RANK_Q ? CGameModel::getCostQween(c) : CGameModel::getCostCard(c);
    }
    int sum = 0;
    for (int h : handHashes) {
        CPlayingCard c;
        c.setHash(h);
        sum += CGameModel::getCostCard(c);
    }
    return sum;
}

void CGameScoring::doRoundComplete(CServerGameModel &game)
{
    if (game.status != CGameModel::STATUS_ROUNDCOMPLETED)
        return;
    const CPlayingCardPtr top = game.desktop.top();
    const int topHash = top ? top->hash() : 0;
    game.confirms.clear();
    for (const CGamePlayerPtr &p : game.players) {
        if (!p)
            continue;
        // Only real players are asked to confirm, so a computer opponent cannot hold up the list.
        if (p->type == CGamePlayer::PLAYER_REAL)
            game.confirms.append(p->id);
        QList<int> hand;
        for (const CGamePlayingCardPtr &c : p->cards())
            hand.append(c->hash());
        p->setScore(p->score() + roundScore(hand, topHash));
    }
}

QList<CGameScoring::Settlement> CGameScoring::settle(const QList<int> &scores, int costGame)
{
    QList<Settlement> out;
    int lowest = 0;
    bool anyOther = false;
    for (int s : scores) {
        if (s > CGameModel::MAX_SCORES)
            continue;
        // The first score within the limit replaces the initial 0; without that, 0 would beat a
        // lowest score of 40. Equal lowest scores all win.
        lowest = anyOther ? std::min(lowest, s) : s;
        anyOther = true;
    }
    int losers = 0;
    int neutrals = 0;
    for (int s : scores) {
        if (s > CGameModel::MAX_SCORES)
            ++losers;
        else if (s != lowest)
            ++neutrals;
    }
    // The losers' fees go to the neutral players only, one share each (winners take the
    // same share); with no neutral player nobody receives coins.
    const int share = neutrals == 0 ? 0 : losers * costGame / neutrals;
    const double k = ratingFactor(static_cast<int>(scores.size()));
    for (int s : scores) {
        Settlement r;
        r.points = points(s);
        // Stays positive for losers too: 83 points give about 2.28, -26 about 0.77.
        const double growth = std::pow(1.01, r.points);
        if (s > CGameModel::MAX_SCORES) {
            r.status = CGamePlayer::STATUS_LOSE;
            r.rating = growth * k;
        } else if (s == lowest) {
            r.status = CGamePlayer::STATUS_WIN;
            r.rating = growth * 2 * k;
            r.coins = share;
        } else {
            r.status = CGamePlayer::STATUS_NEUTRAL;
            r.rating = growth * k;
            r.coins = share;
        }
        out.append(r);
    }
    return out;
}

QList<CGameScoring::Settlement> CGameScoring::doGameOver(CServerGameModel &game, int costGame)
{
    if (game.status != CGameModel::STATUS_GAMEOVER)
        return {};
    QList<int> scores;
    // An empty seat adds a 0 so that scores, settlements and seats keep the same index; its
    // settlement keeps uid 0.
    for (const CGamePlayerPtr &p : game.players)
        scores.append(p ? p->score() : 0);
    QList<Settlement> out = settle(scores, costGame);
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!game.players[i])
            continue;
        out[i].uid = game.players[i]->id;
        game.players[i]->setStatus(out[i].status);
    }
    return out;
}
