// The way in on the real local game server: the first run of a device (check, device
// sign-in, registration in device mode, main menu) and the restart after a normal exit,
// in one-thread and two-worker mode.
#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CClientMessage.h"
#include "CCookie.h"
#include "CEngineFrontage.h"
#include "CGameEvent.h"
#include "CGameScreenRegistration.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "support/ClientHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using N = CScreenNames;
using S = CServerMessage;

void enter(ClientHarness &app)
{
    app.enter();
}

// In device mode the registration screen asks for the full name alone.
void registerWithName(ClientHarness &app, const QString &name)
{
    // The lookup is by screen name and the cast gives null if another type answers. The ASSERT
    // lines only leave this helper when they fail, so the caller carries on and trips over its
    // next wait for a screen.
    auto *screen = qobject_cast<CGameScreenRegistration *>(app.screen(N::GAME_SCREEN_REGISTRATION));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->deviceMode());
    app.clickOn(screen->fullNameField());
    app.type(name);
    ASSERT_TRUE(screen->registerButton()->enabled());
    app.clickOn(screen->registerButton());
}

// The log is filtered in order, so comparing the result with a list such as 404, 408 checks the
// sequence of replies as well as their codes.
QList<int> authReplies(const ClientHarness &app)
{
    QList<int> codes;
    for (const ClientHarness::Entry &e : app.log())
        if (e.msgID == CClientMessage::MSG_AUTH_RESPONSE)
            codes << e.errorID();
    return codes;
}

// Reads the cookie file on disk rather than the cookie object in memory, so it shows what would
// survive a restart. A file that can't be opened, broken JSON and an absent key all come back as
// an empty string.
QString storedToken(const ClientHarness &app)
{
    QFile file(app.storagePath() + "/" + CCookie::cookieName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(file.readAll()).object().value(CCookie::KEY_HID).toString();
}

// What one run leaves behind, in a form that can be compared between the two thread modes; each
// user is one line of login, name and balance.
struct FirstRun
{
    QStringList requests;
    QStringList screens;
    QStringList users;
};

// Plays a whole first run and returns its traces. It returns a value, so only EXPECT checks can be
// used here: the fatal ASSERT ones need a void function.
FirstRun firstRun(bool oneThread)
{
    FirstRun run;
    ClientHarness app;
    EXPECT_TRUE(app.start(oneThread));
    app.clearLog();
    enter(app);
    // No account for this device: the registration screen asks for the full name only.
    EXPECT_TRUE(app.waitForScreen(N::GAME_SCREEN_REGISTRATION));
    EXPECT_EQ(authReplies(app), QList<int>({ 404, 408 }));
    const QString device = CAuthManager::deviceID();
    registerWithName(app, QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
    EXPECT_EQ(authReplies(app), QList<int>({ 404, 408, 400 }));
    EXPECT_TRUE(app.auth()->signUp());
    // This list leaves out the token check, which requests() below still holds at index 0.
    EXPECT_EQ(app.requestIDs(true), QList<int>({ S::MSG_SIGNUP, S::MSG_REGISTRATION }));
    // The first check went out with the empty token, the device signs in with its digest.
    const QList<ClientHarness::Entry> requests = app.requests();
    // EXPECT doesn't stop the function, so the early return keeps the indexing below in range. The
    // caller then gets empty lists and fails on its user count.
    EXPECT_GE(requests.size(), 3);
    if (requests.size() < 3)
        return run;
    EXPECT_EQ(requests[0].msgID, S::MSG_CHECK_AUTH);
    EXPECT_EQ(requests[1].body(),
        QJsonObject({ { "login", device }, { "password", CAuthManager::md5Hex(device) } }));
    EXPECT_EQ(requests[2].body().value("fullName").toString(), "Ada Lovelace");

    app.engine()->doApplicationExit();
    app.advance(1000);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(storedToken(app)).hasMatch())
        << storedToken(app).toStdString();
    run.requests = app.comparableRequests();
    run.screens = app.screensShown();
    {
        // The inner block destroys the query and the connection handle before removeDatabase,
        // since Qt wants no handle open on a connection that is being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "firstRunCheck");
        db.setDatabaseName(app.databasePath());
        if (db.open()) {
            // Rows listed in npc are computer players and are left out; the order by id keeps the
            // lists of two runs comparable.
            QSqlQuery q(
                "SELECT login, name, balance FROM users WHERE id NOT IN (SELECT uid FROM npc) ORDER BY id",
                db);
            while (q.next())
                run.users << QStringLiteral("%1 %2 %3")
                                 .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("firstRunCheck");
    app.stop();
    return run;
}

class LoginChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ClientHarness::packageBuilt())
            GTEST_SKIP() << "resources.bin is not built";
    }
};

TEST_F(LoginChainTest, FirstRunOfADeviceRegistersItAndBothModesAgree)
{
    const FirstRun one = firstRun(true);
    const FirstRun two = firstRun(false);
    EXPECT_EQ(one.requests, two.requests);
    EXPECT_EQ(one.screens, two.screens);
    EXPECT_EQ(one.users, two.users);
    // Two empty lists would also be equal, so the count is what proves that a user was registered.
    ASSERT_EQ(one.users.size(), 1);
    EXPECT_TRUE(one.users[0].startsWith(ClientHarness::DEVICE_ID + " Ada Lovelace "));
}

TEST_F(LoginChainTest, RestartAfterANormalExitChecksTheSavedTokenOnce)
{
    for (bool oneThread : { true, false }) {
        SCOPED_TRACE(oneThread ? "one-thread mode" : "two-worker mode");
        ClientHarness app;
        ASSERT_TRUE(app.start(oneThread));
        enter(app);
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_REGISTRATION));
        registerWithName(app, QStringLiteral("Grace Hopper"));
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
        app.engine()->doApplicationExit();
        app.advance(1000);
        app.stop();

        // The same harness is started a second time, after a full stop. The log is cleared next,
        // so the checks see this second start alone.
        ASSERT_TRUE(app.start(oneThread));
        app.clearLog();
        enter(app);
        ASSERT_TRUE(app.waitForScreen(N::GAME_SCREEN_MAIN_MENU));
        // One check answered with 400 is the whole exchange: no device sign-in and no
        // registration, unlike the 404, 408, 400 of a first run.
        EXPECT_EQ(app.requestIDs(), QList<int>({ S::MSG_CHECK_AUTH }));
        EXPECT_EQ(authReplies(app), QList<int>({ 400 }));
        EXPECT_EQ(app.auth()->user().name, "Grace Hopper");
    }
}

} // namespace
