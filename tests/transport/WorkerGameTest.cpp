// A whole game in two-worker mode on virtual time: the game server runs in the worker
// thread behind the hub's channels, a client stand-in on the main thread polls and plays,
// and only advancing the program's one clock moves anything on. The game must reach its
// end with the worker still serving, and two runs of one seeded game give the same replies.
#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CClock.h"
#include "CEngine.h"
#include "CEngineBackside.h"
#include "CEngineServerModelLocal.h"
#include "CGameModel.h"
#include "CGamePlayer.h"
#include "CGamePlayingCard.h"
#include "CMessageHub.h"
#include "CRandom.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTimer.h"
#include "CTypeMessage.h"
#include "CUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

#include <deque>

namespace {

using S = CServerMessage;
using G = CGameModel;

const char *kRoster = "<players><player><name>Oleg</name><image>avatars/n2.png</image>"
                      "<description>second</description></player></players>";

constexpr int POLL_MS = 1000;

QString json(const QVariantMap &m)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(QJsonDocument::Compact));
}

// The client side: signs up, opens a table against one computer opponent, starts it and
// then, on every poll, reads the snapshot and sends what the state of the game calls for.
// Requests that do not fit the state are refused by the server and change nothing.
class TableClient : public CEngine
{
public:
    TableClient()
        : _poll(POLL_MS)
    {
        setInstance(this);
        QObject::connect(&_poll, &CTimer::timer, [this] {
            if (_queue.empty() && !_waiting && !over)
                send(S::MSG_GAME_SNAPSHOT, { { "userID", _me } });
        });
    }

    void begin(const QString &storage)
    {
        _waiting = true;
        CMessageHub::current()->post(S::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING, storage);
    }

    void parseMessage(const CMessage &m) override
    {
        _waiting = false;
        errors += m.msgID == CClientMessage::MSG_SERVER_ERROR ? 1 : 0;
        const CReplyText reply = CReplyText::read(m.msg);
        switch (m.msgID) {
        case CClientMessage::MSG_ENGINE_INITED:
            inited = true;
            _npc = CEngineServerModelLocal::npcList().value(0).id;
            _queue.push_back({ S::MSG_REGISTRATION,
                { { "login", "ann" }, { "password", "s3cret" }, { "fullName", "Ann" } } });
            break;
        case CClientMessage::MSG_AUTH_RESPONSE: {
            const CAuthModel auth
                = CAuthModel::createFromString(reply.result().toObject().value("auth").toString());
            _hid = auth.hid;
            _me = auth.id;
            _queue.push_back({ S::MSG_CREATE_GAME, { { "ownerID", _me } } });
            break;
        }
        case CClientMessage::MSG_GAME_CREATED: {
            CGameModel game;
            game.restore(reply.result().toString());
            _gameID = game.gameID();
            _queue.push_back({ S::MSG_INVITE_PLAYER, { { "ownerID", _me }, { "userID", _npc } } });
            _queue.push_back({ S::MSG_START_GAME, { { "ownerID", _me } } });
            break;
        }
        case CClientMessage::MSG_STARTED_GAME:
            _poll.start();
            break;
        case CClientMessage::MSG_GAME_SNAPSHOT:
            plan(reply);
            break;
        default:
            break;
        }
        // Session tokens are random by design; everything else must repeat.
        replies << QStringLiteral("%1 %2").arg(m.msgID).arg(
            m.msg.toString().replace(_hid, QStringLiteral("<hid>")));
        next();
    }

    QStringList replies;
    int errors = 0;
    bool inited = false;
    bool over = false;

private:
    struct Request
    {
        int msgID;
        QVariantMap fields;
    };

    void plan(const CReplyText &reply)
    {
        CGameModel game;
        game.restore(reply.result().toString());
        const int status = game.status();
        const int action = game.actionID();
        auto reset = [this] { _queue.push_back({ S::MSG_TRIGGER_RESET, {} }); };
        if (status == G::STATUS_GAMEOVER) {
            over = true;
            _poll.stop();
        } else if (status == G::STATUS_ROUNDCOMPLETED && action == G::ACTION_SHUFFLING) {
            reset();
            _queue.push_back({ S::MSG_REQUEST_DISTRIBUTION, { { "ownerID", _me } } });
        } else if (status == G::STATUS_ROUNDCOMPLETED) {
            _queue.push_back({ S::MSG_START_GAME, { { "ownerID", _me } } });
        } else if (action == G::ACTION_SHUFFLING || action == G::ACTION_COLLECT) {
            for (int forWhom : { _me, _npc }) {
                reset();
                _queue.push_back({ S::MSG_REQUEST_CARD, { { "ownerID", _me }, { "userID", forWhom } } });
            }
        } else if (action == G::ACTION_CALL) {
            reset();
            _queue.push_back({ S::MSG_CALL, { { "userID", _me }, { "card", firstPlayable(game) } } });
            reset();
            _queue.push_back({ S::MSG_REQUEST_CALL_NPC, { { "ownerID", _me }, { "userID", _npc } } });
        } else if (action == G::ACTION_REQUEST_SUIT) {
            reset();
            _queue.push_back({ S::MSG_SET_SUIT, { { "userID", _me }, { "suit", CUtils::irandom(4) } } });
            reset();
            _queue.push_back({ S::MSG_REQUEST_SUIT_NPC, { { "ownerID", _me }, { "userID", _npc } } });
        }
    }

    // The first card of the own hand that may be laid; none (a pass) after a draw.
    static int firstPlayable(const CGameModel &game)
    {
        if (game.players().isEmpty())
            return 0;
        const CGamePlayerPtr &me = game.players().first();
        if (me->action() == CGamePlayer::ACTION_PASS)
            return 0;
        for (int i = 0; i < me->countCards(); ++i)
            if (me->isCardEnabled(i))
                return me->peekCard(i)->hash();
        return 0;
    }

    void send(int msgID, QVariantMap fields)
    {
        fields.insert("hid", _hid);
        if (_gameID)
            fields.insert("gameID", _gameID);
        _waiting = true;
        CMessageHub::current()->post(msgID, CTypeMessage::MSG_TYPE_JSON, json(fields));
    }

    void next()
    {
        if (_queue.empty())
            return;
        const Request r = _queue.front();
        _queue.pop_front();
        send(r.msgID, r.fields);
    }

    CTimer _poll;
    std::deque<Request> _queue;
    bool _waiting = false;
    QString _hid;
    int _me = 0;
    int _npc = 0;
    int _gameID = 0;
};

class WorkerGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile roster(QDir(_appDir.path()).filePath("npc.xml"));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        roster.write(kRoster);
        roster.close();
        CEngineServerModelLocal::setApplicationDir(_appDir.path());
        CEngineServerModelLocal::setPasswordHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
        CEngineServerModelLocal::setQuitHook([](int) {});
    }
    void TearDown() override { CEngineServerModelLocal::resetShared(); }

    struct Run
    {
        QStringList replies;
        bool over = false;
        bool workerMode = false;
        bool fellBack = false;
        int errors = 0;
        qint64 virtualMs = 0;
    };

    // One seeded game from an empty database, on virtual time from a fixed date.
    Run play(const QString &storage)
    {
        CEngineServerModelLocal::resetShared();
        const CClock::Scope time(QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC));
        Run run;
        {
            CMessageHub hub;
            TableClient client;
            hub.startWorker([]() -> CEngine * {
                CRandom::game().setSeed(20260314);
                CUtils::setSeed(20260314);
                return CEngineBackside::createInstance();
            });
            client.begin(storage);
            // The worker's start takes no virtual time: settling alone brings the server's
            // answer to the start, also where the server finishes it on a later turn of
            // the worker's own event loop.
            CClock::settle();
            EXPECT_TRUE(client.inited);
            const qint64 start = CClock::elapsed();
            for (int second = 0; second < 4 * 3600 && !client.over; ++second)
                CClock::advance(POLL_MS);
            run.virtualMs = CClock::elapsed() - start;
            run.replies = client.replies;
            run.over = client.over;
            run.errors = client.errors;
            run.workerMode = hub.workerMode();
            run.fellBack = hub.fellBack();
        }
        CEngineServerModelLocal::resetShared();
        return run;
    }

    QTemporaryDir _appDir;
    QTemporaryDir _first;
    QTemporaryDir _second;
};

} // namespace

TEST_F(WorkerGame, ReachesGameOverOnVirtualTimeWithTheWorkerServingAndRepeatsExactly)
{
    const Run first = play(_first.path());
    EXPECT_TRUE(first.over) << first.replies.size() << " replies, last "
                            << first.replies.value(first.replies.size() - 1).toStdString();
    EXPECT_TRUE(first.workerMode);
    EXPECT_FALSE(first.fellBack);
    EXPECT_EQ(first.errors, 0);
    EXPECT_GT(first.replies.size(), 50);

    // Every date the server writes comes from the clock, so the same seeded game gives
    // the same replies again, to the character.
    const Run second = play(_second.path());
    EXPECT_TRUE(second.over);
    EXPECT_EQ(second.virtualMs, first.virtualMs);
    ASSERT_EQ(second.replies.size(), first.replies.size());
    for (int i = 0; i < first.replies.size(); ++i)
        EXPECT_EQ(second.replies[i].toStdString(), first.replies[i].toStdString()) << i;
}
