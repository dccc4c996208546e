#pragma once

#include "CCapturingEngine.h"
#include "CEngineServerModelLocal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A local game server over a real database file in a temporary storage directory, with a
// clock the test moves, a cheap password cost and a quit hook that only counts.
// SetUp does not open the database: call start() (or init by hand for the open tests).
class CServerFixture : public ::testing::Test
{
public:
    struct Account
    {
        int id = 0;
        QString hid;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // init with the storage directory; waits for the MSG_ENGINE_INITED reply and returns it.
    CReplyText start(const QString &npcXml = QString());
    // Writes npc.xml into the application directory (empty text: no file).
    void writeRoster(const QString &xml);
    // Waits (bounded, by spinning the event loop) until the engine holds a message.
    bool waitForMessage(CCapturingEngine &engine);

    // Registers an account through doRegistry and returns its id and token.
    Account registerUser(const QString &login, const QString &password = QStringLiteral("secret"),
        const QString &fullName = QString());
    // Runs an operation and returns its one reply (fails the test when not exactly one).
    CMessage call(void (CEngineServerModelLocal::*op)(const QVariantMap &), const QVariantMap &data);
    CMessage call(CEngineServerModelLocal &model, CCapturingEngine &engine,
        void (CEngineServerModelLocal::*op)(const QVariantMap &), const QVariantMap &data);

    // A direct statement on the shared connection (setup and checks only).
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});
    void exec(const QString &sql, const QVariantMap &binds = {});
    // The coins the users row of uid holds.
    int balance(int uid)
    {
        return scalar("SELECT balance FROM users WHERE id = :id", { { ":id", uid } }).toInt();
    }

    void advance(qint64 seconds) { _now = _now.addSecs(seconds); }
    QString sqlTime(qint64 offsetSeconds = 0) const
    {
        return CEngineServerModelLocal::sqlTime(_now.addSecs(offsetSeconds));
    }

    QTemporaryDir _storage;
    QTemporaryDir _appDir;
    QDateTime _now;
    int _quitCalls = 0;
    int _quitDelay = 0;
    CCapturingEngine _engine;
    std::unique_ptr<CEngineServerModelLocal> _model;
};

// The auth object of a login reply, parsed.
QJsonObject loginOf(const CReplyText &reply);
