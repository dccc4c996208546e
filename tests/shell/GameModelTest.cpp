/*
 * Checks a game record from outside: its text form, how that text is read back, how seats are
 * found and turned, and the fixed values of cards and scores. Tests that need a table build one
 * with the helpers below, change it, and compare the whole serialised text or the list of seat
 * ids. Comparing whole texts covers the plain fields and the nested pack, players and desktop
 * texts at once.
 */
#include "CGameModel.h"

#include <gtest/gtest.h>

namespace {

using C = CPlayingCard;

// An empty name is replaced by one built from the id, so seat 7 is called en|P7.
CGamePlayerPtr seat(int id, const QString &name = QString())
{
    auto p = std::make_shared<CGamePlayer>();
    p->id = id;
    p->name = name.isEmpty() ? QStringLiteral("en|P%1").arg(id) : name;
    p->setStatus(CGamePlayer::STATUS_PLAYING);
    return p;
}

CGameModel gameWithSeats(const QList<int> &ids)
{
    CGameModel g;
    g.setGameID(12);
    for (int id : ids)
        g.players().append(seat(id));
    return g;
}

QList<int> seatIds(const CGameModel &g)
{
    QList<int> ids;
    for (const CGamePlayerPtr &p : g.players())
        ids << p->id;
    return ids;
}

} // namespace

// The text is compared literally, which fixes both the key order and the starting values. The pack
// and desktop are JSON texts inside strings, hence the escaped quotes; with no seats, players is
// an empty string.
TEST(GameModel, NewRecordAndTextKeysInOrder)
{
    const CGameModel g;
    EXPECT_EQ(g.serialize(),
        R"({"gameID":0,"ownerID":0,"callerID":0,"distributorID":0,"status":0,"actionID":0,)"
        R"("firstCall":true,"pack":"{\"size\":36}","players":"",)"
        R"("desktop":"{\"suit\":-1,\"cards\":\"\"}"})");
    EXPECT_EQ(g.callerPlayer(), nullptr);
}

TEST(GameModel, RoundTripWithHandsPileAndSeparatorsInNames)
{
    CGameModel g = gameWithSeats({ 7, 9, 4 });
    // The name is full of bars; unless the writer encodes them, the check below for a bar in the
    // text fails.
    g.players()[1]->name = QStringLiteral("ru|Вася |*| ||en|Bob |+| |-| |");
    g.setOwnerID(7);
    g.setCallerID(9);
    g.setDistributorID(4);
    g.setStatus(CGameModel::STATUS_PLAYING);
    g.setActionID(CGameModel::ACTION_CALL);
    g.setFirstCall(false);
    g.packCards().setSize(17);
    g.desktop().putCard(CPlayingCard(C::RANK_Q, C::SUIT_HEART));
    // Clubs is set over a queen of hearts, so a restore that took the suit from the top card would
    // be caught.
    g.desktop().setSuit(C::SUIT_CLUB);
    g.players()[0]->putCard(CPlayingCard(C::RANK_6, C::SUIT_SPADE));
    g.players()[0]->setCardEnabled(0, true);
    g.players()[2]->putCard(CPlayingCard(C::RANK_A, C::SUIT_DIAMOND));

    const QString text = g.serialize();
    EXPECT_FALSE(text.contains('|')) << text.toStdString();

    CGameModel back;
    back.restore(text);
    EXPECT_EQ(back.serialize(), text);
    EXPECT_EQ(seatIds(back), (QList<int>{ 7, 9, 4 }));
    EXPECT_EQ(back.players()[1]->name, g.players()[1]->name);
    EXPECT_EQ(back.callerPlayer()->id, 9);
    EXPECT_EQ(back.ownerPlayer()->id, 7);
    EXPECT_EQ(back.distributorPlayer()->id, 4);
    EXPECT_EQ(back.packCards().size(), 17);
    EXPECT_EQ(back.desktop().top()->serialize(), "3C");
    EXPECT_EQ(back.desktop().suit(), C::SUIT_CLUB);
    EXPECT_TRUE(back.players()[0]->isCardEnabled(0));
    EXPECT_FALSE(back.firstCall());
}

TEST(GameModel, RestoreSeatsTheViewerFirst)
{
    const QString text = gameWithSeats({ 7, 9, 4 }).serialize();
    struct Case
    {
        int viewer;
        QList<int> order;
    };
    // A seated viewer turns the circle without changing who follows whom: for 9, the order 7, 9, 4
    // starts at 9, goes on to 4 and wraps to 7. An id with no seat, such as 5, leaves the order as
    // written.
    const Case cases[] = {
        { 4, { 4, 7, 9 } },
        { 9, { 9, 4, 7 } },
        { 7, { 7, 9, 4 } },
        { 5, { 7, 9, 4 } },
        { 0, { 7, 9, 4 } },
    };
    for (const Case &c : cases) {
        CGameModel g;
        g.restore(text, c.viewer);
        EXPECT_EQ(seatIds(g), c.order) << c.viewer;
    }
    CGameModel g;
    g.restore(text);
    EXPECT_EQ(seatIds(g), (QList<int>{ 7, 9, 4 }));
}

TEST(GameModel, TolerantRestore)
{
    CGameModel g = gameWithSeats({ 1, 2 });
    const QString before = g.serialize();
    // Text that cannot be parsed must not even turn the seats to put viewer 2 first.
    g.restore("not json", 2);
    EXPECT_EQ(g.serialize(), before);

    // No players key: the seats stay; the plain fields are read; broken inner texts keep state.
    g.packCards().setSize(20);
    g.restore(R"({"gameID":5,"status":3,"pack":"broken","desktop":7})");
    EXPECT_EQ(g.gameID(), 5);
    EXPECT_EQ(g.status(), 3);
    // The flag was true in the new record: an absent firstCall is read as false, not kept.
    EXPECT_FALSE(g.firstCall());
    EXPECT_EQ(g.packCards().size(), 20);
    EXPECT_EQ(seatIds(g), (QList<int>{ 1, 2 }));

    // Unlike a missing key, an empty players text clears the table, and the caller lookup then
    // gives null.
    g.restore(R"({"players":""})");
    EXPECT_EQ(g.countPlayers(), 0);
    EXPECT_EQ(g.callerPlayer(), nullptr);
}

TEST(GameModel, LookupsReorderAndOwnedObjects)
{
    CGameModel g = gameWithSeats({ 3, 8, 5, 6 });
    EXPECT_EQ(g.getPlayerIndexByID(5), 2);
    EXPECT_EQ(g.getPlayerIndexByID(42), -1);
    EXPECT_TRUE(g.containsPlayerByID(6));
    EXPECT_EQ(g.getPlayerByID(42), nullptr);

    const CGamePlayerPtr five = g.getPlayerByID(5);
    EXPECT_TRUE(g.reorderPlayers(5));
    // Player 5 stood at index 2 of 3, 8, 5, 6, so the list turns left by two places. The seat
    // objects are moved, not made anew.
    EXPECT_EQ(seatIds(g), (QList<int>{ 5, 6, 3, 8 }));
    EXPECT_EQ(g.players().first(), five);
    EXPECT_FALSE(g.reorderPlayers(42));
    EXPECT_EQ(seatIds(g), (QList<int>{ 5, 6, 3, 8 }));

    // The pack, pile and seats are the record's own objects; a copy owns its own.
    g.packCards().setSize(3);
    g.desktop().putCard(CPlayingCard(C::RANK_6, C::SUIT_SPADE));
    EXPECT_EQ(g.packCards().size(), 3);
    EXPECT_EQ(g.desktop().cards().size(), 1);
    CGameModel copy = g;
    EXPECT_EQ(copy.serialize(), g.serialize());
    // Seats are shared pointers: if only the list were copied, this score would show up in the
    // original too.
    copy.players()[0]->setScore(50);
    EXPECT_EQ(g.players()[0]->score(), 0);
    EXPECT_NE(copy.players()[0], g.players()[0]);
}

TEST(GameModel, CardValues)
{
    struct Case
    {
        int rank, suit, cost, queen, takes;
    };
    // The three values are independent: a queen costs 3 and has a separate queen value, 40 for
    // hearts and 20 otherwise.
    const Case cases[] = {
        { C::RANK_6, C::SUIT_HEART, 0, 0, 1 },
        { C::RANK_7, C::SUIT_CLUB, 0, 0, 2 },
        { C::RANK_8, C::SUIT_SPADE, 0, 0, 0 },
        { C::RANK_9, C::SUIT_SPADE, 0, 0, 0 },
        { C::RANK_10, C::SUIT_DIAMOND, 10, 0, 0 },
        { C::RANK_J, C::SUIT_CLUB, 2, 0, 0 },
        { C::RANK_Q, C::SUIT_HEART, 3, 40, 0 },
        { C::RANK_Q, C::SUIT_SPADE, 3, 20, 0 },
        { C::RANK_Q, C::SUIT_CLUB, 3, 20, 0 },
        { C::RANK_Q, C::SUIT_DIAMOND, 3, 20, 0 },
        { C::RANK_K, C::SUIT_SPADE, 4, 0, 5 },
        { C::RANK_K, C::SUIT_CLUB, 4, 0, 0 },
        { C::RANK_K, C::SUIT_HEART, 4, 0, 0 },
        { C::RANK_A, C::SUIT_DIAMOND, 11, 0, 0 },
        { C::RANK_NONE, C::SUIT_UNKNOWN, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        const CPlayingCard card(c.rank, c.suit);
        EXPECT_EQ(CGameModel::getCostCard(card), c.cost) << card.serialize().toStdString();
        EXPECT_EQ(CGameModel::getCostQween(card), c.queen) << card.serialize().toStdString();
        EXPECT_EQ(CGameModel::getCountTakes(card), c.takes) << card.serialize().toStdString();
    }
    // A queen restored with an impossible suit is worth nothing as a queen.
    CPlayingCard odd;
    // A card's text has the suit first: 3C above is the queen of hearts, so FC is a queen of no
    // real suit.
    odd.restore("FC");
    EXPECT_EQ(CGameModel::getCostQween(odd), 0);
}

TEST(GameModel, ScoreColourBands)
{
    struct Case
    {
        int score;
        quint32 color;
    };
    // Each band is tried at both edges, such as 50 and 51. Negating INT_MIN overflows, so the band
    // must not be chosen by negating the score.
    const Case cases[] = {
        { 0, 0xFFFFFF },
        { 50, 0xFFFFFF },
        { 51, 0xFFFF00 },
        { 100, 0xFFFF00 },
        { 101, 0xFFCC33 },
        { 120, 0xFFCC33 },
        { 121, 0xFF0000 },
        { -1, 0x00FF00 },
        { -99, 0x00FF00 },
        { -100, 0x00FFFF },
        { -500, 0x00FFFF },
        { INT_MAX, 0xFF0000 },
        { INT_MIN, 0x00FFFF },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CGameModel::scoreColor(c.score), c.color) << c.score;
}

TEST(GameModel, EntranceFeesAndBalanceUrl)
{
    EXPECT_EQ(CGameModel::getCostGame(3), 0);
    EXPECT_EQ(CGameModel::balanceURL(), "");
    CGameModel::setCostGame(3, 50);
    CGameModel::setCostGame(3, 70);
    CGameModel::setCostGame(2, 20);
    EXPECT_EQ(CGameModel::getCostGame(3), 70);
    EXPECT_EQ(CGameModel::getCostGame(2), 20);
    EXPECT_EQ(CGameModel::getCostGame(4), 0);
    CGameModel::setBalanceURL("https://example.org/coins");
    EXPECT_EQ(CGameModel::balanceURL(), "https://example.org/coins");
}
