// The game snapshot poll: every reply is what the stored row gives that viewer, to the
// byte, whoever wrote the row and however often within one second; a poll that finds
// nothing new to stamp writes nothing.
#include "CClientMessage.h"
#include "CGameModel.h"
#include "CServerShared.h"
#include "support/CGameFixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

using M = CEngineServerModelLocal;

namespace {
const char *const TABLE = "status PLAYING action CALL caller A dealer B first 0\n"
                          "seat A hand 06 1A 3C act CALL\n"
                          "seat B hand 27 28 0E\n"
                          "seat C hand 39 2B\n"
                          "pile 08 suit 0";
} // namespace

class SnapshotPollTest : public CGameFixture
{
protected:
    void SetUp() override
    {
        CGameFixture::SetUp();
        _game = table(TABLE);
        // A second connection to the same file, as another process would have.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(QDir(_storage.path()).filePath("dbKestrum.db"));
        ASSERT_TRUE(other.open());
    }
    void TearDown() override
    {
        QSqlDatabase::database("other").close();
        QSqlDatabase::removeDatabase("other");
        CGameFixture::TearDown();
    }

    CMessage poll(const QString &who)
    {
        return call(
            &M::doGetGameSnapshot, { { "hid", hid(who) }, { "userID", id(who) }, { "gameID", _game } });
    }
    // The reply as the poll makes it from the row without anything kept.
    QString expected(const QString &who)
    {
        CServerGameModel record;
        record.restore(column(_game, "snapshot").toString());
        return CReplyText::make(
            record.toGameModel(_game, column(_game, "owner").toInt(), id(who)).serialize());
    }
    // A change of the stored record through the other connection: one card moves from
    // the pack into C's hand.
    void writeElsewhere()
    {
        CServerGameModel record = stored(_game);
        record.seat(2)->putCard(*record.pack.popCard());
        QSqlQuery q(QSqlDatabase::database("other"));
        q.prepare("UPDATE games SET snapshot = :s WHERE id = :g");
        q.bindValue(":s", record.serialize());
        q.bindValue(":g", _game);
        ASSERT_TRUE(q.exec());
    }

    int _game = 0;
};

TEST_F(SnapshotPollTest, EveryReplyIsWhatTheStoredRowGivesItsViewer)
{
    const struct
    {
        const char *what;
        std::function<void()> change;
    } steps[] = {
        { "first polls", [] {} },
        { "unchanged", [] {} },
        { "written by another connection", [this] { writeElsewhere(); } },
        { "written twice in the same second",
            [this] {
                writeElsewhere();
                for (const QString &who : { "A", "B", "C" })
                    poll(who);
                writeElsewhere();
            } },
        { "a move through the server",
            [this] {
                EXPECT_EQ(resetTrigger("A", _game).errorID(), 400);
                EXPECT_EQ(callCard("A", _game, "06").errorID(), 400);
            } },
        { "a second later", [this] { advance(1); } },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const QString &who : { "A", "B", "C", "A" }) {
            const CMessage m = poll(who);
            EXPECT_EQ(m.msgID, CClientMessage::MSG_GAME_SNAPSHOT);
            EXPECT_EQ(m.msg.toString(), expected(who)) << who.toStdString();
        }
        // However often the game changed, the poll keeps what its one stored row gives.
        EXPECT_EQ(CServerShared::get().snapshots.size(), 1);
    }
}

TEST_F(SnapshotPollTest, WhatThePollKeepsGoesWithTheConnectionAndTheSchema)
{
    poll("A");
    EXPECT_GT(CServerShared::get().snapshots.size(), 0);
    // The same file opened again: nothing kept from before.
    CEngineServerModelLocal::resetShared();
    EXPECT_EQ(CServerShared::get().snapshots.size(), 0);
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    ASSERT_EQ(start().errorID(), 400);
    EXPECT_EQ(poll("B").msg.toString(), expected("B"));
    // A schema rebuilt from an older version drops every game, and what was kept with them.
    exec("UPDATE config SET value = '4.1' WHERE name = 'version_db'");
    CEngineServerModelLocal::resetShared();
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    CServerShared::get().snapshots.reply(QByteArray("{}"), 1, 1, 1);
    ASSERT_EQ(start().errorID(), 400);
    EXPECT_EQ(CServerShared::get().snapshots.size(), 0);
}

TEST_F(SnapshotPollTest, APollWithNothingNewToStampWritesNothing)
{
    const auto changes = [this] { return scalar("SELECT total_changes()").toLongLong(); };
    poll("A");
    const qint64 before = changes();
    for (int i = 0; i < 3; ++i)
        poll("A"); // within the same second
    EXPECT_EQ(changes(), before);
    advance(1);
    poll("A");
    EXPECT_GT(changes(), before);
    EXPECT_EQ(scalar("SELECT last_visited FROM users WHERE id = :id", { { ":id", id("A") } }).toString(),
        sqlTime());
}
