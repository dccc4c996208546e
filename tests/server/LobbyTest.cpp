/*
 * Drives the lobby operations of the server model with request maps and checks the reply together
 * with the database rows and the stored snapshot behind it. The helper methods build requests with
 * matching token and user id, and the tests chain them into recruiting steps (create, join,
 * invite, start) or place a game in a given state with table(). Tests move the clock with
 * advance() between steps whose order in time matters. A 400 often covers a request that had no
 * effect, so a test of a refusal has to look at rows, balances or columns as well as at errorID().
 */
#include "CClientMessage.h"
#include "CGameModel.h"
#include "CGameTools.h"
#include "support/CGameFixture.h"

using G = CGameModel;
using P = CGamePlayer;
using M = CEngineServerModelLocal;

class LobbyTest : public CGameFixture
{
protected:
    // Restores the one game that a reply carries as text in its result. A failure reply has a null
    // result, which reaches restore() as an empty text, so check errorID() before relying on the
    // model that comes back.
    CGameModel model(const CReplyText &reply)
    {
        CGameModel m;
        m.restore(reply.result().toString());
        return m;
    }
    // Splits the result at SEPARATOR_GAMES and restores the pieces one by one, keeping their
    // order, so index 0 is the game the reply lists first. Use it for the list replies, including
    // those of invite() and withdraw(); model() is for replies with a single game.
    QList<CGameModel> models(const CReplyText &reply)
    {
        QList<CGameModel> list;
        for (const QString &t :
            CGameTools::splitList(reply.result().toString(), CGameTools::SEPARATOR_GAMES)) {
            CGameModel m;
            m.restore(t);
            list << m;
        }
        return list;
    }
    // Keeps the order of m.players(), so comparing the result with a list checks the seating order
    // as well as who is seated.
    QStringList seatNames(const CGameModel &m)
    {
        QStringList names;
        for (const CGamePlayerPtr &p : m.players())
            names << nameOf(p->id);
        return names;
    }
    // Takes token and owner id from the same user, so the session check and the acting user check
    // both pass. A request where the two differ has to be sent by hand.
    CReplyText create(const QString &who)
    {
        return send(&M::doCreateGame, { { "hid", hid(who) }, { "ownerID", id(who) } });
    }
    // Acts as A whatever game is passed, so it suits games that A owns; who is the user being
    // invited, not the one asking.
    CReplyText invite(int game, const QString &who)
    {
        return send(&M::doInvitePlayer,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", game }, { "userID", id(who) } });
    }
    // Takes back an invitation, again with A as the acting owner. It sends the same fields as
    // invite() to the opposite operation.
    CReplyText withdraw(int game, const QString &who)
    {
        return send(&M::doRemovePlayer,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", game }, { "userID", id(who) } });
    }
    // Here the acting user travels as userID, while the owner's operations expect ownerID; a
    // request with the wrong key would not name its user.
    CReplyText join(int game, const QString &who)
    {
        return send(&M::doJoinGame, { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", game } });
    }
    // Sends who as ownerID even if that user does not own the game. The same operation serves two
    // purposes: the owner starts a recruited game with it, and seated players confirm the next
    // round with it.
    CReplyText startGame(int game, const QString &who)
    {
        return send(&M::doStartGame, { { "hid", hid(who) }, { "ownerID", id(who) }, { "gameID", game } });
    }
    // A game id of 0 stands for all games of the user, as LeavingBreaksOffARunningGameOnce uses
    // it.
    CReplyText leave(int game, const QString &who)
    {
        return send(&M::doLeftGame, { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", game } });
    }
    CReplyText available(const QString &who)
    {
        return send(&M::doGetListAvailableGames, { { "hid", hid(who) }, { "ownerID", id(who) } });
    }
    // Reads the user's row in the gameplayers table and gives -1 if there is none. That lets a
    // test tell a deleted row from one that was kept and marked, for example as STATUS_LEFT.
    int rowStatus(int game, const QString &who)
    {
        const QVariant v = scalar("SELECT status FROM gameplayers WHERE gid = :g AND uid = :u",
            { { ":g", game }, { ":u", id(who) } });
        return v.isValid() ? v.toInt() : -1;
    }
};

TEST_F(LobbyTest, CreateOffersAffordableOpponentsAndReplacesTheOlderGame)
{
    // With 5 coins N3 cannot pay the fee of 20, so it must be missing from the seats, although the
    // roster offers it. The balance has to be read when the game is created, not remembered from
    // the start of the server.
    exec("UPDATE users SET balance = 5 WHERE id = :id",
        { { ":id", id("N3") } }); // fell below the fee after loading
    const CReplyText first = create("A");
    ASSERT_EQ(first.errorID(), 400);
    advance(1);
    const CReplyText second = create("A");
    const CGameModel m = model(second);
    // The owner comes first, followed by the opponents that can pay; A is already the owner while
    // the others are still joining.
    EXPECT_EQ(seatNames(m), (QStringList{ "A", "N1", "N2" }));
    EXPECT_EQ(m.players()[0]->status(), P::STATUS_OWNER);
    EXPECT_EQ(m.players()[1]->status(), P::STATUS_JOINING);
    EXPECT_EQ(m.players()[1]->type, P::PLAYER_NPC);
    EXPECT_EQ(m.players()[1]->description, "first");
    // A created two games in a row, so a count of one shows that the second took the place of the
    // first.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gameplayers WHERE uid = :id", { { ":id", id("N3") } }).toInt(), 0);
    EXPECT_EQ(CServerGameModel(stored(m.gameID())).countPlayers(), 0); // the stored record keeps no seats

    // Tests the fee from both sides: 19 coins are refused with 410, exactly 20 are enough. The
    // balance need not exceed the fee.
    exec("UPDATE users SET balance = 19 WHERE id = :id", { { ":id", id("B") } });
    const CReplyText poor = create("B");
    EXPECT_EQ(poor.errorID(), 410);
    EXPECT_EQ(poor.errorMessage(), "L_LOW_BALANCE");
    exec("UPDATE users SET balance = 20 WHERE id = :id", { { ":id", id("B") } });
    EXPECT_EQ(create("B").errorID(), 400);

    // A's token with B as owner passes the session check and then fails as a create error with a
    // null result, not as a session error.
    const CReplyText other = send(&M::doCreateGame, { { "hid", hid("A") }, { "ownerID", id("B") } });
    EXPECT_EQ(other.errorMessage(), "L_ERROR_CREATE_GAME");
    EXPECT_TRUE(other.result().isNull());
}

// Follows a game from joining through invitations to the start. The three places go to B, C and
// N1, in the order of their latest invitation, and that order becomes the seating order.
TEST_F(LobbyTest, InvitationsKeepTheirOrderAndStopAtThree)
{
    const int game = model(create("A")).gameID();
    ASSERT_EQ(join(game, "B").errorID(), 400);
    ASSERT_EQ(join(game, "C").errorID(), 400);
    EXPECT_EQ(join(game, "C").errorID(), 400); // a second join changes nothing
    // Six rows are the owner A, the opponents N1, N2 and N3, and B and C once each. A seventh
    // would mean that C's second join added a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gameplayers WHERE gid = :g", { { ":g", game } }).toInt(), 6);
    // The clock moves between the steps because the order depends on them: C is invited first,
    // then B, then C is withdrawn and invited again. C's second invitation is later than B's, so
    // the expected order is B, C and not C, B.
    advance(1);
    invite(game, "C");
    advance(1);
    invite(game, "B");
    advance(1);
    withdraw(game, "C");
    advance(1);
    const CReplyText again = invite(game, "C");
    // Pins the number behind the constant, so that a renumbering of the messages shows up as a
    // failing test.
    EXPECT_EQ(CClientMessage::MSG_INVITED_PLAYER, 10013);
    QStringList invited;
    // An invite answers with a list of games, so the seats are read from its first entry; joining
    // players appear there too and are filtered out by status.
    const QList<CGameModel> listed = models(again);
    for (const CGamePlayerPtr &p : listed.first().players())
        if (p->status() == P::STATUS_INVITED)
            invited << nameOf(p->id);
    EXPECT_EQ(invited, (QStringList{ "B", "C" }));
    advance(1);
    // N1 takes the third and last place. The fourth invitation, for N2, must leave that row at
    // STATUS_JOINING.
    invite(game, "N1");
    advance(1);
    const CReplyText full = invite(game, "N2");
    EXPECT_EQ(full.errorID(), 400); // refusals show as an unchanged list
    EXPECT_EQ(rowStatus(game, "N2"), P::STATUS_JOINING);
    // Even a game id that does not exist gets 400 here, so errorID() alone cannot tell whether an
    // invitation was made.
    EXPECT_EQ(invite(game + 100, "N2").errorID(), 400);

    const CReplyText started = startGame(game, "A");
    ASSERT_EQ(started.errorID(), 400);
    // The owner's seat is followed by the invited players in invitation order.
    EXPECT_EQ(seatNames(model(started)), (QStringList{ "A", "B", "C", "N1" }));
    // With the people B and C at the table the column is 0. The next test seats just opponents
    // beside A and expects 1.
    EXPECT_EQ(column(game, "breakable").toInt(), 0);
    EXPECT_EQ(rowStatus(game, "N2"), -1); // joining players left over are deleted
}

// Covers what a start does outside the game itself: it takes the fee from people and opponents
// alike, raises the rating counter and deletes joining rows, including the owner's row in somebody
// else's game.
TEST_F(LobbyTest, StartChargesFeesCountsTheGameAndClearsOtherInvitations)
{
    // A joins B's game first, so that there is a row in another game for the start of A's own game
    // to remove.
    const int other = model(create("B")).gameID();
    ASSERT_EQ(join(other, "A").errorID(), 400);
    advance(1);
    const int game = model(create("A")).gameID();
    advance(1);
    invite(game, "N1");
    advance(1);
    invite(game, "N2");
    // Both balances are read before B's request as well as A's. The later check for before - 20
    // therefore also fails if the refused request had charged something.
    const int before = balance("A");
    const int npcBefore = balance("N1");
    // Somebody else's start request changes nothing and shows the stored game.
    const CReplyText foreign = startGame(game, "B");
    // The reply is a 400 despite the refusal. It has no players because the stored record of a
    // recruiting game keeps no seats; they are in the gameplayers table.
    EXPECT_EQ(foreign.errorID(), 400);
    EXPECT_EQ(model(foreign).countPlayers(), 0);
    EXPECT_EQ(column(game, "status").toInt(), G::STATUS_INVITING);

    const CReplyText started = startGame(game, "A");
    ASSERT_EQ(started.errorID(), 400);
    const CGameModel m = model(started);
    // A start does not lead straight to STATUS_PLAYING. It leaves the game between rounds with
    // shuffling as the next action, so the hands are still to be dealt.
    EXPECT_EQ(m.status(), G::STATUS_ROUNDCOMPLETED);
    EXPECT_EQ(m.actionID(), G::ACTION_SHUFFLING);
    EXPECT_EQ(seatNames(m), (QStringList{ "A", "N1", "N2" }));
    EXPECT_EQ(balance("A"), before - 20);
    EXPECT_EQ(balance("N1"), npcBefore - 20);
    // The seat in the reply must already show the balance after the fee, in step with the users
    // table.
    EXPECT_EQ(m.players()[0]->balance, before - 20);
    EXPECT_EQ(
        scalar("SELECT games_3_started FROM gamerating WHERE uid = :id", { { ":id", id("A") } }).toInt(), 1);
    EXPECT_EQ(column(game, "breakable").toInt(), 1);
    // The column names the player at seat 0 here; in the next round test it is B, together with
    // distributor 1.
    EXPECT_EQ(column(game, "uid_collecting").toInt(), id("A"));
    EXPECT_EQ(rowStatus(game, "N3"), -1);
    EXPECT_EQ(rowStatus(other, "A"), -1); // A's joining row in B's game is gone
    const CServerGameModel g = stored(game);
    // One saved status for each of the three seats; the list has to match the seats in length and
    // order, since it is read by seat index. The 36 cards below are still together because nothing
    // is dealt yet.
    EXPECT_EQ(g.playersSaveStatus, (QList<int>{ 4, 4, 4 }));
    EXPECT_EQ(g.pack.count(), 36);
}

// Two separate reasons for a refused start: first the owner has nobody invited, then there is an
// invited player but the owner is gone.
TEST_F(LobbyTest, StartNeedsTheOwnerAndASecondSeat)
{
    // The opponents offered by create are still joining at this point, and joining players do not
    // count as a second seat.
    const int alone = model(create("A")).gameID();
    const CReplyText lone = startGame(alone, "A");
    EXPECT_EQ(lone.errorMessage(), "L_ERROR_START_GAME");
    EXPECT_EQ(column(alone, "status").toInt(), G::STATUS_INVITING);

    // The invitation removes the first reason for refusal, so that the start below can fail just
    // for the missing owner.
    invite(alone, "N1");
    ASSERT_EQ(leave(alone, "A").errorID(), 400); // the owner leaves his own inviting game
    // Leaving a recruiting game deletes the row; leaving a running one marks it STATUS_LEFT
    // instead.
    EXPECT_EQ(rowStatus(alone, "A"), -1);
    EXPECT_EQ(startGame(alone, "A").errorMessage(), "L_ERROR_START_GAME");
    // N1 still has its full 10000 coins, so neither of the refused starts took a fee.
    EXPECT_EQ(balance("N1"), 10000);
}

// Between rounds the start request acts as a confirmation: it takes the sender off the confirms
// list, and the request that empties the list starts the round. Here that is A first and then B.
TEST_F(LobbyTest, NextRoundStartsOnlyWithTheLastPendingConfirmation)
{
    // A and B still have to confirm; N1 is seated but not on the list. Cards in hands and on the
    // pile, a suit and scores are set so that the clearing at the start of the round can be seen.
    const int game = table("status ROUNDCOMPLETED action NONE round 0 dealer A\nseat A hand 09 score 30\n"
                           "seat B score 10\nseat N1 hand 1A score 5\npile 0B 0C suit 0\nconfirms A B");
    EXPECT_EQ(startGame(game, "C").errorMessage(), "L_ERROR_START_GAME"); // not seated
    ASSERT_EQ(startGame(game, "A").errorID(), 400);
    CServerGameModel g = stored(game);
    // A is off the list and B remains, so the action stays NONE and no round starts.
    EXPECT_EQ(g.confirms, QList<int>{ id("B") });
    EXPECT_EQ(g.actionID, G::ACTION_NONE);
    EXPECT_EQ(column(game, "action_trigger").toInt(), 1);
    ASSERT_EQ(startGame(game, "A").errorID(), 400); // a repeat removes nothing
    EXPECT_EQ(stored(game).confirms, QList<int>{ id("B") });

    // B is the last one on the list, so this request starts the round.
    const CReplyText last = startGame(game, "B");
    ASSERT_EQ(last.errorID(), 400);
    // The reply is arranged for the sender: B comes first although the stored seat is 1. The owner
    // stays A, so do not take the first player of a reply for the owner.
    EXPECT_EQ(model(last).players()[0]->id, id("B"));
    EXPECT_EQ(model(last).ownerID(), id("A"));
    g = stored(game);
    EXPECT_EQ(g.actionID, G::ACTION_SHUFFLING);
    // One step each: the round goes from 0 to 1 and the distributor from seat 0 (A) to seat 1 (B).
    EXPECT_EQ(g.round, 1);
    EXPECT_EQ(g.distributor, 1);
    // The table is emptied, -1 stands for no suit, and the cards from hands and pile are back in
    // the pack, which makes 36 again.
    EXPECT_TRUE(g.desktop.cards().isEmpty());
    EXPECT_EQ(g.desktop.suit(), -1);
    EXPECT_EQ(g.pack.count(), 36);
    // A's score of 30 from the setup is kept as the previous score, while the hand is emptied.
    EXPECT_EQ(g.seat(0)->prevScore(), 30);
    EXPECT_EQ(g.seat(0)->countCards(), 0);
    EXPECT_EQ(column(game, "uid_collecting").toInt(), id("B"));

    // A confirmation after everyone has confirmed does not move the dealer on again.
    ASSERT_EQ(startGame(game, "B").errorID(), 400);
    EXPECT_EQ(stored(game).distributor, 1);
    EXPECT_EQ(stored(game).round, 1);
}

// A user with running games gets one of them, and the others are broken off by the request itself,
// so asking for the list can change the database. Without a running game the list shows the games
// that can be joined.
TEST_F(LobbyTest, AvailableListKeepsOneRunningGameSeenFromTheUsersSeat)
{
    // The older game is the one that must survive; A owns it and has the turn, B is seated second.
    const int older = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    advance(10);
    // A newer game of another owner in which B also plays.
    const int newer = table(
        "status PLAYING action CALL caller B\nseat B hand 19 act CALL\nseat N1 hand 2A\npile 1B suit 1");
    // Gives the newer game to C, who has no seat in it, and sets its creation time to the present,
    // ten seconds after the older game.
    exec("UPDATE games SET owner = :c, time_created = :t WHERE id = :g",
        { { ":c", id("C") }, { ":t", sqlTime() }, { ":g", newer } });
    const CReplyText list = available("B");
    ASSERT_EQ(list.errorID(), 400);
    const QList<CGameModel> games = models(list);
    ASSERT_EQ(games.size(), 1);
    // Of B's two running games the older one is kept.
    EXPECT_EQ(games[0].gameID(), older);
    EXPECT_EQ(games[0].players()[0]->id, id("B"));
    // B's own card is not hidden, since the game is shown from B's seat.
    EXPECT_FALSE(games[0].players()[0]->peekCard(0)->hide());
    EXPECT_EQ(rowStatus(newer, "B"), P::STATUS_LEFT);
    const CServerGameModel broken = stored(newer);
    // The stored snapshot has to carry the break too, not just B's row. The former states stay
    // beside it: saveStatus for the game and playersSaveStatus for the seat, both still PLAYING. B
    // is seat 0 in this game.
    EXPECT_EQ(broken.status, G::STATUS_GAMEBREAK);
    EXPECT_EQ(broken.saveStatus, G::STATUS_PLAYING);
    EXPECT_EQ(broken.seat(0)->status(), P::STATUS_LEFT);
    EXPECT_EQ(broken.playersSaveStatus[0], P::STATUS_PLAYING);

    // With no running game: every inviting game of other owners, owner first.
    const int inviting = model(create("C")).gameID();
    const QList<CGameModel> open = models(available("A"));
    ASSERT_EQ(open.size(), 1); // A's own running game counts first
    EXPECT_EQ(open[0].gameID(), older);
    // Once A has left, no running game is in the way and the same request turns to the recruiting
    // games; C's is the one that remains.
    leave(older, "A");
    const QList<CGameModel> lobby = models(available("A"));
    ASSERT_EQ(lobby.size(), 1);
    EXPECT_EQ(lobby[0].gameID(), inviting);
    EXPECT_EQ(lobby[0].players()[0]->id, id("C"));
}

TEST_F(LobbyTest, LeavingBreaksOffARunningGameOnce)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    // One player leaving is enough to break off the game for both.
    const CReplyText left = leave(game, "B");
    EXPECT_EQ(left.errorID(), 400);
    EXPECT_EQ(rowStatus(game, "B"), P::STATUS_LEFT);
    CServerGameModel g = stored(game);
    // The status is held twice, in the snapshot and in the status column, and both must say
    // GAMEBREAK.
    EXPECT_EQ(g.status, G::STATUS_GAMEBREAK);
    EXPECT_EQ(column(game, "status").toInt(), G::STATUS_GAMEBREAK);
    EXPECT_EQ(g.seat(1)->status(), P::STATUS_LEFT);
    // The whole text is kept for comparison, so a later change to any part of the snapshot would
    // be noticed.
    const QString after = column(game, "snapshot").toString();
    EXPECT_EQ(leave(game, "A").errorID(), 400); // already broken off: nothing changes
    EXPECT_EQ(column(game, "snapshot").toString(), after);
    // A's row is not marked as left, because the second leave found the game already broken off.
    // That is what keeps A's poll below working.
    EXPECT_EQ(rowStatus(game, "A"), P::STATUS_PLAYING);
    // The other player's poll goes on and shows the break; the leaver's fails.
    EXPECT_EQ(send(&M::doGetGameSnapshot, { { "hid", hid("A") }, { "userID", id("A") }, { "gameID", game } })
                  .errorID(),
        400);
    // B's row is STATUS_LEFT by now, so the snapshot is refused although the game still exists.
    const CReplyText gone
        = send(&M::doGetGameSnapshot, { { "hid", hid("B") }, { "userID", id("B") }, { "gameID", game } });
    EXPECT_EQ(gone.errorMessage(), "L_ERROR_GAME_SNAPSHOT");

    // A game that is over must not be marked as left, even when the request covers all of B's
    // games.
    const int over = table("status GAMEOVER action NONE\nseat A\nseat B hand 1A");
    EXPECT_EQ(leave(0, "B").errorID(), 400); // all games: the finished one stays
    EXPECT_EQ(rowStatus(over, "B"), P::STATUS_PLAYING);
    // C has no seat in these games; leaving all games is then still a success.
    EXPECT_EQ(
        send(&M::doLeftGame, { { "hid", hid("C") }, { "userID", id("C") }, { "gameID", 0 } }).errorID(), 400);
}

TEST_F(LobbyTest, JoinNeedsTheFeeAndRemoveTakesAGameUnderWay)
{
    const int game = model(create("A")).gameID();
    // 19 is one coin short of the fee. The join is answered with 400 all the same, so the missing
    // row is the real check.
    exec("UPDATE users SET balance = 19 WHERE id = :id", { { ":id", id("B") } });
    EXPECT_EQ(join(game, "B").errorID(), 400);
    EXPECT_EQ(rowStatus(game, "B"), -1);

    const int running = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    // B is seated in this game but does not own it, which is not enough to remove it.
    EXPECT_EQ(send(&M::doRemoveGame, { { "hid", hid("B") }, { "ownerID", id("B") }, { "gameID", running } })
                  .errorID(),
        402);
    // The owner may remove a game in the middle of play, and the seat rows go with it.
    const CReplyText removed
        = send(&M::doRemoveGame, { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", running } });
    EXPECT_TRUE(removed.result().toBool());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gameplayers WHERE gid = :g", { { ":g", running } }).toInt(), 0);

    // A has no game under way after the removal, and this operation answers that with a failure.
    const CReplyText mine
        = send(&M::doGetListMyPlayingGames, { { "hid", hid("A") }, { "ownerID", id("A") } });
    EXPECT_EQ(mine.errorMessage(), "L_ERROR_LIST_MYPLAYING_GAMES");
    // The recruiting poll of a game that has started answers the empty list.
    const int started = table("status ROUNDCOMPLETED action SHUFFLING\nseat A\nseat N1");
    const CReplyText poll = send(&M::doGetListInvitingGames,
        { { "hid", hid("A") }, { "ownerID", id("A") }, { "excludeOwner", false }, { "gameID", started } });
    // Here an empty list is a success with an empty text, unlike the playing list just above.
    EXPECT_EQ(poll.errorID(), 400);
    EXPECT_EQ(poll.result().toString(), "");
}

// Missing, mistyped or unknown values get the operation's failure reply and change nothing.
TEST_F(LobbyTest, BadInputIsRefusedAndChangesNothing)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    const QString before = column(game, "snapshot").toString();
    // The operation is held as a member function pointer, so one loop can send requests to
    // different operations and compare each answer with its own message id and error key.
    struct Case
    {
        const char *name;
        CGameFixture::Op op;
        QVariantMap data;
        int msgID;
        const char *key;
    };
    const QVariantMap b = { { "hid", hid("B") }, { "userID", id("B") } };
    // Takes the map by value, so b itself stays without a game id and can serve as the case where
    // the id is missing.
    const auto with = [](QVariantMap m, const QString &k, const QVariant &v) {
        m.insert(k, v);
        return m;
    };
    // The last case sends the id of the existing game as a text. Its digits would convert to the
    // right number, yet it must be refused: the type of the value counts, not whether it can be
    // converted.
    const Case cases[] = {
        { "leave without a game id", &M::doLeftGame, b, CClientMessage::MSG_LEFT_GAME, "L_ERROR_LEFT_GAME" },
        { "leave with a text game id", &M::doLeftGame, with(b, "gameID", "x"), CClientMessage::MSG_LEFT_GAME,
            "L_ERROR_LEFT_GAME" },
        { "leave with a fraction", &M::doLeftGame, with(b, "gameID", 1.5), CClientMessage::MSG_LEFT_GAME,
            "L_ERROR_LEFT_GAME" },
        { "start without a game id", &M::doStartGame, { { "hid", hid("A") }, { "ownerID", id("A") } },
            CClientMessage::MSG_STARTED_GAME, "L_ERROR_START_GAME" },
        { "start of an unknown game", &M::doStartGame,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", 99999 } },
            CClientMessage::MSG_STARTED_GAME, "L_ERROR_START_GAME" },
        { "snapshot of an unknown game", &M::doGetGameSnapshot, with(b, "gameID", 99999),
            CClientMessage::MSG_GAME_SNAPSHOT, "L_ERROR_GAME_SNAPSHOT" },
        { "remove with a text game id", &M::doRemoveGame,
            { { "hid", hid("A") }, { "ownerID", id("A") }, { "gameID", QString::number(game) } },
            CClientMessage::MSG_GAME_REMOVED, "L_ERROR_REMOVE_GAME" },
    };
    for (const Case &c : cases) {
        QVariantMap d = c.data;
        d["frameID"] = 5;
        const CMessage m = call(c.op, d);
        const CReplyText reply = CReplyText::read(m.msg);
        EXPECT_EQ(m.msgID, c.msgID) << c.name;
        EXPECT_EQ(reply.errorID(), 402) << c.name;
        EXPECT_EQ(reply.errorMessage(), c.key) << c.name;
        EXPECT_EQ(rowStatus(game, "B"), P::STATUS_PLAYING) << c.name;
        EXPECT_EQ(column(game, "status").toInt(), G::STATUS_PLAYING) << c.name;
        // B's row, the status column and the whole snapshot are compared after every case, so the
        // case that first changes something is the one named in the message.
        EXPECT_EQ(column(game, "snapshot").toString(), before) << c.name;
    }
}

// Every lobby operation that names its acting user first checks the session (404 on
// MSG_AUTH_RESPONSE with its own text) and then that the named user is the session's
// (the operation's own failure); neither answer touches a row.
TEST_F(LobbyTest, SessionAndActingUserAreCheckedBeforeAnything)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    // Taken once before the loop; the comparison after it covers the requests of all cases
    // together.
    const QString before = column(game, "snapshot").toString();
    const int balanceA = balance("A");
    const QString lobby404 = QStringLiteral("L_ERROR_USER_NOT_AUTHORIZATED");
    // One row for each request to try. Each is sent with two bad tokens and then with A's good
    // token and B's id, so a new operation needs just its row here.
    const struct
    {
        const char *name;
        Op op;
        // The key under which the operation expects the acting user. The loop writes A's or B's id
        // into it, replacing a value that the data may have there.
        const char *field;
        QVariantMap data;
        int msgID;
        const char *key;
        // The text of the 404 differs: join, saved list and restore send an empty one, the other
        // rows send lobby404.
        QString text404;
        // The result expected when the user is not the session's: null, except for remove, which
        // answers false.
        QJsonValue failed;
        // 402 except in the row that brings its own reply. There msgID, errorMessage and errorID
        // come from the request and return in the failure, as 405 with L_OWN; a bad session is
        // still a 404 on MSG_AUTH_RESPONSE.
        int errorID;
    } cases[] = {
        { "snapshot", &M::doGetGameSnapshot, "userID", { { "gameID", game } },
            CClientMessage::MSG_GAME_SNAPSHOT, "L_ERROR_GAME_SNAPSHOT", lobby404, QJsonValue::Null, 402 },
        { "inviting list", &M::doGetListInvitingGames, "ownerID", {}, CClientMessage::MSG_LIST_INVITING_GAMES,
            "L_ERROR_LIST_INVITING_GAMES", lobby404, QJsonValue::Null, 402 },
        { "inviting list with its own reply", &M::doGetListInvitingGames, "ownerID",
            { { "msgID", CClientMessage::MSG_REMOVED_PLAYER }, { "errorMessage", "L_OWN" },
                { "errorID", 405 } },
            CClientMessage::MSG_REMOVED_PLAYER, "L_OWN", lobby404, QJsonValue::Null, 405 },
        { "available list", &M::doGetListAvailableGames, "ownerID", {},
            CClientMessage::MSG_LIST_AVAILABLE_GAMES, "L_ERROR_LIST_AVAILABLE_GAMES", lobby404,
            QJsonValue::Null, 402 },
        { "create", &M::doCreateGame, "ownerID", {}, CClientMessage::MSG_GAME_CREATED, "L_ERROR_CREATE_GAME",
            lobby404, QJsonValue::Null, 402 },
        { "remove", &M::doRemoveGame, "ownerID", { { "gameID", game } }, CClientMessage::MSG_GAME_REMOVED,
            "L_ERROR_REMOVE_GAME", lobby404, false, 402 },
        { "invite", &M::doInvitePlayer, "ownerID", { { "gameID", game }, { "userID", id("C") } },
            CClientMessage::MSG_INVITED_PLAYER, "L_ERROR_INVITE_PLAYER", lobby404, QJsonValue::Null, 402 },
        { "withdraw", &M::doRemovePlayer, "ownerID", { { "gameID", game }, { "userID", id("B") } },
            CClientMessage::MSG_REMOVED_PLAYER, "L_ERROR_REMOVE_PLAYER", lobby404, QJsonValue::Null, 402 },
        { "playing list", &M::doGetListMyPlayingGames, "ownerID", {},
            CClientMessage::MSG_LIST_MYPLAYING_GAMES, "L_ERROR_LIST_MYPLAYING_GAMES", lobby404,
            QJsonValue::Null, 402 },
        { "join", &M::doJoinGame, "userID", { { "gameID", game } }, CClientMessage::MSG_JOINED_GAME,
            "L_ERROR_JOIN_GAME", QString(), QJsonValue::Null, 402 },
        { "start", &M::doStartGame, "ownerID", { { "gameID", game } }, CClientMessage::MSG_STARTED_GAME,
            "L_ERROR_START_GAME", lobby404, QJsonValue::Null, 402 },
        { "saved list", &M::doGetListSavedGames, "ownerID", {}, CClientMessage::MSG_LIST_SAVING_GAMES,
            "L_ERROR_LIST_SAVED_GAMES", QString(), QJsonValue::Null, 402 },
        { "restore", &M::doRestoreGame, "ownerID", { { "gameID", game } }, CClientMessage::MSG_RESTORED_GAME,
            "L_ERROR_RESTORE_GAME", QString(), QJsonValue::Null, 402 },
    };
    for (const auto &c : cases) {
        QVariantMap d = c.data;
        d["frameID"] = 7;
        d[c.field] = id("A");
        // The user id is A's real one in both rounds, so the token is the single cause of the
        // failure.
        for (const QString &token : { QString(), QStringLiteral("no such token") }) {
            d["hid"] = token;
            const CMessage m = call(c.op, d);
            const CReplyText reply = CReplyText::read(m.msg);
            EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE) << c.name;
            EXPECT_EQ(m.frameID, 7) << c.name;
            EXPECT_TRUE(reply.result().isNull()) << c.name;
            EXPECT_EQ(reply.errorMessage(), c.text404) << c.name;
            EXPECT_EQ(reply.errorID(), 404) << c.name;
        }
        // Now the token is good and the id belongs to somebody else, which must lead to the second
        // kind of failure.
        d["hid"] = hid("A");
        d[c.field] = id("B");
        const CMessage m = call(c.op, d);
        const CReplyText reply = CReplyText::read(m.msg);
        EXPECT_EQ(m.msgID, c.msgID) << c.name;
        EXPECT_EQ(m.frameID, 7) << c.name;
        EXPECT_EQ(reply.result(), c.failed) << c.name;
        EXPECT_EQ(reply.errorMessage(), c.key) << c.name;
        EXPECT_EQ(reply.errorID(), c.errorID) << c.name;
    }
    // Still one game: neither create nor remove got through. The lines below check in the same way
    // that nobody was withdrawn, invited or charged.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 1);
    EXPECT_EQ(column(game, "snapshot").toString(), before);
    EXPECT_EQ(rowStatus(game, "B"), P::STATUS_PLAYING);
    EXPECT_EQ(rowStatus(game, "C"), -1);
    EXPECT_EQ(balance("A"), balanceA);
}

// The table's poll is also the user's visit: a top-up that is due comes with it.
TEST_F(LobbyTest, SnapshotPollBringsADueTopUp)
{
    const int game = table(
        "status PLAYING action CALL caller A\nseat A hand 09 act CALL\nseat B hand 1A\npile 0B suit 0");
    // Clears the row so that the insert below sets the time of the last top-up to exactly five
    // hours ago.
    exec("DELETE FROM usertools WHERE uid = :id", { { ":id", id("B") } });
    exec("INSERT INTO usertools (uid, time_balance_added) VALUES (:id, :t)",
        { { ":id", id("B") }, { ":t", sqlTime(-5 * 3600) } });
    // Insert and update together set the time whether or not B already has a rating row. With the
    // top-up five hours ago and the game four hours ago, both are older than three hours and the
    // game came after the top-up, so one is due.
    exec("INSERT OR IGNORE INTO gamerating (uid, time_last_played) VALUES (:id, :t)",
        { { ":id", id("B") }, { ":t", sqlTime(-4 * 3600) } });
    exec("UPDATE gamerating SET time_last_played = :t WHERE uid = :id",
        { { ":id", id("B") }, { ":t", sqlTime(-4 * 3600) } });
    const int before = balance("B");
    const CReplyText poll
        = send(&M::doGetGameSnapshot, { { "hid", hid("B") }, { "userID", id("B") }, { "gameID", game } });
    EXPECT_EQ(poll.errorID(), 400);
    // The top-up is 100 coins and is paid once for this poll.
    EXPECT_EQ(balance("B"), before + 100);
    EXPECT_EQ(model(poll).players()[0]->id, id("B")); // the poller's own seat first
}
