// The request dispatcher: which operation each request reaches, with which fields.
#include "CClientMessage.h"
#include "CEngineServerCustom.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"
#include "LANG.h"
#include "support/FakeServerModel.h"
#include "support/TransportTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// An endpoint that records its answers, with or without a model.
class TestEndpoint : public CEngineServerCustom
{
public:
    // The endpoint takes ownership of the model, and the fake pointer only watches it. It has to
    // be read before the move, which leaves the local pointer null.
    explicit TestEndpoint(bool withModel)
    {
        if (withModel) {
            auto model = std::make_unique<FakeServerModel>(this);
            fake = model.get();
            // The tests read answers as what the dispatcher itself posted, so the fake must not
            // add replies of its own.
            fake->answerAtOnce = false;
            setModel(std::move(model));
        }
    }
    void postMessage(const CMessage &m) override { answers.append(m); }
    // Hands the outcome of dispatch to the test, which can then tell Called, Answered, Dropped and
    // Malformed apart.
    Dispatch run(const CMessage &m) { return dispatch(m); }

    // Not owning, and null when the endpoint was built without a model.
    FakeServerModel *fake = nullptr;
    QList<CMessage> answers;
};

// One row of the table: a request and the single model call it must lead to. The arguments are
// compared as a whole map, so a surplus field fails a row just as a missing one does.
struct Case
{
    int msgID;
    QString payload;
    QString op;
    QVariantMap args; // frameID is added
};

} // namespace

TEST(Dispatcher, EveryRequestReachesItsOperationWithItsFields)
{
    // The login record travels as JSON text inside the auth field of another JSON text. Of its
    // three fields only hid is expected in the call; id and remained are not.
    const QString login = json({ { "id", 5 }, { "hid", "abc" }, { "remained", 0 } });
    // Most fields keep their names, but some rows differ. Request 20015 sends userID and the model
    // receives ownerID. Request 20014 gains excludeOwner, msgID and, if the payload has none, a
    // gameID of 0. Request 20032 loses its limit, while 20031 passes its own on.
    const QList<Case> cases{
        { 20005, json({ { "auth", login } }), "doCheckAuth", { { "hid", "abc" } } },
        { 20006, json({ { "login", "l" }, { "password", "p" }, { "fullName", "F" } }), "doRegistry",
            { { "login", "l" }, { "password", "p" }, { "fullName", "F" } } },
        { 20007, json({ { "login", "l" }, { "password", "p" } }), "doSignUp",
            { { "login", "l" }, { "password", "p" } } },
        { 20008, json({ { "hid", "h" }, { "userID", 3 } }), "doLogout", { { "hid", "h" }, { "userID", 3 } } },
        { 20009, json({ { "hid", "h" }, { "userID", 3 }, { "userName", "n" }, { "avatar", "a" } }),
            "doSaveProfile", { { "hid", "h" }, { "userID", 3 }, { "userName", "n" }, { "avatar", "a" } } },
        { 20010, json({ { "hid", "h" }, { "userID", 3 } }), "doDeleteProfile",
            { { "hid", "h" }, { "userID", 3 } } },
        { 20012, json({ { "hid", "h" }, { "ownerID", 3 } }), "doCreateGame",
            { { "hid", "h" }, { "ownerID", 3 } } },
        { 20013, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } }), "doRemoveGame",
            { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } } },
        { 20014, json({ { "hid", "h" }, { "ownerID", 3 } }), "doGetListInvitingGames",
            { { "hid", "h" }, { "ownerID", 3 }, { "excludeOwner", false }, { "gameID", 0 },
                { "msgID", 10008 } } },
        { 20014, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 7 } }), "doGetListInvitingGames",
            { { "hid", "h" }, { "ownerID", 3 }, { "excludeOwner", false }, { "gameID", 7 },
                { "msgID", 10008 } } },
        { 20015, json({ { "hid", "h" }, { "userID", 3 } }), "doGetListAvailableGames",
            { { "hid", "h" }, { "ownerID", 3 }, { "msgID", 10009 } } },
        { 20016, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } }),
            "doInvitePlayer", { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } } },
        { 20017, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } }),
            "doRemovePlayer", { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } } },
        { 20018, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 4 } }), "doJoinGame",
            { { "hid", "h" }, { "gameID", 9 }, { "userID", 4 } } },
        { 20019, json({ { "hid", "h" }, { "gameID", 0 }, { "userID", 4 } }), "doLeftGame",
            { { "hid", "h" }, { "gameID", 0 }, { "userID", 4 } } },
        { 20020, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } }), "doStartGame",
            { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } } },
        { 20021, json({ { "hid", "h" }, { "userID", 3 }, { "gameID", 9 } }), "doGetGameSnapshot",
            { { "hid", "h" }, { "userID", 3 }, { "gameID", 9 } } },
        { 20022, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } }), "doRequestCardsDistribution",
            { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } } },
        { 20023, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } }),
            "doRequestCard", { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } } },
        { 20024, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 4 }, { "card", 59 } }), "doCall",
            { { "hid", "h" }, { "gameID", 9 }, { "userID", 4 }, { "card", 59 } } },
        { 20025, json({ { "hid", "h" }, { "gameID", 9 }, { "userID", 4 }, { "suit", 3 } }), "doSetSuit",
            { { "hid", "h" }, { "gameID", 9 }, { "userID", 4 }, { "suit", 3 } } },
        { 20026, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } }),
            "doRequestCallNPC", { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } } },
        { 20027, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } }),
            "doRequestSuitNPC", { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 }, { "userID", 4 } } },
        { 20028, json({ { "hid", "h" }, { "gameID", 9 } }), "doResetTrigger",
            { { "hid", "h" }, { "gameID", 9 } } },
        { 20029, json({ { "hid", "h" }, { "ownerID", 3 } }), "doGetListSavedGames",
            { { "hid", "h" }, { "ownerID", 3 } } },
        { 20030, json({ { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } }), "doRestoreGame",
            { { "hid", "h" }, { "ownerID", 3 }, { "gameID", 9 } } },
        { 20031, json({ { "hid", "h" }, { "limit", 10 } }), "doGetRatingList",
            { { "hid", "h" }, { "limit", 10 } } },
        { 20032, json({ { "hid", "h" }, { "userID", 3 }, { "gameID", 0 }, { "msg", "hi" }, { "limit", 4 } }),
            "doAddMessage", { { "hid", "h" }, { "userID", 3 }, { "gameID", 0 }, { "msg", "hi" } } },
        { 20033, json({ { "hid", "h" }, { "gameID", 9 } }), "doGetMessages",
            { { "hid", "h" }, { "gameID", 9 } } },
        { 20034, json({ { "hid", "h" }, { "userID", 3 }, { "remuneration", 50 } }), "doRemunerate",
            { { "hid", "h" }, { "userID", 3 }, { "remuneration", 50 } } },
        // Fields the payload lacks stay absent; unknown payload fields are not copied.
        { 20008, json({ { "hid", "h" }, { "extra", 1 } }), "doLogout", { { "hid", "h" } } },
        // An unreadable login text gives the empty token of a fresh login record.
        { 20005, json({ { "auth", "not a login" } }), "doCheckAuth", { { "hid", "" } } },
    };
    QSet<QString> reached;
    for (const Case &c : cases) {
        // A fresh endpoint for each row, so that calls holds this row's call alone.
        TestEndpoint endpoint(true);
        EXPECT_EQ(endpoint.run(request(c.msgID, c.payload, 17)), CEngineServerCustom::Dispatch::Called)
            << c.msgID;
        // This check must stop the test, because calls[0] below is out of range when nothing was
        // called.
        ASSERT_EQ(endpoint.fake->calls.size(), 1) << c.msgID;
        EXPECT_EQ(endpoint.fake->calls[0].op, c.op) << c.msgID;
        QVariantMap expected = c.args;
        expected.insert("frameID", 17);
        EXPECT_EQ(endpoint.fake->calls[0].args, expected) << c.msgID << " " << c.payload.toStdString();
        // QVariant counts an int and a double of the same value as equal, so the map comparison
        // would accept 3.0 for 3. The type of each integer argument is therefore checked
        // separately.
        for (const char *key :
            { "userID", "ownerID", "gameID", "card", "suit", "limit", "remuneration", "msgID" }) {
            if (endpoint.fake->calls[0].args.contains(key)) {
                EXPECT_EQ(endpoint.fake->calls[0].args.value(key).typeId(), QMetaType::Int) << key;
            }
        }
        EXPECT_TRUE(endpoint.answers.isEmpty());
        reached.insert(c.op);
    }
    // With init and getCostGames below, 31 operations are reached; the 32nd never is.
    EXPECT_EQ(reached.size(), 29);
    EXPECT_FALSE(reached.contains("doGetListMyPlayingGames"));
}

// A value that does not qualify is left out of the arguments; it neither becomes 0 nor stops the
// call. The model is still called once for each literal.
TEST(Dispatcher, IntegerFieldsMustBeIntegralInt32Numbers)
{
    // The left side is raw JSON, so the quoted 12 is a string and not a number. An empty right
    // side means that the field must be absent. What counts is the value and not the spelling: 1e3
    // is the integer 1000, while 2147483648 is one above the largest int.
    const QList<std::pair<QString, std::optional<int>>> cases{
        { "12", 12 },
        { "-5", -5 },
        { "0", 0 },
        { "2147483647", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() },
        { "2147483648", std::nullopt },
        { "1.5", std::nullopt },
        { "\"12\"", std::nullopt },
        { "true", std::nullopt },
        { "null", std::nullopt },
        { "1e3", 1000 },
        { "[1]", std::nullopt },
    };
    for (const auto &[literal, expected] : cases) {
        TestEndpoint endpoint(true);
        // Put together as text, so that forms such as 1e3 reach the parser exactly as written.
        const QString payload = "{\"hid\":\"h\",\"userID\":" + literal + ",\"gameID\":" + literal + "}";
        endpoint.run(request(CServerMessage::MSG_GAME_SNAPSHOT, payload));
        ASSERT_EQ(endpoint.fake->calls.size(), 1);
        const QVariantMap args = endpoint.fake->calls[0].args;
        // Checks both directions: userID must be present for 12 and missing for 1.5.
        EXPECT_EQ(args.contains("userID"), expected.has_value()) << literal.toStdString();
        // An empty optional must not be dereferenced, so the value is compared only where one is
        // expected.
        if (expected) {
            EXPECT_EQ(args.value("userID"), QVariant(*expected)) << literal.toStdString();
        }
    }
    // The one defaulted integer: a gameID that is not an integer counts as absent, so 0.
    TestEndpoint endpoint(true);
    endpoint.run(request(CServerMessage::MSG_LIST_INVITING_GAMES, "{\"hid\":\"h\",\"gameID\":2.5}"));
    // The same result as for the 20014 row above whose payload has no gameID.
    EXPECT_EQ(endpoint.fake->calls[0].args.value("gameID"), QVariant(0));
}

// The kind of a message is judged before its text, and what is accepted depends on the request.
// Each block has its own endpoint, so its call indexes start at 0.
TEST(Dispatcher, PayloadKinds)
{
    { // Engine start: a string is the path, an object's app field is the path.
        TestEndpoint e(true);
        e.run(request(20000, "/data/dir", 0, CTypeMessage::MSG_TYPE_STRING));
        e.run(CMessage{ 20000, CTypeMessage::MSG_TYPE_OBJECT, QVariantMap{ { "app", "/app/dir" } }, 3 });
        // JSON is not accepted for this request, even with a field named like the argument. It
        // leaves no call behind, so the five requests of this block give four calls.
        EXPECT_EQ(e.run(request(20000, json({ { "pathLocalStorage", "x" } }))),
            CEngineServerCustom::Dispatch::Dropped);
        // An object without app: the path is absent, not an empty value.
        e.run(CMessage{ 20000, CTypeMessage::MSG_TYPE_OBJECT, QVariantMap{ { "path", "/x" } }, 4 });
        // A null payload is treated like an object without app: the call is still made, with the
        // frame identifier alone.
        e.run(CMessage{ 20000, CTypeMessage::MSG_TYPE_OBJECT, QVariant(), 5 });
        ASSERT_EQ(e.fake->calls.size(), 4);
        EXPECT_EQ(
            e.fake->calls[0].args, (QVariantMap{ { "frameID", 0 }, { "pathLocalStorage", "/data/dir" } }));
        EXPECT_EQ(
            e.fake->calls[1].args, (QVariantMap{ { "frameID", 3 }, { "pathLocalStorage", "/app/dir" } }));
        EXPECT_EQ(e.fake->calls[2].args, (QVariantMap{ { "frameID", 4 } }));
        EXPECT_EQ(e.fake->calls[3].args, (QVariantMap{ { "frameID", 5 } }));
        EXPECT_TRUE(e.answers.isEmpty());
    }
    { // The costs are read whatever the kind, with the frame identifier alone.
        TestEndpoint e(true);
        // Neither text is a JSON object, so this would fail if the payload were parsed before the
        // request was recognised.
        e.run(request(20011, "", 4, CTypeMessage::MSG_TYPE_STRING));
        e.run(request(20011, "garbage", 5, CTypeMessage::MSG_TYPE_XML));
        ASSERT_EQ(e.fake->calls.size(), 2);
        EXPECT_EQ(e.fake->calls[0].op, "getCostGames");
        EXPECT_EQ(e.fake->calls[0].args, (QVariantMap{ { "frameID", 4 } }));
        EXPECT_EQ(e.fake->calls[1].args, (QVariantMap{ { "frameID", 5 } }));
    }
    { // Every other request needs JSON; a text that is not a JSON object is not dispatched.
        TestEndpoint e(true);
        // The text is a good JSON object, but the message is marked as a string, and that alone
        // gets it dropped.
        EXPECT_EQ(e.run(request(20021, json({ { "hid", "h" } }), 1, CTypeMessage::MSG_TYPE_STRING)),
            CEngineServerCustom::Dispatch::Dropped);
        EXPECT_EQ(e.run(request(20021, "{not json")), CEngineServerCustom::Dispatch::Malformed);
        // An array is valid JSON but has no named fields, so it counts as malformed just like the
        // broken text above.
        EXPECT_EQ(e.run(request(20021, "[1,2]")), CEngineServerCustom::Dispatch::Malformed);
        // Dropped and malformed requests end silently: the model is not called and the sender gets
        // no answer.
        EXPECT_TRUE(e.fake->calls.isEmpty());
        EXPECT_TRUE(e.answers.isEmpty());
    }
}

TEST(Dispatcher, UnknownIdsAreAnsweredNone)
{
    // Requests 20000 and 20005 to 20034 reach operations in the tests above. The values here are
    // the gap from 20001 to 20004, the neighbours 19999 and 20035, and some far away.
    for (int id : { 20001, 20002, 20003, 20004, 20035, 19999, 0, -1, 30000 }) {
        TestEndpoint e(true);
        EXPECT_EQ(e.run(request(id, json({ { "hid", "h" } }), 8)), CEngineServerCustom::Dispatch::Answered);
        ASSERT_EQ(e.answers.size(), 1) << id;
        EXPECT_EQ(e.answers[0].msgID, CClientMessage::MSG_NONE);
        EXPECT_EQ(e.answers[0].msgType, CTypeMessage::MSG_TYPE_OBJECT);
        EXPECT_TRUE(e.answers[0].msg.isNull());
        // The answer carries the frame identifier of the request, although no operation was
        // called.
        EXPECT_EQ(e.answers[0].frameID, 8);
        EXPECT_TRUE(e.fake->calls.isEmpty());
    }
}

// With no model to call, the dispatcher answers the request itself, again under the frame
// identifier it came with.
TEST(Dispatcher, WithoutModelEveryRequestIsAServerError)
{
    // The texts are stored before the request runs, because the message in the answer is compared
    // with a looked-up text.
    LANG::storeBuiltInTexts();
    TestEndpoint e(false);
    e.run(request(CServerMessage::MSG_GAME_SNAPSHOT, json({ { "hid", "h" } }), 6));
    ASSERT_EQ(e.answers.size(), 1);
    EXPECT_EQ(e.answers[0].msgID, CClientMessage::MSG_SERVER_ERROR);
    EXPECT_EQ(e.answers[0].msgType, CTypeMessage::MSG_TYPE_JSON);
    EXPECT_EQ(e.answers[0].frameID, 6);
    // The error travels as JSON text, so it is parsed back here. If parsing failed, the object
    // would be empty, errorID would read as 0 and the check for 402 would fail.
    const QJsonObject o = QJsonDocument::fromJson(e.answers[0].msg.toString().toUtf8()).object();
    // The field must be missing altogether; a result of null would still count as contained.
    EXPECT_FALSE(o.contains("result"));
    EXPECT_EQ(o.value("errorID").toInt(), 402);
    // The looked-up text, not the key.
    EXPECT_EQ(o.value("errorMessage").toString(), LANG::getString("L_SERVER_ERROR"));
    // Backs up the check above, which would also pass if the lookup returned the key itself on
    // both sides.
    EXPECT_NE(o.value("errorMessage").toString(), "L_SERVER_ERROR");
}
