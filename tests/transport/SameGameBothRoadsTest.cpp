// One short game, played by a client device through a LAN host over TCP and through
// the web API over HTTP, must give the same replies: the roads carry requests and
// replies without changing them.
#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CEngineBackside.h"
#include "CEngineClientLAN.h"
#include "CEngineServerLAN.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGameUserEntity.h"
#include "CRandom.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"
#include "CUtils.h"
#include "support/TestHttpServer.h"
#include "support/TransportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// Two computer players for the server's roster; SetUp writes this text to npc.xml before any model
// starts. The first name holds two languages, bar separators and Cyrillic letters, so a reply that
// carries it also shows whether a road alters such text.
const char *kRoster
    = "<players>"
      "<player><name>ru|Нина||en|Nina</name><image>avatars/n1.png</image>"
      "<description>first</description></player>"
      "<player><name>Oleg</name><image>avatars/n2.png</image><description>second</description></player>"
      "</players>";

using RoundTrip = std::function<CMessage(const CMessage &)>;

// The client side of the game: the requests a client engine would send, each waiting
// for its reply. Returns every reply, with the session token masked.
QList<CMessage> playShortGame(const RoundTrip &send, int &accepted)
{
    // The count goes out through the caller's variable, so it starts from zero here whatever the
    // caller left in it.
    accepted = 0;
    using S = CServerMessage;
    QList<CMessage> replies;
    QString hid;
    // Stores the masked copy but returns the reply as it came, since callers go on to read results
    // from it. The token differs between the two roads, so unmasked replies could not be compared.
    // While hid is still empty nothing is replaced, because an empty search text would match
    // everywhere.
    auto keep = [&](const CMessage &reply) {
        CMessage masked = reply;
        if (!hid.isEmpty())
            masked.msg = reply.msg.toString().replace(hid, QStringLiteral("<hid>"));
        replies.append(masked);
        return reply;
    };

    // This reply is not kept at once: the token to mask is inside it, so keep runs after hid has
    // been read. The password and name hold characters that mean something in a form body, such as
    // & and +, which the web road has to carry unharmed.
    const CMessage registered = send(request(S::MSG_REGISTRATION,
        json({ { "login", "ann" }, { "password", "s3cret&+= x" }, { "fullName", "Ann | B" } })));
    const QJsonObject result = CReplyText::read(registered.msg).result().toObject();
    const CAuthModel auth = CAuthModel::createFromString(result.value("auth").toString());
    hid = auth.hid;
    keep(registered);
    const int me = auth.id;
    keep(send(CMessage{ S::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_STRING, QString(), 0 }));
    keep(send(request(S::MSG_CHECK_AUTH, json({ { "auth", auth.serialize() } }))));

    const CMessage created
        = keep(send(request(S::MSG_CREATE_GAME, json({ { "hid", hid }, { "ownerID", me } }))));
    // The later requests need the game's number, and the reply is where it comes from. The number
    // is not masked, so both roads have to give the same one, which the fresh start of each road
    // makes possible.
    CGameModel game;
    game.restore(CReplyText::read(created.msg).result().toString());
    const int gameID = game.gameID();
    const int npc = CEngineServerModelLocal::npcList().value(0).id;
    keep(send(request(S::MSG_INVITE_PLAYER,
        json({ { "hid", hid }, { "ownerID", me }, { "gameID", gameID }, { "userID", npc } }))));
    keep(send(request(S::MSG_LIST_INVITING_GAMES, json({ { "hid", hid }, { "ownerID", me } }))));
    keep(send(request(S::MSG_START_GAME, json({ { "hid", hid }, { "ownerID", me }, { "gameID", gameID } }))));

    // Each round of the loop sends every turn request of both seats; the server takes
    // those that fit the state of the game and refuses the others.
    const QVariantMap base{ { "hid", hid }, { "gameID", gameID } };
    // Adds fields to the common hid and gameID; a field of the same name would replace the common
    // one. The message number here is a placeholder, as callers take the payload text alone and
    // set their own number.
    auto with = [&](std::initializer_list<std::pair<QString, QVariant>> more) {
        QVariantMap m = base;
        for (const auto &[k, v] : more)
            m.insert(k, v);
        return CMessage{ 0, CTypeMessage::MSG_TYPE_JSON,
            QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact)),
            0 };
    };
    // Sends two requests and keeps both replies. A turn counts as accepted when the reply is a
    // success and its result is exactly true, so a success with another result adds nothing. A
    // round has seven turns, so twelve rounds can accept 84 at most.
    auto turn = [&](int msgID, const CMessage &payload) {
        keep(send(CMessage{ S::MSG_TRIGGER_RESET, 2, with({}).msg, 0 }));
        const CReplyText reply = CReplyText::read(keep(send(CMessage{ msgID, 2, payload.msg, 0 })).msg);
        accepted += reply.isSuccess() && reply.result() == QJsonValue(true) ? 1 : 0;
    };
    for (int round = 0; round < 12; ++round) {
        keep(send(CMessage{ S::MSG_GAME_SNAPSHOT, 2, with({ { "userID", me } }).msg, 0 }));
        turn(S::MSG_REQUEST_DISTRIBUTION, with({ { "ownerID", me } }));
        turn(S::MSG_REQUEST_CARD, with({ { "ownerID", me }, { "userID", me } }));
        turn(S::MSG_CALL, with({ { "userID", me }, { "card", 0 } }));
        turn(S::MSG_CALL, with({ { "userID", me }, { "card", 0 } }));
        turn(S::MSG_REQUEST_CALL_NPC, with({ { "ownerID", me }, { "userID", npc } }));
        turn(S::MSG_REQUEST_SUIT_NPC, with({ { "ownerID", me }, { "userID", npc } }));
        turn(S::MSG_REQUEST_CARD, with({ { "ownerID", me }, { "userID", npc } }));
        // In round 3 the text is "move 3 & more"; the ampersand would split a form field if it
        // were not encoded.
        keep(send(CMessage{ S::MSG_CHAT_MESSAGE, 2,
            with({ { "userID", me }, { "msg", QString("move %1 & more").arg(round) } }).msg, 0 }));
        keep(send(CMessage{ S::MSG_CHAT_MESSAGES, 2, with({}).msg, 0 }));
    }
    keep(send(request(S::MSG_RATING_LIST, json({ { "hid", hid }, { "limit", 10 } }))));
    keep(send(request(S::MSG_LEFT_GAME, json({ { "hid", hid }, { "gameID", 0 }, { "userID", me } }))));
    keep(send(request(S::MSG_LIST_SAVED_GAMES, json({ { "hid", hid }, { "ownerID", me } }))));
    // Logging out comes last because the requests before it still use the session's hid.
    keep(send(request(S::MSG_LOGOUT, json({ { "hid", hid }, { "userID", me } }))));
    return replies;
}

class SameGameBothRoads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The roster is closed before the model is told of the directory, so its bytes are on disk
        // when the model looks for them. The lowest libsodium limits keep the registration's
        // password hash quick.
        QFile roster(QDir(appDir.path()).filePath("npc.xml"));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        roster.write(kRoster);
        roster.close();
        CEngineServerModelLocal::setApplicationDir(appDir.path());
        CEngineServerModelLocal::setPasswordHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
        CEngineServerModelLocal::setQuitHook([](int) {});
    }
    // The model's state and clock are static and outlive the test, so the shared model is dropped
    // and the ticking clock is taken out.
    void TearDown() override
    {
        CEngineServerModelLocal::resetShared();
        CEngineServerModelLocal::setClock({});
    }

    // A fresh database, clock and random source for each road. Every request moves the
    // server's clock on by two seconds, so the computer opponent's pacing is met.
    void freshStart()
    {
        CEngineServerModelLocal::resetShared();
        const QDateTime start(QDate(2026, 3, 14), QTime(12, 0, 0), Qt::UTC);
        // The counter is shared by pointer, so copies of the clock function go on with one count.
        // The first reading gives 12:00:00, the second 12:00:02, the third 12:00:04.
        auto ticks = std::make_shared<int>(0);
        CEngineServerModelLocal::setClock([start, ticks] { return start.addSecs(2 * (*ticks)++); });
        CRandom::game().setSeed(20260314);
    }

    // Turns the message-driven device into a plain call: post, wait up to ten seconds, return the
    // one new message. The result holds references, so device and log must outlive it. On a
    // timeout it records a failure and returns an empty message, and the game goes on.
    static RoundTrip through(CEngineBackside &device, MessageLog &log)
    {
        return [&device, &log](const CMessage &request) {
            const int before = int(log.messages.size());
            device.parseMessage(request);
            EXPECT_TRUE(waitFor([&] { return log.messages.size() > before; }, 10000)) << request.msgID;
            EXPECT_EQ(log.messages.size(), before + 1) << request.msgID;
            return log.messages.value(before);
        };
    }

    QTemporaryDir appDir;
    QTemporaryDir lanStorage;
    QTemporaryDir webStorage;
};

} // namespace

// Plays the game twice, each time in its own block, so the engines of the LAN road are destroyed
// before the second fresh start resets the state they share. Just the reply lists and counts
// outlive the blocks.
TEST_F(SameGameBothRoads, LanAndWebGiveTheSameReplies)
{
    QList<CMessage> overLan;
    int playedLan = 0, playedWeb = 0;
    {
        freshStart();
        MessageLog hostLog, clientLog;
        CEngineBackside host(hostLog.sink());
        // The host has to finish its start before it is told to listen, hence the wait for one
        // MSG_ENGINE_INITED.
        host.parseMessage(
            { CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING, lanStorage.path(), 0 });
        ASSERT_TRUE(waitFor([&] { return hostLog.count(CClientMessage::MSG_ENGINE_INITED) == 1; }));
        // Port 0 lets the system pick a free port, so the device is given the number from
        // serverPort() below.
        host.parseMessage(request(
            CServerMessage::MSG_SET_ENGINE, json({ { "type", 0 }, { "host", "127.0.0.1" }, { "port", 0 } })));
        ASSERT_TRUE(host.lanHost()->isListening());

        CEngineBackside device(clientLog.sink());
        device.parseMessage(request(CServerMessage::MSG_SET_ENGINE,
            json({ { "type", 1 }, { "host", "127.0.0.1" }, { "port", host.lanHost()->serverPort() } })));
        overLan = playShortGame(through(device, clientLog), playedLan);
        EXPECT_EQ(host.lanHost()->clients().size(), 1);
    }

    QList<CMessage> overWeb;
    {
        freshStart();
        TestHttpServer web([](IEngine *engine) { return std::make_unique<CEngineServerModelLocal>(engine); });
        // The test starts the web server's model itself and waits for that answer, so it cannot
        // mix with the replies of the game.
        web.model()->init({ { "pathLocalStorage", webStorage.path() }, { "frameID", 0 } });
        ASSERT_TRUE(waitFor([&] { return web.modelReplies() == 1; }));
        MessageLog clientLog;
        CEngineBackside device(clientLog.sink());
        device.parseMessage(
            request(CServerMessage::MSG_SET_ENGINE, json({ { "type", 2 }, { "host", web.baseUrl() } })));
        overWeb = playShortGame(through(device, clientLog), playedWeb);
    }

    // The sizes must match before the loop, which indexes both lists with one counter. Frame
    // numbers are left out of the comparison.
    ASSERT_EQ(overLan.size(), overWeb.size());
    for (int i = 0; i < overLan.size(); ++i) {
        EXPECT_EQ(overLan[i].msgID, overWeb[i].msgID) << i;
        EXPECT_EQ(overLan[i].msgType, overWeb[i].msgType) << i;
        EXPECT_EQ(overLan[i].msg.toString().toStdString(), overWeb[i].msg.toString().toStdString()) << i;
    }
    // The game did move: deals, cards and moves were accepted along the way.
    EXPECT_EQ(playedLan, playedWeb);
    // Equal counts would also hold if both roads refused everything, so a minimum is asked for as
    // well.
    EXPECT_GT(playedLan, 10);
    EXPECT_EQ(overLan.first().msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_TRUE(CReplyText::read(overLan.first().msg).isSuccess());
}
