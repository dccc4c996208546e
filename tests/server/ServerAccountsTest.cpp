// Accounts, sessions and coins through the operations, over a real database file.
#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CCookie.h"
#include "CGameModel.h"
#include "CServerGameModel.h"
#include "CServerPassword.h"
#include "CServerShared.h"
#include "CServerTransaction.h"
#include "support/CServerFixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace {
// The roster has a single opponent. It occupies one row in users, which is why user counts in the
// tests are one higher than the number of registered accounts.
const QString ROSTER
    = QStringLiteral("<players><player><name>ru|Бот||en|Bot</name><image>avatars/npc01.png</image>"
                     "<description>calm</description></player></players>");

using Op = void (CEngineServerModelLocal::*)(const QVariantMap &);
} // namespace

// Starts the server with the one-opponent roster before every test. The two helpers cover the
// usual way back to an account: check() sends a token and authOf() unpacks the account from the
// reply.
class ServerAccountsTest : public CServerFixture
{
protected:
    // The base fixture has to be set up before start() is called on it.
    void SetUp() override
    {
        CServerFixture::SetUp();
        start(ROSTER);
    }
    // Sends a token without a user id, since the token alone identifies the account. It is more
    // than a read: a successful check moves last_visited to now and pays a top-up that is due, so
    // an extra call can change what a test measures.
    CReplyText check(const QString &hid)
    {
        return CReplyText::read(
            call(&CEngineServerModelLocal::doCheckAuth, { { "hid", hid }, { "frameID", 5 } }).msg);
    }
    // The account is nested: the login data in the reply holds it as a text under "auth", which is
    // parsed here. Use it on replies that carry a login, after checking errorID().
    CAuthModel authOf(const CReplyText &reply)
    {
        return CAuthModel::createFromString(loginOf(reply).value("auth").toString());
    }
};

// Registration also signs in, so its reply is the same kind of login reply that a sign-in gives.
TEST_F(ServerAccountsTest, RegistrationCreatesASignedInAccountWithHundredCoins)
{
    const CMessage m = call(&CEngineServerModelLocal::doRegistry,
        { { "login", "alice" }, { "password", "pw" }, { "fullName", "Alice A" }, { "frameID", 4 } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(m.frameID, 4);
    const CReplyText reply = CReplyText::read(m.msg);
    ASSERT_EQ(reply.errorID(), 400);
    // The default of -1 makes a missing "expire" fail; with a default of 0 it would pass
    // unnoticed.
    EXPECT_EQ(loginOf(reply).value("expire").toInt(-1), 0);
    const CAuthModel auth = authOf(reply);
    EXPECT_EQ(auth.name, "Alice A");
    EXPECT_EQ(auth.balance, 100);
    // 10800 seconds are three hours, the full wait for the next top-up.
    EXPECT_EQ(auth.timeBalanceRemained, 10800);
    EXPECT_EQ(auth.type, 0);
    // D3: 32 random bytes as lower-case hex.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(auth.hid).hasMatch());
    // D2: the stored password is an Argon2id string, never the password or its digest.
    const QString stored
        = scalar("SELECT password FROM users WHERE id = :id", { { ":id", auth.id } }).toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    // Both side rows must exist from the start. Without the usertools row the next check would
    // count a top-up as due and turn the 100 coins into 200, as TopUpDecisionTable shows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gamerating WHERE uid = :id", { { ":id", auth.id } }).toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usertools WHERE uid = :id", { { ":id", auth.id } }).toInt(), 1);
}

// A login that is taken gets its own error, 407, apart from the 406 for unusable input. The second
// half shows that the full name may be left out.
TEST_F(ServerAccountsTest, DuplicateRegistrationIsRefusedAndCreatesNothing)
{
    registerUser("bob");
    const CReplyText reply = CReplyText::read(call(&CEngineServerModelLocal::doRegistry,
        { { "login", "bob" }, { "password", "x" },
            { "fullName", "B2" } }).msg);
    EXPECT_EQ(reply.errorID(), 407);
    EXPECT_EQ(reply.errorMessage(), "L_USER_ALREADY_REGISTERED");
    EXPECT_TRUE(reply.result().isNull());
    // Counts by login, because a refusal in the reply alone would not show that no second row was
    // written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE login = 'bob'").toInt(), 1);
    // Fields that are missing count as empty texts, not as NULL.
    const CMessage bare
        = call(&CEngineServerModelLocal::doRegistry, { { "login", "carl" }, { "password", "pw" } });
    // This leniency covers the full name. A missing login or password is refused with 406 in
    // MalformedAccountRequestsAreRefusedAndChangeNothing.
    EXPECT_EQ(CReplyText::read(bare.msg).errorID(), 400);
    EXPECT_EQ(scalar("SELECT name FROM users WHERE login = 'carl'").toString(), "");
}

TEST_F(ServerAccountsTest, OverLongAccountTextsAreRefusedAndStoreNothing)
{
    // The limits are 128 characters for login and password and 64 for the full name. The first row
    // sits exactly on all three, and the others exceed one of them while the rest stay short, so a
    // failure points to one field.
    const struct
    {
        int login, password, fullName;
        bool accepted;
    } cases[] = {
        { 128, 128, 64, true },
        { 129, 1, 1, false },
        { 1000000, 1, 1, false },
        { 1, 129, 1, false },
        { 1, 1, 65, false },
    };
    int n = 0;
    for (const auto &c : cases) {
        // Starts the login with the case number and fills it up with letters, which makes logins
        // of equal length differ. For the first case that is "0" and 127 letters; a length of 1
        // leaves just the digit.
        const QString login = QString::number(n++).leftJustified(c.login, u'l');
        const CReplyText reply = CReplyText::read(call(&CEngineServerModelLocal::doRegistry,
            { { "login", login }, { "password", QString(c.password, u'p') },
                { "fullName",
                    QString(c.fullName, u'n') } }).msg);
        // n has already been raised, so "case 1" in a message is the first row of the table.
        EXPECT_EQ(reply.errorID(), c.accepted ? 400 : 406) << "case " << n;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE login = :l", { { ":l", login } }).toInt(),
            c.accepted ? 1 : 0);
    }
    // A profile name is held to the same length as a full name.
    const Account user = registerUser("kim", "pw", "Kim");
    // The steps share one account and build on each other. The accepted length of 64 comes first,
    // so after each refusal the stored name must still be 64 long.
    for (const auto &[length, saved] : { std::pair{ 64, true }, { 65, false }, { 1000000, false } }) {
        // The avatar is sent although it is empty, because a request without the field is refused
        // with 402 as well and would hide the result of the length check.
        const CMessage m = call(&CEngineServerModelLocal::doSaveProfile,
            { { "hid", user.hid }, { "userID", user.id }, { "userName", QString(length, u'k') },
                { "avatar", "" } });
        EXPECT_EQ(CReplyText::read(m.msg).errorID(), saved ? 400 : 402) << length;
        EXPECT_EQ(scalar("SELECT length(name) FROM users WHERE id = :id", { { ":id", user.id } }).toInt(),
            saved ? length : 64);
    }
}

// Four ways to fail, one answer: a wrong password, an unknown login, the computer opponent and an
// empty password all get the same code and text. The reply therefore does not reveal whether a
// login exists.
TEST_F(ServerAccountsTest, SignInWithWrongPasswordOrAsOpponentFails)
{
    registerUser("carol", "right");
    // The third pair uses the opponent's name from the roster as its login; opponents have rows in
    // users but must not be able to sign in.
    for (const auto &[login, password] : { std::pair{ "carol", "wrong" }, { "nobody", "right" },
             { "ru|Бот||en|Bot", "npc#0" }, { "carol", "" } }) {
        const CReplyText reply = CReplyText::read(
            call(&CEngineServerModelLocal::doSignUp, { { "login", login }, { "password", password } }).msg);
        EXPECT_EQ(reply.errorID(), 408) << login;
        EXPECT_EQ(reply.errorMessage(), "L_ERROR_SINGUP");
    }
}

// An account has one token, in its users row, and a new sign-in replaces it. The first device
// finds out with its next request.
TEST_F(ServerAccountsTest, SecondDeviceSignInEndsTheFirstDevicesSession)
{
    const Account first = registerUser("dave", "pw");
    // This check belongs before the second sign-in: once the token has been accepted, anything the
    // server keeps about that session also has to go when the new one begins.
    EXPECT_EQ(check(first.hid).errorID(), 400) << "the first device's session is remembered";
    const CReplyText reply = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "dave" }, { "password", "pw" } }).msg);
    ASSERT_EQ(reply.errorID(), 400);
    const QString second = authOf(reply).hid;
    EXPECT_NE(second, first.hid);
    EXPECT_EQ(scalar("SELECT hid FROM users WHERE id = :id", { { ":id", first.id } }).toString(), second);

    // Adding a message stands for an ordinary operation that checks the session; the old token
    // gets 404 there as well as in the check itself.
    const CMessage stale = call(&CEngineServerModelLocal::doAddMessage,
        { { "hid", first.hid }, { "userID", first.id }, { "gameID", 0 }, { "msg", "hi" } });
    EXPECT_EQ(stale.msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(CReplyText::read(stale.msg).errorID(), 404);
    EXPECT_EQ(check(first.hid).errorID(), 404);
    EXPECT_EQ(check(second).errorID(), 400);
}

// An old account has an MD5 digest of password and salt in its row. It can still sign in, and the
// success is the moment when the digest is replaced, since the plain password is at hand then.
TEST_F(ServerAccountsTest, LegacyMd5PasswordIsVerifiedWithTheSaltAndUpgradedAtSignIn)
{
    const Account user = registerUser("erin", "unused");
    // The salt ends in a control character, so it has to be used exactly as given, without
    // trimming or cleaning.
    const QString salt = QStringLiteral("~!@#\x02");
    // The salt is set on the class, not on one server object, so it stays in force until the next
    // setSalt().
    CEngineServerModelLocal::setSalt(salt);
    const QString legacy = QString::fromLatin1(
        QCryptographicHash::hash(QString("old-pass" + salt).toUtf8(), QCryptographicHash::Md5).toHex());
    // Overwrites the hash made by registerUser(), which turns the new account into an old one. The
    // digest is the lower-case hex form of MD5 over the password followed by the salt.
    exec("UPDATE users SET password = :p WHERE id = :id", { { ":p", legacy }, { ":id", user.id } });

    CReplyText reply = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "erin" }, { "password", "old-pass" } }).msg);
    ASSERT_EQ(reply.errorID(), 400);
    const QString stored
        = scalar("SELECT password FROM users WHERE id = :id", { { ":id", user.id } }).toString();
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << "the digest is replaced on that sign-in";
    // This sign-in runs against the new hash, which proves that the replacement was made from the
    // right password.
    reply = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "erin" }, { "password", "old-pass" } }).msg);
    EXPECT_EQ(reply.errorID(), 400) << "the upgraded password still signs in";

    // A digest made with another salt does not verify.
    exec("UPDATE users SET password = :p WHERE id = :id", { { ":p", legacy }, { ":id", user.id } });
    // Puts the built-in salt back. The digest in the row was made with the other one, so the right
    // password must now fail, and no special salt is left set when the test ends.
    CEngineServerModelLocal::setSalt(CEngineServerModelLocal::DEFAULT_SALT);
    reply = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "erin" }, { "password", "old-pass" } }).msg);
    EXPECT_EQ(reply.errorID(), 408);
}

// Without a salt set in the program, the server takes it from the settings under "SALT" and falls
// back on DEFAULT_SALT. The test points the settings at temporary directories to try both.
TEST_F(ServerAccountsTest, LegacySaltComesFromTheSettingsStoreWhenItHasOne)
{
    const Account user = registerUser("ned", "unused");
    QTemporaryDir settings;
    // The settings directory is shared by the process, so the former one is remembered and put
    // back right after each sign-in.
    const QString previous = CCookie::directory();
    CCookie::setDirectory(settings.path());
    const QString salt = QStringLiteral(";:,.\x1b");
    CCookie::cookie().setValue("SALT", salt);
    // An unset salt makes the server look into the settings; a salt set by an earlier test would
    // otherwise win.
    CEngineServerModelLocal::setSalt(QString());
    exec("UPDATE users SET password = :p WHERE id = :id",
        { { ":p", CServerPassword::legacyDigest("pw", salt) }, { ":id", user.id } });
    // The sign-in has to happen while the directory still points at the temporary settings, since
    // the salt is looked up during the call.
    const CReplyText withStore = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "ned" }, { "password", "pw" } }).msg);
    CCookie::setDirectory(previous);
    EXPECT_EQ(withStore.errorID(), 400);

    // Without a stored salt the built-in one applies.
    exec("UPDATE users SET password = :p WHERE id = :id",
        { { ":p", CServerPassword::legacyDigest("pw", CEngineServerModelLocal::DEFAULT_SALT) },
            { ":id", user.id } });
    // An empty directory has no "SALT" entry. No setSalt() stands between the two sign-ins, so the
    // second one passes only if the first lookup was not kept. The digest was also written anew
    // above, because the first sign-in had replaced it.
    QTemporaryDir empty;
    CCookie::setDirectory(empty.path());
    const CReplyText builtIn = CReplyText::read(
        call(&CEngineServerModelLocal::doSignUp, { { "login", "ned" }, { "password", "pw" } }).msg);
    CCookie::setDirectory(previous);
    EXPECT_EQ(builtIn.errorID(), 400);
}

// A check succeeds while the last visit is less than 3600 seconds ago, and each success starts the
// hour again.
TEST_F(ServerAccountsTest, CheckAuthServesATokenForLessThanOneHour)
{
    const Account user = registerUser("fay");
    // One second inside the window.
    advance(3599);
    EXPECT_EQ(check(user.hid).errorID(), 400);
    EXPECT_EQ(
        scalar("SELECT last_visited FROM users WHERE id = :id", { { ":id", user.id } }).toString(), sqlTime())
        << "a successful check moves the last visit to now";
    // Counted from the check above, not from registration, as that check moved the last visit.
    // Exactly 3600 seconds is already too late.
    advance(3600);
    const CReplyText late = check(user.hid);
    EXPECT_EQ(late.errorID(), 404);
    EXPECT_EQ(late.errorMessage(), "L_ERROR_CHECK_AUTH");
    // The session check of other operations has no window.
    const CMessage m = call(&CEngineServerModelLocal::doAddMessage,
        { { "hid", user.hid }, { "userID", user.id }, { "gameID", 0 }, { "msg", "still here" } });
    // The token that was just refused by the check is still good for adding a message, so a 404
    // from doCheckAuth does not mean that the token has been cleared.
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 400);
}

// Tries tokens that exist in the table but must not open a session, then a good token used for
// somebody else. The first kind ends in a 404 on MSG_AUTH_RESPONSE, the second in the operation's
// own 402.
TEST_F(ServerAccountsTest, SessionCheckRefusesEmptyOpponentAndForeignTokens)
{
    const Account alice = registerUser("alice");
    const Account bob = registerUser("bob");
    // This makes the empty token a real test: without a row holding one, an empty token would
    // match nothing anyway. With bob's row it would match if the server merely compared texts.
    call(&CEngineServerModelLocal::doLogout, { { "hid", bob.hid } }); // bob's row now holds an empty token
    // The opponent's row has a token as well, and it must be refused although it is found.
    const QString npcToken = scalar("SELECT u.hid FROM users u JOIN npc n ON n.uid = u.id").toString();
    // Were it empty, the opponent case would silently repeat the empty token case.
    ASSERT_FALSE(npcToken.isEmpty());

    const struct
    {
        Op op;
        QVariantMap data;
        // Message id of the failure when the user id is not the session's. Two operations have no
        // reply message of their own for it and use MSG_NONE.
        int replyID;
        QString text404;
    } ops[] = {
        { &CEngineServerModelLocal::doSaveProfile,
            { { "userID", alice.id }, { "userName", "X" }, { "avatar", "" } },
            CClientMessage::MSG_PROFILE_SAVED, "L_ERROR_USER_NOT_AUTHORIZATED" },
        { &CEngineServerModelLocal::doRemunerate, { { "userID", alice.id }, { "remuneration", 50 } },
            CClientMessage::MSG_NONE, "L_ERROR_USER_NOT_AUTHORIZATED" },
        { &CEngineServerModelLocal::doAddMessage, { { "userID", alice.id }, { "gameID", 0 }, { "msg", "m" } },
            CClientMessage::MSG_NONE, "" },
        { &CEngineServerModelLocal::doDeleteProfile, { { "userID", alice.id } },
            CClientMessage::MSG_PROFILE_DELETED, "L_ERROR_USER_NOT_AUTHORIZATED" },
    };
    for (const auto &c : ops) {
        // The third token contains a quote and a statement; it has to be handled as a value, so it
        // simply matches no account.
        for (const QString &token : { QString(), npcToken, QString("0'; DROP TABLE users; --") }) {
            QVariantMap data = c.data;
            data["hid"] = token;
            const CMessage m = call(c.op, data);
            const CReplyText reply = CReplyText::read(m.msg);
            EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE);
            EXPECT_EQ(reply.errorID(), 404);
            EXPECT_EQ(reply.errorMessage(), c.text404);
            EXPECT_TRUE(reply.result().isNull());
        }
        // A valid token with another user's id: the operation's own failure, nothing changes.
        QVariantMap data = c.data;
        data["hid"] = bob.hid.isEmpty() ? alice.hid : alice.hid;
        // The data names alice up to here; from now on her token asks for changes to bob's
        // account.
        data["userID"] = bob.id;
        const CMessage m = call(c.op, data);
        EXPECT_EQ(m.msgID, c.replyID);
        EXPECT_EQ(CReplyText::read(m.msg).errorID(), 402);
    }
    // Alice, bob and the opponent. The cases include deleting a profile, so the count shows that
    // no such request got through; the next two lines do the same for the reward and the message.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users").toInt(), 3);
    EXPECT_EQ(balance(bob.id), 100);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages").toInt(), 0);
}

// A top-up of 100 coins is due if the last one and the last game are both more than 10800 seconds
// ago and the game is the later of the two. Without a usertools row it is due at once; without a
// rating row the age of the last top-up decides.
TEST_F(ServerAccountsTest, TopUpDecisionTable)
{
    // Ages in seconds before "now" of the last top-up and the last finished game; -1: no row.
    const struct
    {
        qint64 addedAgo;
        qint64 playedAgo;
        bool topUp;
        // Seconds shown until the next top-up, counted from the last game: 10800 - 7200 = 3600 in
        // the first row. If nothing is left, no game is recorded or a top-up was just paid, it
        // shows the full 10800. The age of the last top-up does not enter: the last row shows
        // 10800, not 1.
        int remained;
    } cases[] = {
        { 18000, 7200, false, 3600 }, // game 2 h ago, top-up 5 h ago
        { 18000, 10801, true, 10800 }, // both more than 3 h ago, game after top-up
        { 18000, 10800, false, 10800 }, // exactly 3 h is not more than 3 h; 0 left shows 10800
        { 10801, 10802, false, 10800 }, // the game was before the last top-up
        { -1, 100, true, 10800 }, // no usertools row: top up and create it
        { 10801, -1, true, 10800 }, // no rating row: the top-up age alone decides
        { 10799, -1, false, 10800 },
    };
    int n = 0;
    for (const auto &c : cases) {
        // A new account for each row, so the balance starts at 100 and an earlier top-up cannot
        // add to it.
        const Account user = registerUser(QString("u%1").arg(n++));
        // Registration has created both rows. They are removed so that -1 really means no row and
        // the inserts below do not meet an existing one.
        exec("DELETE FROM usertools WHERE uid = :id", { { ":id", user.id } });
        exec("DELETE FROM gamerating WHERE uid = :id", { { ":id", user.id } });
        if (c.addedAgo >= 0)
            exec("INSERT INTO usertools VALUES (:id, :t)",
                { { ":id", user.id }, { ":t", sqlTime(-c.addedAgo) } });
        if (c.playedAgo >= 0)
            exec("INSERT INTO gamerating (uid, time_last_played) VALUES (:id, :t)",
                { { ":id", user.id }, { ":t", sqlTime(-c.playedAgo) } });
        // The check does the work under test: it decides about the top-up, pays it and reports the
        // result.
        const CReplyText reply = check(user.hid);
        ASSERT_EQ(reply.errorID(), 400);
        const CAuthModel auth = authOf(reply);
        EXPECT_EQ(auth.balance, c.topUp ? 200 : 100) << "case " << n;
        // The reply must agree with the database, not with a balance read before the top-up.
        EXPECT_EQ(balance(user.id), auth.balance);
        EXPECT_EQ(auth.timeBalanceRemained, c.remained) << "case " << n;
        // A payment has to record its time, also where the row was missing before; otherwise the
        // next check would pay again. The clock has not moved since, so the time is exactly now.
        if (c.topUp) {
            EXPECT_EQ(
                scalar("SELECT time_balance_added FROM usertools WHERE uid = :id", { { ":id", user.id } })
                    .toString(),
                sqlTime());
        }
    }
}

// Accepts whole numbers from 1 to 50 and refuses the rest, including values that could be
// converted to such a number.
TEST_F(ServerAccountsTest, RemunerationOnlyAcceptsOneAdvertisementReward)
{
    const Account user = registerUser("gus");
    const struct
    {
        // A variant, so that the table can hold wrong types too: 25.5 and the text "50" are
        // refused although both convert. An invalid one stands for a request without the field.
        QVariant amount;
        bool accepted;
    } cases[] = { { 50, true }, { 1, true }, { 0, false }, { 51, false }, { -50, false },
        { 2147483647, false }, { QVariant(25.5), false }, { QVariant("50"), false }, { QVariant(), false } };
    int expected = 100;
    for (const auto &c : cases) {
        // Lets the interval pass before each case, so that the amount alone decides. Otherwise the
        // second case would be refused for coming too soon.
        advance(CEngineServerModelLocal::REMUNERATION_INTERVAL); // one reward per interval
        QVariantMap data{ { "hid", user.hid }, { "userID", user.id }, { "frameID", 2 } };
        if (c.amount.isValid())
            data["remuneration"] = c.amount;
        const CMessage m = call(&CEngineServerModelLocal::doRemunerate, data);
        if (c.accepted) {
            // Adds up over the loop: 100 + 50 + 1 = 151 after the second case, and the refused
            // ones must leave it there.
            expected += c.amount.toInt();
            EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE);
            EXPECT_EQ(authOf(CReplyText::read(m.msg)).balance, expected);
        } else {
            // A refusal goes out as MSG_NONE, while a payment is answered with the account on
            // MSG_AUTH_RESPONSE, so the message id already tells the two apart.
            EXPECT_EQ(m.msgID, CClientMessage::MSG_NONE) << c.amount.toString().toStdString();
            EXPECT_EQ(CReplyText::read(m.msg).errorID(), 402);
        }
        EXPECT_EQ(m.frameID, 2);
        EXPECT_EQ(balance(user.id), expected);
    }
    // Idle for more than an hour: the coins stay, the reply is the check's failure.
    advance(4000);
    // Payment and reply follow different rules: the payment needs a valid token, the reply also
    // needs a visit within the last hour. After 4000 seconds the first holds and the second does
    // not, so the request is paid and still answers 404. Do not take that error as a sign that
    // nothing was paid.
    const CMessage m = call(&CEngineServerModelLocal::doRemunerate,
        { { "hid", user.hid }, { "userID", user.id }, { "remuneration", 50 } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_AUTH_RESPONSE);
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 404);
    EXPECT_EQ(balance(user.id), expected + 50);
}

// The interval belongs to the user, not to the server object that takes the request, so asking a
// second server of the same process does not bring a second reward.
TEST_F(ServerAccountsTest, RemunerationPaysAUserAtMostOncePerInterval)
{
    const Account user = registerUser("gil");
    const Account other = registerUser("gwen");
    // A second local game server of the process, as a LAN connection has.
    CCapturingEngine lanEngine;
    // Has its own engine for replies but works on the same accounts.
    CEngineServerModelLocal lan(&lanEngine);
    // Takes the engine along with the model because a reply arrives at the engine its model was
    // built with. The message id is enough to see whether the reward was paid.
    const auto pay = [&](CEngineServerModelLocal &model, CCapturingEngine &engine, const Account &who) {
        return call(model, engine, &CEngineServerModelLocal::doRemunerate,
            { { "hid", who.hid }, { "userID", who.id }, { "remuneration", 50 } })
            .msgID;
    };
    // Paid at 0 s, refused twice at 0 s and again at 29 s, paid at 30 s through the second server.
    // From there the first server refuses at 31 s and pays at 60 s. Refused attempts do not
    // restart the wait: the one at 29 s does not delay the payment at 30 s.
    const struct
    {
        qint64 after; // seconds since the step before
        bool viaLan;
        bool paid;
    } steps[] = {
        { 0, false, true },
        { 0, false, false },
        { 0, true, false },
        { 29, true, false },
        { 1, true, true },
        { 1, false, false },
        { 29, false, true },
    };
    int expected = 100;
    int n = 0;
    for (const auto &s : steps) {
        advance(s.after);
        const int msgID = s.viaLan ? pay(lan, lanEngine, user) : pay(*_model, _engine, user);
        expected += s.paid ? 50 : 0;
        EXPECT_EQ(msgID, s.paid ? CClientMessage::MSG_AUTH_RESPONSE : CClientMessage::MSG_NONE)
            << "step " << n;
        EXPECT_EQ(balance(user.id), expected) << "step " << n;
        ++n;
    }
    // A burst of valid requests pays once.
    for (int i = 0; i < 100; ++i)
        pay(*_model, _engine, other);
    // 100 + 50 for a hundred requests. The other account was paid in the same second, so one
    // user's interval does not hold back another user.
    EXPECT_EQ(balance(other.id), 150);
}

// The token alone decides who is signed out, and the answer is true in both cases, so the row has
// to be read to see the effect.
TEST_F(ServerAccountsTest, LogoutEmptiesTheTokenAndAnEmptyTokenChangesNothing)
{
    const Account user = registerUser("hal");
    // The user id is sent along with the empty token, and the session must survive: the id may not
    // stand in for the token.
    CMessage m = call(&CEngineServerModelLocal::doLogout, { { "hid", QString() }, { "userID", user.id } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_LOGOUTED);
    EXPECT_EQ(CReplyText::read(m.msg).result().toBool(), true);
    EXPECT_EQ(scalar("SELECT hid FROM users WHERE id = :id", { { ":id", user.id } }).toString(), user.hid);
    m = call(&CEngineServerModelLocal::doLogout, { { "hid", user.hid } });
    EXPECT_EQ(CReplyText::read(m.msg).result().toBool(), true);
    // The row keeps an empty token after signing out, which is why session checks must refuse an
    // empty token from a request.
    EXPECT_EQ(scalar("SELECT hid FROM users WHERE id = :id", { { ":id", user.id } }).toString(), "");
    EXPECT_EQ(check(user.hid).errorID(), 404);
}

// Name and avatar are copied into the snapshot of each game, so a change of profile has to rewrite
// those copies, also in games that are over. The test then repeats the same request and expects no
// further write.
TEST_F(ServerAccountsTest, ProfileRenameReachesEveryStoredSnapshot)
{
    const Account user = registerUser("ivy", "pw", "Ivy");
    const Account other = registerUser("jon", "pw", "Jon");
    // Builds a player by hand, so that the snapshots hold known names without playing a game.
    const auto seat = [](int id, const QString &name) {
        auto p = std::make_shared<CGamePlayer>();
        p->id = id;
        p->name = name;
        p->setStatus(CGamePlayer::STATUS_PLAYING);
        return p;
    };
    // A running game and a game that is over, both with ivy seated; one game without her.
    for (const int status : { CGameModel::STATUS_PLAYING, CGameModel::STATUS_GAMEOVER }) {
        CServerGameModel game;
        game.status = status;
        // Ivy is at index 1 behind Jon; the checks below rely on these positions.
        game.players = { seat(other.id, "Jon"), seat(user.id, "Ivy") };
        exec("INSERT INTO games (owner, time_created, time_updated, status, snapshot) VALUES (:o, :t, :t, "
             ":s, :snap)",
            { { ":o", other.id }, { ":t", sqlTime() }, { ":s", status }, { ":snap", game.serialize() } });
        // The highest id is the game that was just inserted.
        const int gid = scalar("SELECT MAX(id) FROM games").toInt();
        exec("INSERT INTO gameplayers VALUES (:u, :g, 4, :t, :t)",
            { { ":u", user.id }, { ":g", gid }, { ":t", sqlTime() } });
    }
    // Moves the clock away from the time of registration; otherwise an unchanged last visit would
    // look like an updated one.
    advance(60);
    // The name contains a quote and a statement. It must come back unchanged from users and from
    // the snapshots, and the count of two games below shows that the statement was not run.
    const QString newName = QStringLiteral("Ivy'); DELETE FROM games; --");
    CMessage m = call(&CEngineServerModelLocal::doSaveProfile,
        { { "hid", user.hid }, { "userID", user.id }, { "userName", newName },
            { "avatar", "avatars/x.png" } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_PROFILE_SAVED);
    ASSERT_EQ(CReplyText::read(m.msg).errorID(), 400);
    EXPECT_EQ(scalar("SELECT name FROM users WHERE id = :id", { { ":id", user.id } }).toString(), newName)
        << "stored as plain text";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 2);
    for (const int gid : { 1, 2 }) {
        CServerGameModel game;
        // Reads the stored text again instead of the object built above, since the rewritten copy
        // is what matters.
        game.restore(scalar("SELECT snapshot FROM games WHERE id = :g", { { ":g", gid } }).toString());
        ASSERT_EQ(game.countPlayers(), 2);
        EXPECT_EQ(game.players[1]->name, newName);
        EXPECT_EQ(game.players[1]->avatar, "avatars/x.png");
        // The other seat in the same snapshot must keep its name.
        EXPECT_EQ(game.players[0]->name, "Jon");
    }
    EXPECT_EQ(scalar("SELECT last_visited FROM users WHERE id = :id", { { ":id", user.id } }).toString(),
        sqlTime());

    // Unchanged name and avatar: true, and the last visit stays.
    advance(60);
    // Same values as before, sent a minute later. The last visit must still be the time of the
    // first save, which is now 60 seconds ago.
    m = call(&CEngineServerModelLocal::doSaveProfile,
        { { "hid", user.hid }, { "userID", user.id }, { "userName", newName },
            { "avatar", "avatars/x.png" } });
    EXPECT_EQ(CReplyText::read(m.msg).result().toBool(), true);
    EXPECT_EQ(scalar("SELECT last_visited FROM users WHERE id = :id", { { ":id", user.id } }).toString(),
        sqlTime(-60));
}

// A save that fails halfway must leave nothing behind, and it must be undone before the client
// hears of it.
TEST_F(ServerAccountsTest, DatabaseErrorRollsBackBeforeTheReplyGoesOut)
{
    const Account user = registerUser("max", "pw", "Max");
    // Max needs a seat in a stored game, because that is what makes the save touch the games
    // table.
    CServerGameModel game;
    auto p = std::make_shared<CGamePlayer>();
    p->id = user.id;
    game.players = { p };
    exec("INSERT INTO games (owner, time_created, time_updated, status, snapshot) VALUES (:o, :t, :t, 3, :s)",
        { { ":o", user.id }, { ":t", sqlTime() }, { ":s", game.serialize() } });
    exec("INSERT INTO gameplayers VALUES (:u, 1, 4, :t, :t)", { { ":u", user.id }, { ":t", sqlTime() } });
    // Makes each update of games fail with a known text. Saving a profile rewrites the snapshots,
    // so it runs into this trigger inside its transaction.
    exec("CREATE TRIGGER frozen BEFORE UPDATE ON games BEGIN SELECT RAISE(ABORT, 'games are frozen'); END");

    // The reply is checked while it is being delivered: no transaction may be open then.
    struct Watcher : CCapturingEngine
    {
        // Looks at the transaction at the moment the reply is handed over, then passes the message
        // on so that call() can still find it. Looking after the call would be too late, as the
        // transaction could have ended in between.
        void postMessage(const CMessage &m) override
        {
            openAtReply = CServerTransaction::isActive(CEngineServerModelLocal::db().connectionName());
            CCapturingEngine::postMessage(m);
        }
        // Starts as true, so the test also fails if no reply is posted at all.
        bool openAtReply = true;
    } watcher;
    // Needs a model of its own, because the fixture's model sends its replies to the fixture's
    // engine.
    CEngineServerModelLocal model(&watcher);
    const CMessage m = call(model, watcher, &CEngineServerModelLocal::doSaveProfile,
        { { "hid", user.hid }, { "userID", user.id }, { "userName", "Maxine" }, { "avatar", "" } });
    const CReplyText reply = CReplyText::read(m.msg);
    EXPECT_EQ(reply.errorID(), 402);
    // The database's own text reaches the reply, which shows that the trigger caused the failure
    // and not some earlier check of the request.
    EXPECT_TRUE(reply.errorMessage().contains("games are frozen")) << reply.errorMessage().toStdString();
    EXPECT_FALSE(watcher.openAtReply);
    // The old name is back, so no part of the save was kept.
    EXPECT_EQ(scalar("SELECT name FROM users WHERE id = :id", { { ":id", user.id } }).toString(), "Max");
}

TEST_F(ServerAccountsTest, AvatarAboveTheLimitIsRefused)
{
    const Account user = registerUser("kim");
    // One character above the limit; the second request drops that character and must pass, so
    // AVATAR_MAX itself is still allowed.
    const QString big(CEngineServerModelLocal::AVATAR_MAX + 1, QChar('a'));
    CMessage m = call(&CEngineServerModelLocal::doSaveProfile,
        { { "hid", user.hid }, { "userID", user.id }, { "userName", "Kim" }, { "avatar", big } });
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 402);
    EXPECT_EQ(scalar("SELECT avatar FROM users WHERE id = :id", { { ":id", user.id } }).toString(), "");
    m = call(&CEngineServerModelLocal::doSaveProfile,
        { { "hid", user.hid }, { "userID", user.id }, { "userName", "Kim" },
            { "avatar", big.left(big.size() - 1) } });
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 400);
}

// Covers missing fields and wrong types for saving, registering and signing in. Each operation
// answers with its own error, and a number or a truth value is not turned into a text.
TEST_F(ServerAccountsTest, MalformedAccountRequestsAreRefusedAndChangeNothing)
{
    const Account user = registerUser("nia", "pw", "Nia");
    // Gives the account an avatar, so that the final comparison would notice if a bad request had
    // emptied it.
    exec("UPDATE users SET avatar = 'avatars/nia.png' WHERE id = :id", { { ":id", user.id } });
    const struct
    {
        Op op;
        QVariantMap data;
        int replyID;
        int errorID;
        QString errorMessage;
    } cases[] = {
        { &CEngineServerModelLocal::doSaveProfile, { { "userID", user.id }, { "avatar", "avatars/x.png" } },
            CClientMessage::MSG_PROFILE_SAVED, 402, "L_SERVER_ERROR" },
        { &CEngineServerModelLocal::doSaveProfile, { { "userID", user.id }, { "userName", "Nia" } },
            CClientMessage::MSG_PROFILE_SAVED, 402, "L_SERVER_ERROR" },
        { &CEngineServerModelLocal::doSaveProfile,
            { { "userID", user.id }, { "userName", 7 }, { "avatar", "" } }, CClientMessage::MSG_PROFILE_SAVED,
            402, "L_SERVER_ERROR" },
        { &CEngineServerModelLocal::doRegistry, { { "password", "pw" }, { "fullName", "Nobody" } },
            CClientMessage::MSG_AUTH_RESPONSE, 406, "L_ERROR_REGISTRY" },
        { &CEngineServerModelLocal::doRegistry, { { "login", "zed" }, { "fullName", "Zed" } },
            CClientMessage::MSG_AUTH_RESPONSE, 406, "L_ERROR_REGISTRY" },
        { &CEngineServerModelLocal::doRegistry, { { "login", 42 }, { "password", "pw" } },
            CClientMessage::MSG_AUTH_RESPONSE, 406, "L_ERROR_REGISTRY" },
        { &CEngineServerModelLocal::doRegistry,
            { { "login", "zed" }, { "password", "pw" }, { "fullName", QVariantList{ 1 } } },
            CClientMessage::MSG_AUTH_RESPONSE, 406, "L_ERROR_REGISTRY" },
        { &CEngineServerModelLocal::doSignUp, { { "login", "nia" } }, CClientMessage::MSG_AUTH_RESPONSE, 408,
            "L_ERROR_SINGUP" },
        { &CEngineServerModelLocal::doSignUp, { { "login", "nia" }, { "password", true } },
            CClientMessage::MSG_AUTH_RESPONSE, 408, "L_ERROR_SINGUP" },
    };
    for (const auto &c : cases) {
        QVariantMap data = c.data;
        // Nia's valid token goes with each request, so the cases for saving a profile get past the
        // session check and fail because of their fields.
        data["hid"] = user.hid;
        data["frameID"] = 6;
        const CMessage m = call(c.op, data);
        const CReplyText reply = CReplyText::read(m.msg);
        EXPECT_EQ(m.msgID, c.replyID);
        EXPECT_EQ(m.frameID, 6);
        EXPECT_EQ(reply.errorID(), c.errorID) << c.errorMessage.toStdString();
        EXPECT_EQ(reply.errorMessage(), c.errorMessage);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users").toInt(), 2) << "the opponent and nia";
    // Compares three columns in one text. The token is part of it because a sign-in that went
    // through would have replaced it.
    EXPECT_EQ(
        scalar("SELECT name || ' ' || avatar || ' ' || hid FROM users WHERE id = :id", { { ":id", user.id } })
            .toString(),
        "Nia avatars/nia.png " + user.hid);
}

// Deleting an account takes its messages and its session along, while its usertools row stays.
TEST_F(ServerAccountsTest, DeleteProfileRemovesTheAccountAndItsSession)
{
    const Account user = registerUser("lea");
    // Leaves one message to be deleted; without it the count of 0 below would prove nothing.
    call(&CEngineServerModelLocal::doAddMessage,
        { { "hid", user.hid }, { "userID", user.id }, { "gameID", 0 }, { "msg", "x" } });
    const CMessage m
        = call(&CEngineServerModelLocal::doDeleteProfile, { { "hid", user.hid }, { "userID", user.id } });
    EXPECT_EQ(m.msgID, CClientMessage::MSG_PROFILE_DELETED);
    EXPECT_EQ(CReplyText::read(m.msg).result().toBool(), true);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE id = :id", { { ":id", user.id } }).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM messages").toInt(), 0);
    // One row is expected here, so code that reads usertools has to cope with ids that have no
    // user any more.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usertools WHERE uid = :id", { { ":id", user.id } }).toInt(), 1);
    // The token was valid until the deletion; it must not be served from anything remembered about
    // the session.
    EXPECT_EQ(check(user.hid).errorID(), 404);
}

// Quotes and statements in login, password and name are plain characters: they are stored whole
// and have to match whole when signing in.
TEST_F(ServerAccountsTest, InjectionShapedLoginIsStoredAsPlainText)
{
    const QString login = QStringLiteral("x' OR '1'='1");
    const Account user = registerUser(login, "p'; DROP TABLE users; --", "Robert'); DROP TABLE users;--");
    EXPECT_EQ(scalar("SELECT login FROM users WHERE id = :id", { { ":id", user.id } }).toString(), login);
    // The same login and password sign in, so neither text was cut or altered on the way in. The
    // condition sent as a password in the next request just counts as a wrong password.
    const CReplyText reply = CReplyText::read(call(&CEngineServerModelLocal::doSignUp,
        { { "login", login }, { "password", "p'; DROP TABLE users; --" } })
                                                  .msg);
    EXPECT_EQ(reply.errorID(), 400);
    EXPECT_EQ(
        CReplyText::read(
            call(&CEngineServerModelLocal::doSignUp, { { "login", "x" }, { "password", "' OR 1=1 --" } }).msg)
            .errorID(),
        408);
}

// A new password costs at least the common recommended minimum of Argon2id, 19 MiB and
// two passes, and no more memory than a phone can spare for one sign-in.
TEST(PasswordCost, NewPasswordsTakeTheRecommendedMinimumCost)
{
    // Uses the constants that the server shares, so lowering one of them makes this test fail.
    const QString stored = CServerPassword::hash(
        QStringLiteral("correct horse"), CServerShared::PASSWORD_PASSES, CServerShared::PASSWORD_MEMORY);
    // The cost is part of the stored text: m is in KiB, and 19456 = 19 * 1024 gives the 19 MiB;
    // t=2 are the passes and p=1 is a single lane.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$"))) << stored.toStdString();
    EXPECT_TRUE(CServerPassword::verify(QStringLiteral("correct horse"), stored, QString()));
    // Differs from the right password in the last letter only.
    EXPECT_FALSE(CServerPassword::verify(QStringLiteral("correct horsf"), stored, QString()));
}
