// Chat: storing, cutting to 500 characters, and handing out unread messages oldest
// first and once per reader.
#include "CChatMessageEntity.h"
#include "CClientMessage.h"
#include "CGameTools.h"
#include "support/CServerFixture.h"

// Fixture with two registered accounts; its helpers turn a chat request into one call that checks
// the reply's message ID and hands back the parsed answer, so the tests compare only texts and
// error codes.
class ServerChatTest : public CServerFixture
{
protected:
    void SetUp() override
    {
        // The order matters: start() opens the database, and the two accounts are rows in it, so
        // they can be registered only afterwards.
        CServerFixture::SetUp();
        start();
        alice = registerUser("alice", "pw", "Alice");
        bob = registerUser("bob", "pw", "Bob");
        // The opening server lists only messages added after its start second.
        advance(1);
    }
    // Sends doAddMessage with the hid and id of the same account. An invalid QVariant leaves the
    // "msg" key out altogether, which differs from sending a null string under it.
    CReplyText add(const Account &who, const QVariant &text, int gameID = 0)
    {
        QVariantMap data{ { "hid", who.hid }, { "userID", who.id }, { "gameID", gameID } };
        if (text.isValid())
            data["msg"] = text;
        const CMessage m = call(&CEngineServerModelLocal::doAddMessage, data);
        EXPECT_EQ(m.msgID, CClientMessage::MSG_NONE);
        return CReplyText::read(m.msg);
    }
    // Polls the given server as one reader. A poll changes state: what it returns is marked as
    // read for that reader, so a repeated call gives the next messages, not the same ones. The raw
    // reply goes to out for tests that check errors.
    QList<CChatMessageEntity> poll(CEngineServerModelLocal &model, CCapturingEngine &engine,
        const Account &who, int gameID = 0, CReplyText *out = nullptr)
    {
        const CMessage m = call(model, engine, &CEngineServerModelLocal::doGetMessages,
            { { "hid", who.hid }, { "gameID", gameID } });
        EXPECT_EQ(m.msgID, CClientMessage::MSG_CHAT_MESSAGES);
        const CReplyText reply = CReplyText::read(m.msg);
        if (out)
            *out = reply;
        QList<CChatMessageEntity> list;
        // The result is one string of entities joined by "\|+\|". A null result reads as an empty
        // string here, and the tests count on that giving an empty list.
        for (const QString &text : CGameTools::splitList(reply.result().toString(), "|+|")) {
            CChatMessageEntity e;
            e.restore(text);
            list << e;
        }
        return list;
    }
    QList<CChatMessageEntity> poll(const Account &who, int gameID = 0, CReplyText *out = nullptr)
    {
        return poll(*_model, _engine, who, gameID, out);
    }
    // A game owned by owner with a gameplayers row for each of seated; its id.
    int table(const Account &owner, const QList<Account> &seated)
    {
        exec("INSERT INTO games (owner, time_created, time_updated) VALUES (:o, :t, :t)",
            { { ":o", owner.id }, { ":t", sqlTime() } });
        // Game ids are AUTOINCREMENT, so right after the insert the highest id is the new row's.
        const int gid = scalar("SELECT MAX(id) FROM games").toInt();
        // Status 8 is the value that :SEAT_LEFT binds, so these players have left their seat but
        // still have a row for the game.
        for (const Account &who : seated)
            exec("INSERT INTO gameplayers (uid, gid, status, time_invited, time_updated) VALUES (:u, :g, 8, "
                 ":t, :t)",
                { { ":u", who.id }, { ":g", gid }, { ":t", sqlTime() } });
        return gid;
    }
    Account alice, bob;
};

TEST_F(ServerChatTest, ATablesChatIsReadAndWrittenOnlyByItsPlayers)
{
    const Account eve = registerUser("eve", "pw", "Eve");
    // Alice has no gameplayers row and bob is not the owner, so the two successful adds below
    // cover both ways of belonging to a game.
    const int gid = table(alice, { bob }); // bob's row stays after he left the running game
    EXPECT_TRUE(add(alice, "owner", gid).isSuccess());
    EXPECT_TRUE(add(bob, "player", gid).isSuccess());
    const CReplyText refused = add(eve, "stranger", gid);
    EXPECT_EQ(refused.errorID(), 402);
    EXPECT_EQ(refused.errorMessage(), "L_ERROR_MESSAGE_ADD");
    CReplyText reply;
    EXPECT_TRUE(poll(eve, gid, &reply).isEmpty());
    EXPECT_EQ(reply.errorMessage(), "L_ERROR_CHAT_MESSAGES");
    EXPECT_TRUE(reply.result().isNull());
    // A refused poll must not write read marks either, or the reader would have used up messages
    // that were never delivered.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM msgreaded WHERE uid = :u", { { ":u", eve.id } }).toInt(), 0);
    // Both see two messages: the refused one was not stored, own messages are included, and bob's
    // poll leaves alice's marks alone.
    EXPECT_EQ(poll(bob, gid).size(), 2);
    EXPECT_EQ(poll(alice, gid).size(), 2);
    // The general room is everyone's.
    EXPECT_TRUE(add(eve, "hello all").isSuccess());
    EXPECT_EQ(poll(bob).size(), 1);
}

TEST_F(ServerChatTest, TextIsCutBetweenCharactersNeverInsideOne)
{
    // The limit counts UTF-16 units. With 499 letters the clef would fill units 500 and 501, so
    // the cut drops it whole and 499 remain; with 498 it ends exactly at 500 and only the "b"
    // goes.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two UTF-16 units
    const struct
    {
        QString text;
        QString stored;
    } cases[] = {
        { QString(499, 'a') + clef + "b", QString(499, 'a') },
        { QString(498, 'a') + clef + "b", QString(498, 'a') + clef },
        { QString(500, 'a') + clef, QString(500, 'a') },
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(add(alice, c.text).isSuccess());
        // Bob reads in every round, so the earlier texts are already marked and the list holds
        // just this round's message.
        const QList<CChatMessageEntity> list = poll(bob);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].message, c.stored) << c.text.size();
    }
}

TEST_F(ServerChatTest, TextIsCutTo500CharactersAndStoredAsPlainText)
{
    EXPECT_EQ(add(alice, QString(600, 'x')).result().toBool(), true);
    EXPECT_TRUE(add(alice, QString(499, 'y')).isSuccess());
    // The quote and the statement must come back unchanged as text, with the messages stored
    // before it still in the table.
    const QString sql = "'); DELETE FROM messages; --";
    EXPECT_TRUE(add(alice, sql).isSuccess());
    const QList<CChatMessageEntity> list = poll(bob);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].message, QString(500, 'x'));
    EXPECT_EQ(list[1].message, QString(499, 'y'));
    EXPECT_EQ(list[2].message, sql);
    EXPECT_EQ(list[0].name, "Alice");
    EXPECT_EQ(list[0].uid, alice.id);
    // The clock is not advanced after the adds, so the stored time must equal the current one.
    EXPECT_EQ(list[0].time, _now);
}

TEST_F(ServerChatTest, MissingTextOrAnotherSenderStoresNothing)
{
    // In turn: no "msg" key at all, a key with a null string, and a number, which is not converted
    // to text.
    for (const QVariant &text : { QVariant(), QVariant(QString()), QVariant(42) }) {
        const CReplyText reply = add(alice, text);
        EXPECT_EQ(reply.errorID(), 402);
        EXPECT_EQ(reply.errorMessage(), "L_ERROR_MESSAGE_ADD");
        // The default of true comes back when the result is not a boolean, so only a real false
        // passes.
        EXPECT_EQ(reply.result().toBool(true), false);
    }
    // Built by hand because add() takes hid and userID from one account; here alice's hid comes
    // with bob's id.
    const CMessage m = call(&CEngineServerModelLocal::doAddMessage,
        { { "hid", alice.hid }, { "userID", bob.id }, { "gameID", 0 }, { "msg", "as bob" } });
    EXPECT_EQ(CReplyText::read(m.msg).errorMessage(), "L_ERROR_MESSAGE_ADD");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages").toInt(), 0);
}

TEST_F(ServerChatTest, UnreadMessagesGoOutOldestFirstAndOnce)
{
    // Twelve messages are two more than one poll hands out, so the second poll must go on at m11
    // and the third finds nothing, which is answered as error 402.
    for (int i = 1; i <= 12; ++i) {
        add(alice, QString("m%1").arg(i));
        advance(1);
    }
    QStringList first;
    for (const CChatMessageEntity &e : poll(bob))
        first << e.message;
    EXPECT_EQ(first, QStringList({ "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10" }));
    QStringList second;
    for (const CChatMessageEntity &e : poll(bob))
        second << e.message;
    EXPECT_EQ(second, QStringList({ "m11", "m12" }));
    CReplyText reply;
    EXPECT_TRUE(poll(bob, 0, &reply).isEmpty());
    EXPECT_EQ(reply.errorMessage(), "L_ERROR_CHAT_MESSAGES");
    EXPECT_EQ(reply.errorID(), 402);
    // The sender's own messages come back to the sender, also once.
    EXPECT_EQ(poll(alice).size(), 10);
    EXPECT_EQ(poll(alice).size(), 2);
}

TEST_F(ServerChatTest, MessageForAnUnknownGameGoesToTheGeneralRoom)
{
    const int gid = table(alice, { bob });
    add(alice, "at the table", gid);
    // No game has this id. The message is accepted and stored with gid 0 instead of being refused.
    add(alice, "lost", gid + 100);
    EXPECT_EQ(scalar("SELECT gid FROM messages WHERE msg = 'lost'").toInt(), 0);
    // From here on this local hides the helper table(), so another game must be set up above this
    // line.
    const QList<CChatMessageEntity> table = poll(bob, gid);
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0].message, "at the table");
    const QList<CChatMessageEntity> general = poll(bob, 0);
    ASSERT_EQ(general.size(), 1);
    EXPECT_EQ(general[0].message, "lost");
}

TEST_F(ServerChatTest, OpeningServerListsOnlyMessagesAfterItsStartButALanServerListsAll)
{
    // Written straight into the table because add() would stamp the current time; ten seconds back
    // lies before the server's start second.
    exec("INSERT INTO messages (uid, gid, msg, time_added) VALUES (:u, 0, 'before start', :t)",
        { { ":u", alice.id }, { ":t", sqlTime(-10) } });
    add(alice, "after start");
    const QList<CChatMessageEntity> own = poll(bob);
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own[0].message, "after start");

    CCapturingEngine lanEngine;
    CEngineServerModelLocal lan(&lanEngine);
    call(lan, lanEngine, &CEngineServerModelLocal::init, { { "pathLocalStorage", _storage.path() } });
    // Bob's poll above already marked "after start" as read, so only the older message is left for
    // the LAN server to list.
    const QList<CChatMessageEntity> all = poll(lan, lanEngine, bob);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].message, "before start");
}

TEST_F(ServerChatTest, TwoServersOfOneReaderShareTheReadMarks)
{
    // All twelve share one time, so the expected order cannot come from time_added alone.
    for (int i = 1; i <= 12; ++i)
        add(alice, QString("m%1").arg(i));
    CCapturingEngine lanEngine;
    CEngineServerModelLocal lan(&lanEngine);
    call(lan, lanEngine, &CEngineServerModelLocal::init, { { "pathLocalStorage", _storage.path() } });
    // The marks lie in the shared database: ten go out here, and the other server continues with
    // the remaining two.
    EXPECT_EQ(poll(bob).size(), 10);
    const QList<CChatMessageEntity> rest = poll(lan, lanEngine, bob);
    ASSERT_EQ(rest.size(), 2);
    EXPECT_EQ(rest[0].message, "m11");
    EXPECT_TRUE(poll(bob).isEmpty());
    add(alice, "late");
    add(bob, "own");
    const QList<CChatMessageEntity> late = poll(bob);
    ASSERT_EQ(late.size(), 2);
    EXPECT_EQ(late[0].message, "late");
    // The first server has just handed out both new messages, so nothing is left for the second
    // one.
    EXPECT_EQ(poll(lan, lanEngine, bob).size(), 0);
}
