// Rating list, costs, and the saved games that an owner can resume.
#include "CClientMessage.h"
#include "CDateUtils.h"
#include "CGameModel.h"
#include "CGameTools.h"
#include "CServerGameModel.h"
#include "support/CServerFixture.h"

#include <QJsonDocument>

namespace {
const QString ROSTER = QStringLiteral("<players><player><name>en|Ace</name><image>a.png</image>"
                                      "<description>en|Sharp</description></player></players>");

CGamePlayerPtr seat(int id, int status)
{
    auto p = std::make_shared<CGamePlayer>();
    p->id = id;
    p->name = QString("P%1").arg(id);
    p->setStatus(status);
    return p;
}
} // namespace

// Each test starts with a server that knows one opponent and with a registered owner. breakGame
// writes broken-off games straight into the tables, while listing and restoring go through the
// server's own handlers, so a test can set up states without playing a game.
class ServerRatingTest : public CServerFixture
{
protected:
    void SetUp() override
    {
        CServerFixture::SetUp();
        start(ROSTER);
        owner = registerUser("owner");
    }
    // A broken-off game of owner with the given saved status; returns its id.
    int breakGame(int saveStatus, const QString &snapshot = QString(), qint64 createdAgo = 0)
    {
        CServerGameModel game;
        game.status = CGameModel::STATUS_GAMEBREAK;
        game.saveStatus = saveStatus;
        // The owner has left in the snapshot, while the status saved before the break is still
        // playing; a restore has to bring the owner back to it. playersSaveStatus lines up with
        // players by position.
        game.players
            = { seat(owner.id, CGamePlayer::STATUS_LEFT), seat(npcID(), CGamePlayer::STATUS_PLAYING) };
        game.playersSaveStatus = { CGamePlayer::STATUS_PLAYING, CGamePlayer::STATUS_PLAYING };
        // Status 6 is STATUS_GAMEBREAK, matching the snapshot, and breakable = 1 keeps the game
        // out of the clean-up of idle games. The serialized game replaces just a null snapshot, so
        // a text passed in is stored as it is, readable or not.
        exec("INSERT INTO games (owner, time_created, time_updated, status, snapshot, breakable) "
             "VALUES (:o, :c, :c, 6, :s, 1)",
            { { ":o", owner.id }, { ":c", sqlTime(-createdAgo) },
                { ":s", snapshot.isNull() ? game.serialize() : snapshot } });
        const int gid = scalar("SELECT MAX(id) FROM games").toInt();
        // There is no column list, so the values depend on the table's own order: user, game,
        // status and two times.
        exec("INSERT INTO gameplayers VALUES (:u, :g, 8, :t, :t)",
            { { ":u", owner.id }, { ":g", gid }, { ":t", sqlTime() } });
        exec("INSERT INTO gameplayers VALUES (:u, :g, 4, :t, :t)",
            { { ":u", npcID() }, { ":g", gid }, { ":t", sqlTime() } });
        return gid;
    }
    int npcID() const { return CEngineServerModelLocal::npcList().first().id; }
    CReplyText savedList()
    {
        const CMessage m = call(
            &CEngineServerModelLocal::doGetListSavedGames, { { "hid", owner.hid }, { "ownerID", owner.id } });
        // This has to be EXPECT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_EQ(m.msgID, CClientMessage::MSG_LIST_SAVING_GAMES);
        return CReplyText::read(m.msg);
    }
    CMessage restore(int gid)
    {
        return call(&CEngineServerModelLocal::doRestoreGame,
            { { "hid", owner.hid }, { "ownerID", owner.id }, { "gameID", gid } });
    }
    Account owner;
};

TEST_F(ServerRatingTest, RatingLimitIsClampedAndOpponentsCarryTheirRosterDescription)
{
    // 110 people with ratings 0 to 109 exceed the largest list of 100, so the cap becomes visible.
    // The opponent's 500 puts it first even when the limit leaves one row; the update relies on a
    // rating row that exists for it already.
    for (int i = 0; i < 110; ++i)
        exec("INSERT INTO gamerating (uid, time_last_played, rating) VALUES (:u, :t, :r)",
            { { ":u", 1000 + i }, { ":t", sqlTime() }, { ":r", i } });
    exec("UPDATE gamerating SET rating = 500 WHERE uid = :u", { { ":u", npcID() } });
    // A limit that is missing, 0, not whole or sent as text falls back to 5. Other whole numbers
    // are clamped to the range 1 to 100: 1000 gives 100 and -4 gives 1.
    const struct
    {
        QVariant limit;
        int count;
    } cases[] = { { QVariant(), 5 }, { 0, 5 }, { 3, 3 }, { 1000, 100 }, { -4, 1 }, { QVariant(2.5), 5 },
        { QVariant("7"), 5 } };
    for (const auto &c : cases) {
        QVariantMap data{ { "hid", owner.hid } };
        if (c.limit.isValid())
            data["limit"] = c.limit;
        const CMessage m = call(&CEngineServerModelLocal::doGetRatingList, data);
        EXPECT_EQ(m.msgID, CClientMessage::MSG_LIST_RATINGS);
        const QStringList rows = CReplyText::read(m.msg).result().toString().split("|-|");
        EXPECT_EQ(rows.size(), c.count) << c.limit.toString().toStdString();
        CGameUserEntity first;
        first.restore(rows.first());
        EXPECT_EQ(first.id, npcID());
        EXPECT_EQ(first.type, CGamePlayer::PLAYER_NPC);
        EXPECT_EQ(first.description, "en|Sharp");
        EXPECT_EQ(first.name, "en|Ace");
    }
    // A person carries the statistics line.
    const QStringList rows = CReplyText::read(
        call(&CEngineServerModelLocal::doGetRatingList, { { "hid", owner.hid }, { "limit", 100 } }).msg)
                                 .result()
                                 .toString()
                                 .split("|-|");
    CGameUserEntity second;
    second.restore(rows.at(1));
    EXPECT_EQ(second.type, CGamePlayer::PLAYER_REAL);
    EXPECT_TRUE(second.description.startsWith("{L_STARTED_GAMES} "));
    EXPECT_DOUBLE_EQ(second.rating, 109);
}

TEST_F(ServerRatingTest, CostsCarryFeesTopUpAndTheServerTimeInUtc)
{
    const CMessage m = call(&CEngineServerModelLocal::getCostGames, { { "frameID", 11 } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_COST_GAMES);
    EXPECT_EQ(m.frameID, 11);
    const QJsonObject costs
        = QJsonDocument::fromJson(CReplyText::read(m.msg).result().toString().toUtf8()).object();
    EXPECT_EQ(costs.value("costs").toString(), "20|20|20");
    EXPECT_EQ(costs.value("balanceURL").toString(""), "");
    EXPECT_EQ(costs.value("balanceED").toInt(), 100);
    EXPECT_EQ(CDateUtils::fromDateText(costs.value("timestamp").toString()), _now);
}

TEST_F(ServerRatingTest, SavedGamesListsResumableGamesOldestFirst)
{
    EXPECT_EQ(savedList().errorMessage(), "L_ERROR_LIST_SAVED_GAMES") << "no broken-off game";
    // The three rows share the status of a broken-off game, so the saved status inside the
    // snapshot decides: playing and dealing can go on, a finished game cannot.
    const int playing = breakGame(CGameModel::STATUS_PLAYING, QString(), 100);
    breakGame(CGameModel::STATUS_GAMEOVER, QString(), 50);
    const int dealing = breakGame(CGameModel::STATUS_DISTRIBUTION, QString(), 10);
    const CReplyText reply = savedList();
    // 400 is the code of success here, 402 that of a refusal.
    ASSERT_EQ(reply.errorID(), 400);
    const QStringList entries = CGameTools::splitList(reply.result().toString(), "|+|");
    ASSERT_EQ(entries.size(), 2) << "a game that was over is not offered";
    QList<int> ids;
    for (const QString &entry : entries) {
        const QJsonObject o = QJsonDocument::fromJson(entry.toUtf8()).object();
        EXPECT_TRUE(CDateUtils::fromDateText(o.value("time_saved").toString()).isValid());
        CGameModel model;
        model.restore(o.value("game").toString(), owner.id);
        ids << model.gameID();
    }
    EXPECT_EQ(ids, QList<int>({ playing, dealing }));
}

TEST_F(ServerRatingTest, RestoreResumesTheSavedStatusAndLeavesTheList)
{
    const int gid = breakGame(CGameModel::STATUS_PLAYING);
    // Moving the clock separates the time of the break from that of the restore; without it
    // time_updated would match even if the restore left it alone.
    advance(30);
    const CMessage m = restore(gid);
    EXPECT_EQ(m.msgID, CClientMessage::MSG_RESTORED_GAME);
    ASSERT_EQ(CReplyText::read(m.msg).errorID(), 400);
    EXPECT_EQ(scalar("SELECT status FROM games WHERE id = :g", { { ":g", gid } }).toInt(),
        CGameModel::STATUS_PLAYING);
    EXPECT_EQ(
        scalar("SELECT time_updated FROM games WHERE id = :g", { { ":g", gid } }).toString(), sqlTime());
    EXPECT_EQ(scalar("SELECT status FROM gameplayers WHERE gid = :g AND uid = :u",
                  { { ":g", gid }, { ":u", owner.id } })
                  .toInt(),
        CGamePlayer::STATUS_PLAYING);
    CServerGameModel stored;
    // The game row, the owner's row and the snapshot each hold a status, and the restore has to
    // change the three together. In the snapshot the owner goes from STATUS_LEFT to playing, while
    // saveStatus keeps its value.
    stored.restore(scalar("SELECT snapshot FROM games WHERE id = :g", { { ":g", gid } }).toString());
    EXPECT_EQ(stored.players[0]->status(), CGamePlayer::STATUS_PLAYING);
    EXPECT_EQ(stored.saveStatus, CGameModel::STATUS_PLAYING);
    EXPECT_EQ(savedList().errorMessage(), "L_ERROR_LIST_SAVED_GAMES");
    EXPECT_EQ(CReplyText::read(restore(gid).msg).errorMessage(), "L_ERROR_RESTORE_GAME")
        << "no second restore";
}

TEST_F(ServerRatingTest, RestoreOfABreakStatusDeletesTheGame)
{
    // A saved status that is itself a break leaves nothing to resume, so the restore deletes the
    // game with both player rows and still answers with an error. The second call finds no row and
    // gives the same error.
    const int gid = breakGame(CGameModel::STATUS_GAMEBREAK);
    EXPECT_EQ(CReplyText::read(restore(gid).msg).errorMessage(), "L_ERROR_RESTORE_GAME");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gameplayers").toInt(), 0);
    EXPECT_EQ(CReplyText::read(restore(gid).msg).errorMessage(), "L_ERROR_RESTORE_GAME");
}

TEST_F(ServerRatingTest, UnreadableSnapshotFailsCleanlyAndKeepsTheRow)
{
    // The second text is valid JSON but lacks actionID, which restore reads before status. In both
    // cases the row keeps its status and text, so a failed reading must not change the tables.
    for (const QString &snapshot : { QString("not json at all"), QString("{\"status\":6}") }) {
        const int gid = breakGame(CGameModel::STATUS_PLAYING, snapshot);
        const CReplyText reply = CReplyText::read(restore(gid).msg);
        EXPECT_EQ(reply.errorID(), 402);
        EXPECT_EQ(reply.errorMessage(), "L_ERROR_RESTORE_GAME");
        EXPECT_EQ(scalar("SELECT status FROM games WHERE id = :g", { { ":g", gid } }).toInt(),
            CGameModel::STATUS_GAMEBREAK);
        EXPECT_EQ(scalar("SELECT snapshot FROM games WHERE id = :g", { { ":g", gid } }).toString(), snapshot);
    }
}

TEST_F(ServerRatingTest, SavedGameOperationsRefuseAnotherOwner)
{
    const int gid = breakGame(CGameModel::STATUS_PLAYING);
    const Account other = registerUser("other");
    // The hid is valid but belongs to a user other than ownerID, and the game must stay as it was.
    // A request without a session gets an authentication message instead.
    CMessage m = call(&CEngineServerModelLocal::doRestoreGame,
        { { "hid", other.hid }, { "ownerID", owner.id }, { "gameID", gid } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_RESTORED_GAME);
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 402);
    m = call(
        &CEngineServerModelLocal::doGetListSavedGames, { { "hid", other.hid }, { "ownerID", owner.id } });
    EXPECT_EQ(CReplyText::read(m.msg).errorMessage(), "L_ERROR_LIST_SAVED_GAMES");
    EXPECT_EQ(scalar("SELECT status FROM games WHERE id = :g", { { ":g", gid } }).toInt(),
        CGameModel::STATUS_GAMEBREAK);
    m = call(
        &CEngineServerModelLocal::doGetListSavedGames, { { "hid", QString() }, { "ownerID", owner.id } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(CReplyText::read(m.msg).errorMessage(), "");
}

TEST_F(ServerRatingTest, CleanUpRemovesIdleGamesButKeepsBreakableOnes)
{
    const int kept = breakGame(CGameModel::STATUS_PLAYING);
    // Unlike the rows of breakGame, this one leaves breakable unset, so it can be removed once it
    // is old enough.
    exec("INSERT INTO games (owner, time_created, time_updated, status) VALUES (:o, :t, :t, 3)",
        { { ":o", owner.id }, { ":t", sqlTime() } });
    const int idle = scalar("SELECT MAX(id) FROM games").toInt();
    exec("INSERT INTO gameplayers VALUES (:u, :g, 4, :t, :t)",
        { { ":u", owner.id }, { ":g", idle }, { ":t", sqlTime() } });
    exec("INSERT INTO messages (uid, gid, msg, time_added) VALUES (:u, 0, 'old', :t)",
        { { ":u", owner.id }, { ":t", sqlTime() } });
    advance(86400);
    // The list request is made for its side effect, the clean-up. At 86400 seconds both games are
    // still there; one second more removes the idle game, its player row and the message, while
    // the breakable game stays.
    savedList();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 2) << "exactly 24 h is not idle";
    advance(1);
    savedList();
    EXPECT_EQ(scalar("SELECT group_concat(id) FROM games").toString(), QString::number(kept));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gameplayers WHERE gid = :g", { { ":g", idle } }).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages").toInt(), 0);
}
