/*
 * Checks how a round and a game end, first in the scoring functions alone and then through moves
 * on a stored game. The later tests write a table as text, make a move as a named player, and read
 * the game back from the database to compare status, scores, ratings and coins. In a card text the
 * first character is the suit and the second the rank as a hexadecimal digit, so "3C" is rank 12
 * of suit 3. A reply of 400 is an accepted move and 402 a refused one.
 */
#include "CGameModel.h"
#include "CGameScoring.h"
#include "support/CGameFixture.h"

#include <cmath>

using G = CGameModel;
using P = CGamePlayer;

TEST(GameScoring, PointsAndRatingGrowthByFinalTotal)
{
    struct Case
    {
        int total;
        int points;
        double growth;
    };
    const Case cases[] = { { -40, 101, 2.7319 }, { 0, 83, 2.2839 }, { 50, 55, 1.7285 }, { 100, 18, 1.1961 },
        { 120, 0, 1.0 }, { 121, 0, 1.0 }, { 130, -9, 0.9143 }, { 200, -61, 0.5450 } };
    for (const Case &c : cases) {
        EXPECT_EQ(CGameScoring::points(c.total), c.points) << c.total;
        // The table holds growth rounded to four decimals, hence the wide tolerance.
        EXPECT_NEAR(std::pow(1.01, CGameScoring::points(c.total)), c.growth, 1e-4) << c.total;
    }
}

TEST(GameScoring, CardsLeftInAHand)
{
    // Turns card texts into the hashes that roundScore() takes as a hand.
    auto h = [](std::initializer_list<const char *> texts) {
        QList<int> list;
        for (const char *t : texts) {
            CPlayingCard c;
            c.restore(t);
            list << c.hash();
        }
        return list;
    };
    const int queenOfHearts = CPlayingCard(12, 3).hash();
    // A ten counts 10 and an ace 11, which makes 21.
    EXPECT_EQ(CGameScoring::roundScore(h({ "0A", "1E" }), 0), 21);
    // A queen left alone counts 20, or 40 for hearts. Together with another card she loses that
    // value: the queen of hearts with a six makes 3.
    EXPECT_EQ(CGameScoring::roundScore(h({ "0C" }), 0), 20);
    EXPECT_EQ(CGameScoring::roundScore(h({ "3C" }), 0), 40);
    EXPECT_EQ(CGameScoring::roundScore(h({ "3C", "06" }), 0), 3);
    EXPECT_EQ(CGameScoring::roundScore(h({ "0D" }), 0), 4);
    // With an empty hand the second argument, the last card laid, decides: a queen takes 20 or 40
    // off, while a king changes nothing.
    EXPECT_EQ(CGameScoring::roundScore({}, queenOfHearts), -40);
    EXPECT_EQ(CGameScoring::roundScore({}, CPlayingCard(12, 0).hash()), -20);
    EXPECT_EQ(CGameScoring::roundScore({}, CPlayingCard(13, 3).hash()), 0);
}

// Totals above 120 lose, the lowest total wins, ties included, and the rest are neutral. The
// losers' fees of 20 are divided among the neutrals, and each winner gets the same share as one
// neutral. Two losers and one neutral give 2 * 20 / 1 = 40, one loser and two neutrals give 20 / 2
// = 10. Without a neutral the share is 0.
TEST(GameScoring, OutcomeAndCoinShareByTotals)
{
    struct Case
    {
        QList<int> scores;
        QList<int> statuses;
        int share;
    };
    const int L = P::STATUS_LOSE, W = P::STATUS_WIN, N = P::STATUS_NEUTRAL;
    const Case cases[] = {
        { { 130, 40 }, { L, W }, 0 }, { { 130, 40, 60 }, { L, W, N }, 20 },
        { { 130, 40, 40 }, { L, W, W }, 0 }, { { 130, 125, 40 }, { L, L, W }, 0 },
        { { 130, 10, 50, 60 }, { L, W, N, N }, 10 }, { { 130, 10, 10, 60 }, { L, W, W, N }, 20 },
        { { 130, 140, 10, 60 }, { L, L, W, N }, 40 }, { { 130, 140, 150, 60 }, { L, L, L, W }, 0 },
        { { 130, 140 }, { L, L }, 0 }, // everybody above 120: nobody wins
    };
    for (const Case &c : cases) {
        const QList<CGameScoring::Settlement> out = CGameScoring::settle(c.scores, 20);
        ASSERT_EQ(out.size(), c.scores.size());
        for (qsizetype i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].status, c.statuses[i]) << i;
            EXPECT_EQ(out[i].coins, out[i].status == L ? 0 : c.share) << i;
            const double k = CGameScoring::ratingFactor(static_cast<int>(c.scores.size()));
            const double growth = std::pow(1.01, CGameScoring::points(c.scores[i]));
            // A winner's rating gain is doubled; the factor k depends on the number of seats
            // alone.
            EXPECT_NEAR(out[i].rating, out[i].status == W ? 2 * k * growth : k * growth, 1e-9);
        }
    }
    EXPECT_EQ(CGameScoring::ratingFactor(4), 2.5);
    EXPECT_EQ(CGameScoring::ratingFactor(5), 1.0);
}

class GameEndTest : public CGameFixture
{
};

TEST_F(GameEndTest, LastCardEndsTheRoundAndScoresTheHands)
{
    const int game = table("status PLAYING action CALL caller A\nseat A hand 3C act CALL score 10 prev 10\n"
                           "seat B hand 0A 1E score 5\nseat N1 hand 2C score 0\npile 09 suit 0");
    ASSERT_EQ(callCard("A", game, "3C").errorID(), 400);
    const CServerGameModel g = stored(game);
    // The status is checked in the stored game and in its own column, since both must change with
    // the move.
    EXPECT_EQ(g.status, G::STATUS_ROUNDCOMPLETED);
    EXPECT_EQ(g.actionID, G::ACTION_NONE);
    EXPECT_EQ(column(game, "status").toInt(), G::STATUS_ROUNDCOMPLETED);
    EXPECT_EQ(g.seat(0)->score(), 10 - 40); // out with the queen of hearts: no suit is asked
    EXPECT_EQ(g.seat(0)->prevScore(), 10);
    EXPECT_EQ(g.seat(1)->score(), 5 + 21);
    // The computer's lone queen counts 20 against it, just as it would for a person.
    EXPECT_EQ(g.seat(2)->score(), 20);
    EXPECT_EQ(g.confirms, (QList<int>{ id("A"), id("B") })); // computer opponents never confirm
}

// An eight, an ace, a queen or an ordinary card as the last card ends the round at once:
// no repeat, no pass, no suit; only a queen takes its value off the finisher's total.
TEST_F(GameEndTest, EveryLastCardButAPenaltyEndsTheRoundAtOnce)
{
    struct Case
    {
        const char *card;
        int finisherChange;
    };
    const Case cases[] = { { "08", 0 }, { "0E", 0 }, { "0A", 0 }, { "0C", -20 }, { "3C", -40 } };
    for (const Case &c : cases) {
        // The pile asks for suit 0, which the first four cards follow; the queen of hearts is
        // accepted although her suit differs.
        const QString setup
            = QStringLiteral("status PLAYING action CALL caller A\nseat A hand %1 act CALL score 30\n"
                             "seat B hand 1A 1E score 5\npile 09 suit 0")
                  .arg(c.card);
        const int game = table(setup);
        ASSERT_EQ(callCard("A", game, c.card).errorID(), 400) << c.card;
        const CServerGameModel g = stored(game);
        EXPECT_EQ(g.status, G::STATUS_ROUNDCOMPLETED) << c.card;
        EXPECT_EQ(g.actionID, G::ACTION_NONE) << c.card;
        EXPECT_EQ(column(game, "status").toInt(), G::STATUS_ROUNDCOMPLETED) << c.card;
        EXPECT_EQ(g.seat(0)->score(), 30 + c.finisherChange) << c.card;
        EXPECT_EQ(g.seat(1)->score(), 5 + 21) << c.card;
        // The last card really lies on the pile, so the round ended after the move was applied.
        EXPECT_EQ(g.desktop.top()->serialize(), c.card) << c.card;
        EXPECT_EQ(g.confirms, (QList<int>{ id("A"), id("B") })) << c.card;
        // No hand may keep a playable card once the round is over, the cards left with B included.
        for (const CGamePlayerPtr &p : g.players)
            for (int i = 0; i < p->countCards(); ++i)
                EXPECT_FALSE(p->isCardEnabled(i)) << c.card;
    }
}

// A seven makes the next player draw two cards, and those belong to the round even when it was the
// finisher's last card. Scoring therefore waits: the game is still in play after the call and
// after the first draw, and the second draw completes the round.
TEST_F(GameEndTest, PenaltyLaidAsLastCardEndsTheRoundWithItsLastDraw)
{
    const int game = table("status PLAYING action CALL caller A\nseat A hand 07 act CALL\nseat B hand 1A\n"
                           "pile 09 suit 0\npack 26 27");
    ASSERT_EQ(callCard("A", game, "07").errorID(), 400);
    EXPECT_EQ(stored(game).status, G::STATUS_PLAYING);
    resetTrigger("B", game);
    requestCard("B", game, "B");
    EXPECT_EQ(stored(game).status, G::STATUS_PLAYING);
    resetTrigger("B", game);
    requestCard("B", game, "B");
    const CServerGameModel g = stored(game);
    EXPECT_EQ(g.status, G::STATUS_ROUNDCOMPLETED);
    // B holds the ten, a six and a seven by now; the drawn cards count nothing, which leaves 10.
    EXPECT_EQ(g.seat(1)->score(), 10);
}

TEST_F(GameEndTest, GameOverSettlesStatisticsRatingAndCoins)
{
    // Equal balances make each player's gain readable as the difference from 100.
    exec("UPDATE users SET balance = 100");
    // B's hand of 21 lifts its total from 100 to 121, just past 120, so the end of this round is
    // also the end of the game. A stays at 10 and wins, and C, with a higher total but not above
    // 120, is neutral.
    const int game = table("status PLAYING action CALL caller A\nseat A hand 09 act CALL score 10\n"
                           "seat B hand 0A 1E score 100\nseat C hand 2B score 30\npile 0B suit 0");
    const CReplyText reply = callCard("A", game, "09");
    ASSERT_EQ(reply.errorID(), 400);
    const CServerGameModel g = stored(game);
    EXPECT_EQ(g.status, G::STATUS_GAMEOVER);
    EXPECT_EQ(column(game, "status").toInt(), G::STATUS_GAMEOVER);
    EXPECT_EQ(g.seat(0)->status(), P::STATUS_WIN);
    EXPECT_EQ(g.seat(1)->status(), P::STATUS_LOSE);
    EXPECT_EQ(g.seat(2)->status(), P::STATUS_NEUTRAL);
    // One loser's fee shared by one neutral: 20 to the winner and to the neutral.
    EXPECT_EQ(balance("A"), 120);
    // Settling takes nothing from the loser's balance.
    EXPECT_EQ(balance("B"), 100);
    EXPECT_EQ(balance("C"), 120);
    // The column name is put into the SQL text because a bound parameter can stand for a value but
    // not for a name.
    auto rating = [&](const QString &who, const QString &col) {
        return scalar(
            QStringLiteral("SELECT %1 FROM gamerating WHERE uid = :id").arg(col), { { ":id", id(who) } });
    };
    EXPECT_EQ(rating("A", "games_3_wins").toInt(), 1);
    EXPECT_EQ(rating("A", "games_3_finished").toInt(), 1);
    EXPECT_EQ(rating("A", "games_3_scores").toInt(), CGameScoring::points(10));
    // The first 2 is the winner's doubling, the second the factor for three seats.
    EXPECT_NEAR(rating("A", "rating").toDouble(), 2 * 2 * std::pow(1.01, CGameScoring::points(10)), 1e-9);
    EXPECT_EQ(rating("B", "games_3_loses").toInt(), 1);
    EXPECT_EQ(rating("B", "games_3_scores").toInt(), CGameScoring::points(121));
    // A total of 121 gives 0 points, so the growth is 1 and only the factor 2 remains.
    EXPECT_NEAR(rating("B", "rating").toDouble(), 2.0, 1e-9);
    // A neutral result is recorded as neither a win nor a loss.
    EXPECT_EQ(rating("C", "games_3_wins").toInt() + rating("C", "games_3_loses").toInt(), 0);
    EXPECT_EQ(rating("C", "time_last_played").toString(), sqlTime());
    // Game over is final.
    resetTrigger("A", game);
    EXPECT_EQ(callCard("B", game, "0A").errorID(), 402);
}

// B again passes 120, so the call has to settle the game and needs the rating table. With that
// table gone the settlement fails, and the card already laid must not survive in the stored game.
TEST_F(GameEndTest, FailedSettlementRollsBackTheWholeMove)
{
    const int game = table("status PLAYING action CALL caller A\nseat A hand 09 act CALL score 10\n"
                           "seat B hand 0A 1E score 100\npile 0B suit 0");
    // The snapshot is taken before the call so that the whole stored text can be compared, not
    // just single fields.
    const QString before = column(game, "snapshot").toString();
    exec("DROP TABLE gamerating");
    const CReplyText reply = callCard("A", game, "09");
    EXPECT_EQ(reply.errorID(), 402);
    EXPECT_NE(reply.errorMessage(), "L_ERROR_CALL"); // the database's own text
    EXPECT_EQ(column(game, "snapshot").toString(), before);
    EXPECT_EQ(column(game, "action_trigger").toInt(), 0);
}

// After a dropped penalty the layer's empty hand ends the round at the next move, and the
// game-over test follows that round's scoring at once.
TEST_F(GameEndTest, PreMoveCheckEndsRoundAndThenTheGame)
{
    // A holds no cards although it is B's turn. The call carries an empty card text and still gets
    // 400, because the check ends the round before the move is looked at. B's ten then makes 50 +
    // 10 = 60, too little to end the game.
    const int round
        = table("status PLAYING action CALL caller B\nseat A score 10\nseat B hand 1A act CALL score 50\n"
                "pile 0D suit 0");
    ASSERT_EQ(callCard("B", round, "").errorID(), 400);
    CServerGameModel g = stored(round);
    EXPECT_EQ(g.status, G::STATUS_ROUNDCOMPLETED);
    EXPECT_EQ(g.seat(1)->score(), 60);
    EXPECT_EQ(g.seat(1)->countCards(), 1); // the move itself was not applied

    // The same position with 110 + 21 = 131 for B goes past 120, so one call ends both the round
    // and the game.
    const int over
        = table("status PLAYING action CALL caller B\nseat A score 10\nseat B hand 1A 1E act CALL score 110\n"
                "pile 0D suit 0");
    ASSERT_EQ(callCard("B", over, "").errorID(), 400);
    g = stored(over);
    EXPECT_EQ(g.status, G::STATUS_GAMEOVER);
    EXPECT_EQ(g.seat(1)->status(), P::STATUS_LOSE);
    EXPECT_EQ(g.seat(0)->status(), P::STATUS_WIN);
}
