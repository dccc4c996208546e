// Opening the database file: schema 4.2 on a fresh, an old and a foreign file, a file that
// is no database at all, the single reply of the first init, and the shared frame pieces.
#include "CClientMessage.h"
#include "CServerTransaction.h"
#include "support/CServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
const QStringList SCHEMA_TABLES = {"config", "users", "games", "gameplayers", "gamerating",
                                   "npc", "messages", "msgreaded", "usertools"};

// Prepares a database file before the server opens it, through a connection of its own.
void prepareFile(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("prepare");
}

class Probe : public CEngineServerModelLocal
{
public:
    using CEngineServerModelLocal::CEngineServerModelLocal;
    using CEngineServerModelLocal::intField;
};
} // namespace

class ServerDatabaseTest : public CServerFixture
{
protected:
    QString dbPath() const { return QDir(_storage.path()).filePath("dbKestrum.db"); }
    QStringList objects(const QString &type)
    {
        QStringList names;
        QSqlQuery q(CEngineServerModelLocal::db());
        q.prepare("SELECT name FROM sqlite_master WHERE type = :type AND name NOT LIKE 'sqlite_%' ORDER BY name");
        q.bindValue(":type", type);
        EXPECT_TRUE(q.exec());
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
};

TEST_F(ServerDatabaseTest, FreshFileGetsTheWholeSchemaInWalMode)
{
    const CReplyText reply = start();
    EXPECT_EQ(reply.errorID(), 400);
    EXPECT_TRUE(reply.result().isNull()) << "no roster file: null result";
    EXPECT_TRUE(QFile::exists(dbPath()));
    QStringList expected = SCHEMA_TABLES;
    expected.sort();
    EXPECT_EQ(objects("table"), expected);
    EXPECT_EQ(objects("index"), QStringList({"id", "msgreaded_mid_uid"}));
    EXPECT_EQ(scalar("SELECT value FROM config WHERE name = 'version_db'").toString(), "4.2");
    EXPECT_EQ(scalar("SELECT comment FROM config WHERE name = 'version'").toString(),
              "Current version of the application.");
    EXPECT_EQ(scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(scalar("PRAGMA synchronous").toInt(), 1) << "NORMAL";
    EXPECT_EQ(_quitCalls, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(_engine.isEmpty()) << "the roster load's reply is the only reply of the first init";
}

TEST_F(ServerDatabaseTest, OldVersionIsEmptiedAndForeignTablesStay)
{
    prepareFile(dbPath(), {"CREATE TABLE config (name TEXT UNIQUE NOT NULL, value TEXT, comment TEXT)",
                           "INSERT INTO config VALUES ('version_db', '4.1', '')",
                           "CREATE TABLE users (id INTEGER PRIMARY KEY, login TEXT)",
                           "INSERT INTO users (login) VALUES ('old')",
                           "CREATE TABLE holiday_photos (id INTEGER)", "INSERT INTO holiday_photos VALUES (1)"});
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users").toInt(), 0) << "nothing is migrated";
    EXPECT_EQ(scalar("SELECT value FROM config WHERE name = 'version_db'").toString(), "4.2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM holiday_photos").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'usertools'").toInt(), 1);
}

TEST_F(ServerDatabaseTest, ForeignDatabaseWithoutConfigGetsTheSchemaBesideItsOwnTables)
{
    prepareFile(dbPath(), {"CREATE TABLE games (title TEXT)", "INSERT INTO games VALUES ('chess')",
                           "CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('keep me')"});
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT body FROM notes").toString(), "keep me");
    // Its own "games" had another shape: it was dropped and made afresh.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 0);
    exec("INSERT INTO games (owner, time_created, time_updated) VALUES (1, :now, :now)", {{":now", sqlTime()}});
}

TEST_F(ServerDatabaseTest, MatchingVersionKeepsDataAcrossRestarts)
{
    start();
    registerUser("alice");
    CEngineServerModelLocal::resetShared();
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE login = 'alice'").toInt(), 1);
}

TEST_F(ServerDatabaseTest, FileThatIsNoDatabaseFailsInitAndEndsTheApplication)
{
    QFile junk(dbPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    _model->init({{"pathLocalStorage", _storage.path()}, {"frameID", 3}});
    ASSERT_EQ(_engine.count(), 1);
    const CReplyText reply = _engine.lastReply();
    EXPECT_EQ(_engine.last().msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(reply.errorID(), 401);
    EXPECT_EQ(reply.errorMessage(), "L_ENGINE_INIT_FAIL");
    EXPECT_EQ(_quitCalls, 1);
    EXPECT_EQ(_quitDelay, 5000);
    EXPECT_FALSE(CEngineServerModelLocal::hasDatabase());
    // Operations without a database answer their own failure.
    const CMessage m = call(&CEngineServerModelLocal::doSignUp, {{"login", "a"}, {"password", "b"}});
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 405);
}

TEST_F(ServerDatabaseTest, SecondInitAnswersAtOnceAndKeepsThePath)
{
    start();
    CCapturingEngine lanEngine;
    CEngineServerModelLocal lan(&lanEngine);
    const CMessage m = call(lan, lanEngine, &CEngineServerModelLocal::init,
                            {{"pathLocalStorage", QString("/elsewhere")}, {"frameID", 9}});
    EXPECT_EQ(m.msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(m.frameID, 9);
    EXPECT_TRUE(CReplyText::read(m.msg).result().isNull());
    EXPECT_EQ(CEngineServerModelLocal::pathLocalStorage(), _storage.path());
}

TEST_F(ServerDatabaseTest, TransactionGuardRefusesToNestAndRollsBackWhenDropped)
{
    start();
    {
        CServerTransaction outer(CEngineServerModelLocal::db());
        ASSERT_TRUE(outer.isOpen());
        CServerTransaction inner(CEngineServerModelLocal::db());
        EXPECT_FALSE(inner.isOpen());
        EXPECT_FALSE(inner.errorText().isEmpty());
        exec("INSERT INTO npc (uid, description) VALUES (99, 'x')");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc").toInt(), 0);
    CServerTransaction again(CEngineServerModelLocal::db());
    EXPECT_TRUE(again.isOpen()) << "the dropped guard released the connection";
}

TEST(ServerRequestFields, IntegerFieldIsAnIntegralNumberInInt32Range)
{
    const struct
    {
        QVariant value;
        std::optional<int> expected;
    } cases[] = {
        {QVariant(7), 7},
        {QVariant(qint64(-3)), -3},
        {QVariant(12.0), 12},
        {QVariant(2147483647.0), 2147483647},
        {QVariant(2147483648.0), std::nullopt},
        {QVariant(qint64(1) << 40), std::nullopt},
        {QVariant(1.5), std::nullopt},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {QVariant(QString("12")), std::nullopt},
        {QVariant(true), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Probe::intField({{"n", c.value}}, "n"), c.expected) << c.value.toString().toStdString();
    EXPECT_EQ(Probe::intField({}, "n"), std::nullopt);
}
