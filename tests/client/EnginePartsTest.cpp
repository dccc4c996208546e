// The client engine's parts on their own: the request catalogue, the poll gates, the
// server-error table, the login state's reading of replies and the device identifier.
// Requests are caught at a hub of the test's own.
#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientRequests.h"
#include "CClientSettings.h"
#include "CCookie.h"
#include "CEngineError.h"
#include "CFakeAudioBackend.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CJsonWriter.h"
#include "CMessageHub.h"
#include "CMusicManager.h"
#include "CNetworkExit.h"
#include "COptionsMusic.h"
#include "CPollTimers.h"
#include "CReplyText.h"
#include "CScreenNames.h"
#include "CServerErrorPolicy.h"
#include "CServerMessage.h"
#include "CTimer.h"
#include "CTimerManager.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using S = CServerMessage;
using N = CScreenNames;

// Every message posted on this thread lands here; a test may answer at once, as the
// one-thread hub does.
class CaughtHub
{
public:
    // The sink holds a pointer to this object, so it must stay where it was made. A message is
    // recorded before it is answered, so an answer that triggers another send still leaves the
    // messages in the order they were posted.
    CaughtHub()
    {
        _hub.setSink([this](CMessageHub::Target, const CMessage &m) {
            posted << m;
            if (answer)
                answer(m);
        });
    }
    QList<CMessage> posted;
    std::function<void(const CMessage &)> answer;
    QList<int> ids() const
    {
        QList<int> out;
        for (const CMessage &m : posted)
            out << m.msgID;
        return out;
    }

private:
    CMessageHub _hub;
};

// A body that is not a JSON object gives an empty set, so a malformed request fails the comparison
// of keys instead of passing unnoticed.
QSet<QString> keysOf(const CMessage &m)
{
    const QStringList keys = QJsonDocument::fromJson(m.msg.toString().toUtf8()).object().keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// Each row sends one request through the real sender and compares what reaches the hub with the
// row and with the catalogue. A request with optional parts has a row for each form, such as
// logging out with and without a user.
TEST(RequestCatalogueTest, EverySenderPostsExactlyItsKeysAndPayloadKind)
{
    CaughtHub hub;
    const QString hid = QStringLiteral("h");
    const struct
    {
        int id;
        std::function<void()> send;
        QStringList keys; // empty for a plain-text request
    } cases[] = {
        { S::MSG_ENGINE_INIT, [] { CClientRequests::engineInit("/tmp/x"); }, {} },
        { S::MSG_SET_ENGINE, [] { CClientRequests::setEngine(1, "10.0.0.2", 9000); },
            { "type", "host", "port" } },
        { S::MSG_SET_ENGINE, [] { CClientRequests::setEngineWeb("https://a.example/kestrum/"); },
            { "type", "host" } },
        { S::MSG_ENGINE_CLEANUP, [] { CClientRequests::engineCleanup(); }, {} },
        { S::MSG_CHECK_AUTH, [] { CClientRequests::checkAuth("{}"); }, { "auth" } },
        { S::MSG_REGISTRATION, [] { CClientRequests::registration("l", "p", "n"); },
            { "login", "password", "fullName" } },
        { S::MSG_SIGNUP, [] { CClientRequests::signUp("l", "p"); }, { "login", "password" } },
        { S::MSG_LOGOUT, [&] { CClientRequests::logout(hid); }, { "hid" } },
        { S::MSG_LOGOUT, [&] { CClientRequests::logout(hid, 3); }, { "hid", "userID" } },
        { S::MSG_SAVE_PROFILE, [&] { CClientRequests::saveProfile(hid, 3, "n", "a"); },
            { "hid", "userID", "userName", "avatar" } },
        { S::MSG_DELETE_PROFILE, [&] { CClientRequests::deleteProfile(hid, 3); }, { "hid", "userID" } },
        { S::MSG_COST_GAMES, [] { CClientRequests::costGames(); }, {} },
        { S::MSG_CREATE_GAME, [&] { CClientRequests::createGame(hid, 3); }, { "hid", "ownerID" } },
        { S::MSG_REMOVE_GAME, [&] { CClientRequests::removeGame(hid, 3, 7); },
            { "hid", "ownerID", "gameID" } },
        { S::MSG_LIST_INVITING_GAMES, [&] { CClientRequests::listInvitingGames(hid, 3, 7); },
            { "hid", "ownerID", "gameID" } },
        { S::MSG_LIST_AVAILABLE_GAMES, [&] { CClientRequests::listAvailableGames(hid, 3); },
            { "hid", "userID" } },
        { S::MSG_INVITE_PLAYER, [&] { CClientRequests::invitePlayer(hid, 3, 7, 9); },
            { "hid", "ownerID", "gameID", "userID" } },
        { S::MSG_REMOVE_PLAYER, [&] { CClientRequests::removePlayer(hid, 3, 7, 9); },
            { "hid", "ownerID", "gameID", "userID" } },
        { S::MSG_JOIN_GAME, [&] { CClientRequests::joinGame(hid, 7, 3); }, { "hid", "gameID", "userID" } },
        { S::MSG_LEFT_GAME, [&] { CClientRequests::leftGame(hid, 3, 0); }, { "hid", "userID", "gameID" } },
        { S::MSG_START_GAME, [&] { CClientRequests::startGame(hid, 3, 7); }, { "hid", "ownerID", "gameID" } },
        { S::MSG_GAME_SNAPSHOT, [&] { CClientRequests::gameSnapshot(hid, 3, 7); },
            { "hid", "userID", "gameID" } },
        { S::MSG_REQUEST_DISTRIBUTION, [&] { CClientRequests::requestDistribution(hid, 3, 7); },
            { "hid", "ownerID", "gameID" } },
        { S::MSG_REQUEST_CARD, [&] { CClientRequests::requestCard(hid, 3, 7, 9); },
            { "hid", "ownerID", "gameID", "userID" } },
        { S::MSG_CALL, [&] { CClientRequests::call(hid, 3, 7, 21); }, { "hid", "userID", "gameID", "card" } },
        { S::MSG_SET_SUIT, [&] { CClientRequests::setSuit(hid, 3, 7, 2); },
            { "hid", "userID", "gameID", "suit" } },
        { S::MSG_REQUEST_CALL_NPC, [&] { CClientRequests::requestCallNPC(hid, 3, 7, 9); },
            { "hid", "ownerID", "gameID", "userID" } },
        { S::MSG_REQUEST_SUIT_NPC, [&] { CClientRequests::requestSuitNPC(hid, 3, 7, 9); },
            { "hid", "ownerID", "gameID", "userID" } },
        { S::MSG_TRIGGER_RESET, [&] { CClientRequests::triggerReset(hid, 7); }, { "hid", "gameID" } },
        { S::MSG_LIST_SAVED_GAMES, [&] { CClientRequests::listSavedGames(hid, 3); }, { "hid", "ownerID" } },
        { S::MSG_RESTORE_GAME, [&] { CClientRequests::restoreGame(hid, 3, 7); },
            { "hid", "ownerID", "gameID" } },
        { S::MSG_RATING_LIST, [&] { CClientRequests::ratingList(hid); }, { "hid", "limit" } },
        { S::MSG_CHAT_MESSAGE, [&] { CClientRequests::chatMessage(hid, 3, 7, "hi"); },
            { "hid", "userID", "gameID", "msg" } },
        { S::MSG_CHAT_MESSAGES, [&] { CClientRequests::chatMessages(hid, 7); }, { "hid", "gameID" } },
        { S::MSG_REMUNERATION, [&] { CClientRequests::remuneration(hid, 3); },
            { "hid", "userID", "remuneration" } },
    };
    QSet<int> covered;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied before each send, so that a size of one means this sender posted exactly one
        // message.
        hub.posted.clear();
        c.send();
        ASSERT_EQ(hub.posted.size(), 1);
        const CMessage &m = hub.posted[0];
        EXPECT_EQ(m.msgID, c.id);
        const CClientRequests::Entry *row = CClientRequests::entry(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(m.msgType, row->msgType);
        if (c.keys.isEmpty()) {
            EXPECT_EQ(m.msgType, CTypeMessage::MSG_TYPE_STRING);
        } else {
            // The body must have exactly the row's keys, while the catalogue may list more: the
            // short log-out sends "hid" alone, though its entry must also allow "userID" for the
            // longer form.
            EXPECT_EQ(keysOf(m), QSet<QString>(c.keys.begin(), c.keys.end()));
            // A body never holds a key the catalogue does not list for its request.
            EXPECT_TRUE(QSet<QString>(row->keys.begin(), row->keys.end()).contains(keysOf(m)));
        }
        // A set, because some requests have two rows and must count once when the total is
        // compared with the catalogue. Each id was also found there, so equal sizes mean no entry
        // went untested.
        covered << c.id;
    }
    // Every request of the client side, none of the backside's own.
    EXPECT_EQ(covered.size(), CClientRequests::catalogue().size());
    EXPECT_FALSE(covered.contains(S::MSG_CONNECT));
    EXPECT_FALSE(covered.contains(S::MSG_DISCONNECT));
    // Fixed values the server relies on.
    hub.posted.clear();
    CClientRequests::ratingList(hid);
    CClientRequests::remuneration(hid, 3);
    // The messages are in sending order: the rating list is at 0 and the remuneration at 1.
    EXPECT_EQ(
        QJsonDocument::fromJson(hub.posted[0].msg.toString().toUtf8()).object().value("limit").toInt(), 5);
    EXPECT_EQ(
        QJsonDocument::fromJson(hub.posted[1].msg.toString().toUtf8()).object().value("remuneration").toInt(),
        50);
}

TEST(RequestCatalogueTest, LoggedBodiesHideTokensPasswordsAndLoginTexts)
{
    const QString body
        = CJsonWriter().add("hid", "abc").add("password", "pw").add("auth", "{}").add("userID", 3).text();
    // The redacted text must still parse as JSON, with every key in place: the sensitive values
    // become "***" and the user's number stays readable.
    const QJsonObject shown = QJsonDocument::fromJson(CClientRequests::redacted(body).toUtf8()).object();
    EXPECT_EQ(shown.value("hid").toString(), "***");
    EXPECT_EQ(shown.value("password").toString(), "***");
    EXPECT_EQ(shown.value("auth").toString(), "***");
    EXPECT_EQ(shown.value("userID").toInt(), 3);
}

// Under virtual time the timers move only when a test advances the clock, so periods of many
// seconds pass at once and the counts are exact. Real time is restored after each test, so later
// tests are not affected.
class PollTimersTest : public ::testing::Test
{
protected:
    void SetUp() override { CTimer::useVirtualTime(true); }
    void TearDown() override { CTimer::useVirtualTime(false); }
};

// A hub that answers within the send, as one-thread mode does: the gate must already be
// closed when the request goes out, or the answer's reopening is lost and the poll stalls.
TEST_F(PollTimersTest, GateClosesBeforeTheRequestSoASynchronousAnswerKeepsThePollGoing)
{
    CaughtHub hub;
    CPollTimers polls;
    const int poll = CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT;
    // The test does the owner's part here: each tick of the timer manager is handed to the polls,
    // which decide whether the request may go out.
    QObject::connect(
        polls.manager(), &CTimerManager::changed, [&] { polls.onTick(polls.manager()->eventID()); });
    polls.setRequest(poll, [] { CClientRequests::gameSnapshot("h", 1, 2); });
    // Opens the gate while the send is still running. If the gate were closed after the send, it
    // would end up closed and the second period would post nothing.
    hub.answer = [&](const CMessage &) { polls.open(poll); };
    polls.start(poll);
    // Two separate periods of 1000, each of which must bring one request.
    CTimer::advanceVirtualTime(1000);
    CTimer::advanceVirtualTime(1000);
    EXPECT_EQ(hub.ids(), QList<int>({ S::MSG_GAME_SNAPSHOT, S::MSG_GAME_SNAPSHOT }));
}

TEST_F(PollTimersTest, ClosedGateSendsNothingUntilItsReplyOrItsStaleTimeOut)
{
    const struct
    {
        int poll;
        int period;
        // No period here is longer than ten seconds, so every row comes to 3 x 10000 = 30000.
        int staleAfterMs; // three times the longer of the period and ten seconds
    } cases[] = {
        { CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT, 1000, 30000 },
        { CGameDef::ID_TIMER_POLL_RATING, 5000, 30000 },
        { CGameDef::ID_TIMER_POLL_BALANCE, 10000, 30000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.poll);
        CaughtHub hub;
        CPollTimers polls;
        QObject::connect(
            polls.manager(), &CTimerManager::changed, [&] { polls.onTick(polls.manager()->eventID()); });
        // The request's content doesn't matter here, only how many are sent, so one without
        // parameters will do.
        polls.setRequest(c.poll, [] { CClientRequests::engineCleanup(); });
        polls.start(c.poll);
        CTimer::advanceVirtualTime(c.period);
        ASSERT_EQ(hub.posted.size(), 1);
        // No answer: silent until the gate has been closed for the stale time.
        CTimer::advanceVirtualTime(c.staleAfterMs - c.period);
        EXPECT_EQ(hub.posted.size(), 1);
        // The stale time runs from the send, not from the start. With a period of 1000 the request
        // left at 1000; at 30000 the gate had been closed for 29000, and this step to 31000
        // completes the 30000. With a period of 10000 the step goes from 30000 to 40000, again
        // 30000 after the send.
        CTimer::advanceVirtualTime(c.period);
        EXPECT_EQ(hub.posted.size(), 2);
        // A gate held for the message box waits for it, however long.
        polls.hold(c.poll);
        // Ten stale times pass without a request, so the stale rule does not reopen a held gate;
        // only the explicit open below does.
        CTimer::advanceVirtualTime(10 * c.staleAfterMs);
        EXPECT_EQ(hub.posted.size(), 2);
        polls.open(c.poll);
        CTimer::advanceVirtualTime(c.period);
        EXPECT_EQ(hub.posted.size(), 3);
    }
}

// The decision depends on its inputs alone, so each row is one complete situation: the error,
// whether the user is waiting to enter, the screen, the running polls and whether the join screen
// shows a game.
TEST(ServerErrorPolicyTest, ReactionByCodeEntryScreenAndRunningPoll)
{
    using R = CServerErrorPolicy::Reaction;
    // These are the two message presets a reaction can ask for: the first for a general server
    // error, the second for an unavailable server.
    const int box19 = CGameEvent::EVENT_SERVER_ERROR, box20 = CGameEvent::EVENT_SERVER_UNAVAILABLE;
    const struct
    {
        int errorID;
        bool entryPending;
        QString current;
        bool pollGame, pollJoin, pollCreated, joinShowsGame;
        // The three parts are the message preset (0 for no box), the poll whose gate is held (0
        // for none) and whether to clean up. An empty reaction means the error is ignored. On the
        // join screen without a game shown, error 403 gives { 0, 0, true }: a cleanup with no box.
        R reaction;
    } cases[] = {
        // Waiting to enter: shown with its cleanup, except on the network screen.
        { 403, true, N::GAME_SCREEN_INTRO, false, false, false, false, { box20, 0, true } },
        { 403, true, N::GAME_SCREEN_NETWORK, false, false, false, false, {} },
        { 402, true, N::GAME_SCREEN_INTRO, false, false, false, false, { box19, 0, true } },
        { 402, true, N::GAME_SCREEN_NETWORK, false, false, false, false, {} },
        { 405, true, N::GAME_SCREEN_SIGNUP, false, false, false, false, { box19, 0, true } },
        // Before the user asked to enter, or once signed in, other failures are ignored.
        { 402, false, N::GAME_SCREEN_WELCOME, false, false, false, false, {} },
        { 402, false, N::GAME_SCREEN_GAME, true, false, false, false, {} },
        // An unavailable server counts where its poll runs on its own screen.
        { 403, false, N::GAME_SCREEN_GAME, true, false, false, false,
            { box20, CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT, true } },
        { 403, false, N::GAME_SCREEN_GAME, false, false, false, false, {} },
        { 403, false, N::GAME_SCREEN_RATING, true, false, false, false, {} },
        { 403, false, N::GAME_SCREEN_JOIN_GAME, false, true, false, true,
            { box20, CGameDef::ID_TIMER_POLL_INVITING_GAMES, true } },
        { 403, false, N::GAME_SCREEN_JOIN_GAME, false, true, false, false, { 0, 0, true } },
        { 403, false, N::GAME_SCREEN_RECRUIT, false, false, true, false,
            { box20, CGameDef::ID_TIMER_POLL_CREATED_GAME, true } },
        { 403, false, N::GAME_SCREEN_RECRUIT, false, true, false, false, {} },
        { 403, false, N::GAME_SCREEN_MAIN_MENU, true, true, true, true, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(c.errorID).arg(c.entryPending).arg(c.current).toStdString());
        // The situation is filled in by position, and four neighbouring values are all bool, so a
        // changed field order would still compile but mix up the polls.
        const R r = CServerErrorPolicy::decide(
            { c.errorID, c.entryPending, c.current, c.pollGame, c.pollJoin, c.pollCreated, c.joinShowsGame });
        EXPECT_EQ(r.preset, c.reaction.preset);
        EXPECT_EQ(r.holdGate, c.reaction.holdGate);
        EXPECT_EQ(r.cleanup, c.reaction.cleanup);
    }
}

class LoginStateTest : public ::testing::Test
{
protected:
    // Cookies go to a temporary folder of each test's own, so a stored token neither reaches the
    // real settings nor carries over to the next test.
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        CCookie::setDirectory(_dir.path());
    }
    // The user is serialized by the same model the client uses, so the reply has the form the
    // parser expects. An id of 0 makes a reply that succeeds but names nobody.
    static QString okReply(int id, const QString &hid)
    {
        CAuthModel user;
        user.id = id;
        user.name = "Ada";
        user.hid = hid;
        return CReplyText::make(QJsonObject{ { "auth", user.serialize() }, { "expire", 0 } });
    }
    QTemporaryDir _dir;
    CaughtHub _hub;
};

// Every reply, even an unreadable one, must raise exactly one event, and only a sign-in that names
// a user stores the token. The second row carries a good token with user 0: it counts as not
// authorized, and nothing is stored.
TEST_F(LoginStateTest, EachReplyBecomesOneEvent)
{
    const QString token(64, QLatin1Char('a'));
    const struct
    {
        QString reply;
        int event;
        bool tokenStored;
    } cases[] = {
        { okReply(5, token), CGameEvent::EVENT_USER_AUTHORIZATED, true },
        { okReply(0, token), CGameEvent::EVENT_USER_NOT_AUTHORIZATED, false },
        { CReplyText::make(QJsonValue::Null, "x", 404), CGameEvent::EVENT_USER_NOT_AUTHORIZATED, false },
        { CReplyText::make(QJsonValue::Null, "x", 402), CGameEvent::EVENT_USER_NOT_AUTHORIZATED, false },
        { CReplyText::make(QJsonValue::Null, "x", 405), CGameEvent::EVENT_AUTH_DATA_CORRUPT, false },
        { CReplyText::make(QJsonValue::Null, "x", 406), CGameEvent::EVENT_ERROR_USER_REGISTRATION, false },
        { CReplyText::make(QJsonValue::Null, "x", 407), CGameEvent::EVENT_USER_ALREADY_REGISTERED, false },
        { CReplyText::make(QJsonValue::Null, "x", 408), CGameEvent::EVENT_ERROR_USER_SIGNUP, false },
        { QStringLiteral("not a reply"), CGameEvent::EVENT_AUTH_DATA_CORRUPT, false },
        // A result of the wrong kind names nobody.
        { CReplyText::make(QStringLiteral("{\"auth\":5}")), CGameEvent::EVENT_USER_NOT_AUTHORIZATED, false },
        { CReplyText::make(QJsonObject{ { "auth", QJsonObject{ { "id", 5 } } } }),
            CGameEvent::EVENT_USER_NOT_AUTHORIZATED, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // The first row stores a token; left in place, it would make the later rows look as if
        // they had stored one too.
        CCookie::cookie().remove(CCookie::KEY_HID);
        CAuthManager auth;
        QList<int> events;
        QObject::connect(&auth, &CAuthManager::changed, [&] { events << auth.eventID(); });
        auth.parseAuthResponse(c.reply);
        // Comparing the whole list also catches a second event raised for the same reply.
        EXPECT_EQ(events, QList<int>({ c.event }));
        EXPECT_EQ(CCookie::cookie().contains(CCookie::KEY_HID), c.tokenStored);
    }
}

// Walks one login state through its life: nobody signed in, signed in, token lost, signed out, and
// a late reply. The steps build on each other, so their order matters, and the lists of events and
// requests are emptied between them.
TEST_F(LoginStateTest, SignUpSwitchAndUnforcedCheck)
{
    CAuthManager auth;
    QList<int> events;
    QObject::connect(&auth, &CAuthManager::changed, [&] { events << auth.eventID(); });
    auth.setSignUp(false); // nobody signed in: nothing
    auth.setSignUp(true); // a sign-in is needed, but nobody is signed in yet
    EXPECT_EQ(events, QList<int>({ CGameEvent::EVENT_LOGIN }));
    // Asking for a sign-in only raises the login event; the state itself changes when a successful
    // reply is parsed.
    EXPECT_FALSE(auth.signUp());

    auth.checkAuth(); // nobody signed in: the check goes out
    EXPECT_EQ(_hub.ids(), QList<int>({ S::MSG_CHECK_AUTH }));
    auth.parseAuthResponse(okReply(5, "tok"));
    _hub.posted.clear();
    auth.checkAuth(); // signed in with a token: nothing
    EXPECT_TRUE(_hub.posted.isEmpty());
    // Takes away the token but leaves the user signed in, which is the one case where a signed-in
    // user is checked again.
    auth.user().hid.clear();
    auth.checkAuth(); // signed in without a token: asked again
    EXPECT_EQ(_hub.ids(), QList<int>({ S::MSG_CHECK_AUTH }));

    events.clear();
    auth.user().hid = "tok";
    auth.setSignUp(false);
    EXPECT_EQ(events, QList<int>({ CGameEvent::EVENT_LOGOUT }));
    EXPECT_EQ(auth.user().hid, "tok"); // kept for the log-out request
    // A success that answers a request sent before the sign-out no longer signs in.
    events.clear();
    // This is the same reply that signed the user in above, so the difference lies in the sign-out
    // that came between.
    auth.parseAuthResponse(okReply(5, "tok"));
    EXPECT_FALSE(auth.signUp());
    EXPECT_TRUE(events.isEmpty());
}

// The first two rows hold the same addresses in opposite order and must join to the same text, so
// the identifier doesn't depend on the order in which the system lists its adapters. Empty
// addresses are dropped and leave no stray colon.
TEST(DeviceIdentifierTest, HardwareAddressesInAscendingOrder)
{
    const struct
    {
        QStringList addresses;
        QString joined;
    } cases[] = {
        { { "BB:00:00:00:00:02", "AA:00:00:00:00:01" }, "AA:00:00:00:00:01:BB:00:00:00:00:02" },
        { { "AA:00:00:00:00:01", "BB:00:00:00:00:02" }, "AA:00:00:00:00:01:BB:00:00:00:00:02" },
        { { "", "CC:00:00:00:00:03", "" }, "CC:00:00:00:00:03" },
        { {}, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CAuthManager::joinHardwareAddresses(c.addresses), c.joined);
    // The published MD5 test value for "abc", which also fixes the form as 32 lower-case hex
    // digits.
    EXPECT_EQ(CAuthManager::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DeviceIdentifierTest, EnvironmentOverridesAndTheValueIsKept)
{
    qputenv("KESTRUM_DEVICE_ID", "first");
    CAuthManager::resetDeviceID();
    EXPECT_EQ(CAuthManager::deviceID(), "first");
    qputenv("KESTRUM_DEVICE_ID", "second");
    EXPECT_EQ(CAuthManager::deviceID(), "first"); // worked out once per process
    CAuthManager::resetDeviceID();
    EXPECT_EQ(CAuthManager::deviceID(), "second");
    // The variable and the kept value both outlive the test, so both are cleared; otherwise later
    // tests in this process would go on using "second".
    qunsetenv("KESTRUM_DEVICE_ID");
    CAuthManager::resetDeviceID();
}

TEST(NetworkSettingsTest, AddressesAndPorts)
{
    const struct
    {
        const char *address;
        bool ok;
    } addresses[] = {
        { "192.168.0.1", true },
        { " 10.0.0.255 ", true },
        { "255.255.255.255", true },
        { "256.1.1.1", false },
        { "1.1.1.256", false },
        { "1.1.1", false },
        { "a.b.c.d", false },
        { "1.1.1.1.1", false },
        { "1234.1.1.1", false },
    };
    // The rows show that spaces around the address are accepted, that there must be exactly four
    // parts and that each part ends at 255.
    for (const auto &c : addresses)
        EXPECT_EQ(CNetworkExit::isIPv4(c.address), c.ok) << c.address;
    // Ports run from 100 to 65535. The value 4294967396 is 2^32 + 100, which would turn into the
    // valid port 100 if it were cut to 32 bits before the check; that is why the rows use a 64-bit
    // type.
    for (const auto &[port, ok] :
        std::initializer_list<std::pair<qint64, bool>>{ { 99, false }, { 100, true }, { 9545, true },
            { 65535, true }, { 65536, false }, { 4294967396LL, false }, { -1, false } })
        EXPECT_EQ(CNetworkExit::isPort(port), ok) << port;
    // In these rows https is accepted for a named host, while plain http is accepted only for the
    // local machine, by number or by name. An address without a host or without a scheme is
    // refused.
    for (const auto &[url, ok] :
        std::initializer_list<std::pair<const char *, bool>>{ { "https://games.example.org/kestrum/", true },
            { "http://games.example.org/kestrum/", false }, { "http://127.0.0.1:8080/kestrum/", true },
            { "http://localhost/kestrum/", true }, { "https:///kestrum/", false },
            { "ftp://games.example.org/", false }, { "games.example.org", false } })
        EXPECT_EQ(CNetworkExit::isWebApiBase(url), ok) << url;
}

// Uses the poll fixture only for its virtual time, which lets the ten-second retry be checked to
// the millisecond.
TEST_F(PollTimersTest, MusicFolderThatCannotBeListedIsAskedForAgainOneAtATime)
{
    CFakeAudioBackend audio;
    QTemporaryDir appDir; // holds no music folder
    CClientContext ctx;
    CMusicManager music;
    music.setApplicationDirectory(appDir.path());
    ctx.music = &music;
    CClientSettings settings;
    COptionsMusic options(ctx, settings);
    int failures = 0;
    // Connected before the first load, because that load fails within the call. Each failure is
    // counted and then passed to the options, which schedule the retry.
    QObject::connect(&music, &CMusicManager::changed, [&] {
        if (music.eventID() == CMusicManager::EVENT_ERROR_MUSICLIST_LOADING)
            ++failures;
        options.onMusicManagerChangeEvent();
    });
    music.doLoadFromDirectory("music");
    ASSERT_EQ(failures, 1);
    // A second failure while the retry is pending schedules no second one.
    music.doLoadFromDirectory("music");
    EXPECT_EQ(failures, 2);
    // No time has passed since either failure, so a retry from each would fall due together at
    // 10000. One millisecond earlier nothing may have happened; at 10000 the count must go from 2
    // to 3, where two retries would make it 4.
    CTimer::advanceVirtualTime(9999);
    EXPECT_EQ(failures, 2);
    CTimer::advanceVirtualTime(1);
    EXPECT_EQ(failures, 3); // one retry, which failed and waits again
    CTimer::advanceVirtualTime(10000);
    EXPECT_EQ(failures, 4);
    // Song numbers stand for the built-in songs; any other number for the first.
    EXPECT_EQ(COptionsMusic::getSong(1).source(), "RMusicBg_0");
    // Song numbers start at 1 and resource numbers at 0, so song 9 is resource 8. Numbers just
    // outside the range, 0 and 10, both fall back to resource 0.
    EXPECT_EQ(COptionsMusic::getSong(9).source(), "RMusicBg_8");
    EXPECT_EQ(COptionsMusic::getSong(0).source(), "RMusicBg_0");
    EXPECT_EQ(COptionsMusic::getSong(10).source(), "RMusicBg_0");
}

} // namespace
