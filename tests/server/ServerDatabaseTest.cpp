// Opening the database file: schema 4.2 on a fresh, an old and a foreign file, a file that
// is no database at all, the single reply of the first init, and the shared frame pieces.
#include "CClientMessage.h"
#include "CGameModel.h"
#include "CServerTransaction.h"
#include "support/CServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
const QStringList SCHEMA_TABLES = { "config", "users", "games", "gameplayers", "gamerating", "npc",
    "messages", "msgreaded", "usertools" };

// Prepares a database file before the server opens it, through a connection of its own.
void prepareFile(const QString &path, const QStringList &statements)
{
    {
        // The inner block destroys the query and the connection object before removeDatabase()
        // runs; Qt warns that a connection is still in use if copies of it remain. A failing
        // ASSERT leaves only this helper, and the calling test goes on.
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

// Makes intField callable from the field test at the end, which needs neither a server object nor
// a database.
class Probe : public CEngineServerModelLocal
{
public:
    using CEngineServerModelLocal::CEngineServerModelLocal;
    using CEngineServerModelLocal::intField;
};
} // namespace

// Fixture for tests that control what lies at dbPath() before the server opens it; a prepared file
// must therefore be written before start() or init().
class ServerDatabaseTest : public CServerFixture
{
protected:
    QString dbPath() const { return QDir(_storage.path()).filePath("dbKestrum.db"); }
    // Lists the schema objects of one type by name. The filter drops SQLite's internal entries,
    // such as sqlite_sequence for AUTOINCREMENT and the sqlite_autoindex_ entries behind UNIQUE
    // keys, so only explicitly created objects are compared.
    QStringList objects(const QString &type)
    {
        QStringList names;
        QSqlQuery q(CEngineServerModelLocal::db());
        q.prepare(
            "SELECT name FROM sqlite_master WHERE type = :type AND name NOT LIKE 'sqlite_%' ORDER BY name");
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
    // objects() returns names in sorted order, so the list, which is written in another order, is
    // sorted first.
    expected.sort();
    EXPECT_EQ(objects("table"), expected);
    EXPECT_EQ(objects("index"), QStringList({ "id", "msgreaded_mid_uid" }));
    EXPECT_EQ(scalar("SELECT value FROM config WHERE name = 'version_db'").toString(), "4.2");
    EXPECT_EQ(scalar("SELECT comment FROM config WHERE name = 'version'").toString(),
        "Current version of the application.");
    // WAL mode is stored in the file itself, while synchronous belongs to the connection and has
    // to be set at each opening.
    EXPECT_EQ(scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(scalar("PRAGMA synchronous").toInt(), 1) << "NORMAL";
    EXPECT_EQ(_quitCalls, 0);
    // Lets queued events run first, so that a second reply posted for later would be caught by the
    // check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(_engine.isEmpty()) << "the roster load's reply is the only reply of the first init";
}

// Every column as "name TYPE[ NOT NULL][ DEFAULT d][ PK]", then each unique key as
// "UNIQUE(a,b)", then "AUTOINCREMENT" when the table has it: what a peer's or an older
// build's file must match column for column.
static QString shapeOf(const QString &table)
{
    const QSqlDatabase db = CEngineServerModelLocal::db();
    QStringList parts;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
    while (q.next()) {
        QString column = q.value(1).toString() + ' ' + q.value(2).toString();
        if (q.value(3).toInt())
            column += " NOT NULL";
        // SQLite gives the default as SQL text, quotes included: a default of '0' appears as
        // DEFAULT '0', and an empty string as two quotes. Null means that no default was declared.
        if (!q.value(4).isNull())
            column += " DEFAULT " + q.value(4).toString();
        if (q.value(5).toInt())
            column += " PK";
        parts << column;
    }
    QStringList uniques;
    QSqlQuery indexes(db);
    EXPECT_TRUE(indexes.exec(QStringLiteral("PRAGMA index_list(%1)").arg(table)));
    while (indexes.next()) {
        // Column 2 is the unique flag; plain indexes are no part of the shape. An INTEGER PRIMARY
        // KEY has no index of its own and shows up only as PK above.
        if (!indexes.value(2).toInt())
            continue;
        QSqlQuery columns(db);
        EXPECT_TRUE(columns.exec(QStringLiteral("PRAGMA index_info('%1')").arg(indexes.value(1).toString())));
        QStringList names;
        // The columns arrive in key order, so UNIQUE(uid,gid) and UNIQUE(gid,uid) count as
        // different shapes.
        while (columns.next())
            names << columns.value(2).toString();
        uniques << "UNIQUE(" + names.join(',') + ')';
    }
    // Sorted so that the result does not depend on the order in which SQLite lists the indexes.
    uniques.sort();
    parts << uniques;
    QSqlQuery sql(db);
    sql.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :name");
    sql.bindValue(":name", table);
    // table_info does not report AUTOINCREMENT, so it is looked up in the stored CREATE statement.
    if (sql.exec() && sql.next() && sql.value(0).toString().contains("AUTOINCREMENT"))
        parts << "AUTOINCREMENT";
    return parts.join(", ");
}

TEST_F(ServerDatabaseTest, SchemaColumnsTypesDefaultsAndKeysAreExact)
{
    start();
    // Builds the 15 counter columns of gamerating, three sizes by five figures, from
    // games_2_started to games_4_scores. The nesting gives the column order, which the comparison
    // checks too.
    const QString stats = [] {
        QStringList columns;
        for (const char *size : { "2", "3", "4" }) {
            for (const char *figure : { "started", "finished", "wins", "loses", "scores" })
                columns << QString("games_%1_%2 INT NOT NULL DEFAULT '0'").arg(size, figure);
        }
        return columns.join(", ");
    }();
    const struct
    {
        const char *table;
        QString shape;
    } cases[] = {
        { "config",
            "name TEXT NOT NULL, value TEXT NOT NULL DEFAULT '', comment TEXT NOT NULL DEFAULT '', "
            "UNIQUE(name)" },
        { "users",
            "id INTEGER NOT NULL PK, login TEXT NOT NULL DEFAULT '', password TEXT NOT NULL DEFAULT '', "
            "name TEXT NOT NULL DEFAULT '', balance INT NOT NULL DEFAULT '0', avatar TEXT NOT NULL DEFAULT "
            "'', "
            "hid TEXT NOT NULL DEFAULT '', regtime DATETIME NOT NULL, last_visited DATETIME NOT NULL, "
            "UNIQUE(login), AUTOINCREMENT" },
        { "games",
            "id INTEGER NOT NULL PK, owner INTEGER NOT NULL DEFAULT '0', time_created DATETIME NOT NULL, "
            "time_updated DATETIME NOT NULL, game_lock INT NOT NULL DEFAULT '0', status INT NOT NULL DEFAULT "
            "'0', "
            "uid_collecting INTEGER NOT NULL DEFAULT '0', snapshot TEXT NOT NULL DEFAULT '', "
            "action_trigger INT NOT NULL DEFAULT '0', breakable INT NOT NULL DEFAULT '0', AUTOINCREMENT" },
        { "gameplayers",
            "uid INTEGER NOT NULL DEFAULT '0', gid INTEGER NOT NULL DEFAULT '0', "
            "status INT NOT NULL DEFAULT '0', time_invited DATETIME NOT NULL, "
            "time_updated DATETIME NOT NULL, UNIQUE(uid,gid)" },
        { "gamerating",
            "uid INTEGER NOT NULL, time_last_played DATETIME NOT NULL, " + stats
                + ", rating REAL NOT NULL DEFAULT '0', UNIQUE(uid)" },
        { "npc", "uid INTEGER NOT NULL, description TEXT NOT NULL DEFAULT '', UNIQUE(uid)" },
        { "messages",
            "id INTEGER NOT NULL PK, uid INTEGER NOT NULL DEFAULT '0', gid INTEGER NOT NULL DEFAULT '0', "
            "msg TEXT NOT NULL DEFAULT '', time_added DATETIME NOT NULL, AUTOINCREMENT" },
        { "msgreaded",
            "mid INTEGER NOT NULL DEFAULT '0', uid INTEGER NOT NULL DEFAULT '0', "
            "time_readed DATETIME NOT NULL, UNIQUE(mid,uid)" },
        { "usertools", "uid INTEGER NOT NULL, time_balance_added DATETIME NOT NULL, UNIQUE(uid)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(shapeOf(c.table), c.shape) << c.table;
    // Both config rows, written again at every opening.
    EXPECT_EQ(scalar("SELECT value || ' / ' || comment FROM config WHERE name = 'version'").toString(),
        "4.2.5.1010 / Current version of the application.");
    EXPECT_EQ(scalar("SELECT value || ' / ' || comment FROM config WHERE name = 'version_db'").toString(),
        "4.2 / Current version of the database.");
}

TEST_F(ServerDatabaseTest, OldVersionIsEmptiedAndForeignTablesStay)
{
    // Version 4.1 does not match 4.2, so the server's own tables are dropped and created anew: the
    // user "old" disappears and the absent usertools is added. A table whose name is not in the
    // schema keeps its rows.
    prepareFile(dbPath(),
        { "CREATE TABLE config (name TEXT UNIQUE NOT NULL, value TEXT, comment TEXT)",
            "INSERT INTO config VALUES ('version_db', '4.1', '')",
            "CREATE TABLE users (id INTEGER PRIMARY KEY, login TEXT)",
            "INSERT INTO users (login) VALUES ('old')", "CREATE TABLE holiday_photos (id INTEGER)",
            "INSERT INTO holiday_photos VALUES (1)" });
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users").toInt(), 0) << "nothing is migrated";
    EXPECT_EQ(scalar("SELECT value FROM config WHERE name = 'version_db'").toString(), "4.2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM holiday_photos").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'usertools'").toInt(), 1);
}

TEST_F(ServerDatabaseTest, ForeignDatabaseWithoutConfigGetsTheSchemaBesideItsOwnTables)
{
    // There is no config table and so no version to read, yet "games" collides with a schema name
    // while "notes" does not.
    prepareFile(dbPath(),
        { "CREATE TABLE games (title TEXT)", "INSERT INTO games VALUES ('chess')",
            "CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('keep me')" });
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT body FROM notes").toString(), "keep me");
    // Its own "games" had another shape: it was dropped and made afresh.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM games").toInt(), 0);
    // The old table had only a title column, so this insert works only on the new shape.
    exec("INSERT INTO games (owner, time_created, time_updated) VALUES (1, :now, :now)",
        { { ":now", sqlTime() } });
}

TEST_F(ServerDatabaseTest, MatchingVersionKeepsDataAcrossRestarts)
{
    start();
    registerUser("alice");
    // The open database is shared between models. Without this reset the new model's init would be
    // answered as a second init, and the file would not be opened again.
    CEngineServerModelLocal::resetShared();
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    EXPECT_EQ(start().errorID(), 400);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE login = 'alice'").toInt(), 1);
}

TEST_F(ServerDatabaseTest, FolderAndDatabaseFilesAreTheOwnersAlone)
{
    // On Unix, Qt reports the rights of the current user in addition to those of the owner, so
    // both sets of flags are needed for an exact comparison.
    const QFileDevice::Permissions file
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // A folder also needs the execute right, or its owner could not enter it.
    const QFileDevice::Permissions folder = file | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    // A fresh file, and one an earlier build left readable by everyone.
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "earlier file" : "fresh file");
        const QString dir = _storage.path() + (earlier ? "/earlier" : "/fresh");
        const QString path = dir + "/dbKestrum.db";
        // Only this round creates the folder and file beforehand, with wider rights that init must
        // take back. In the fresh round the folder does not exist yet, and init has to create it.
        if (earlier) {
            ASSERT_TRUE(QDir().mkpath(dir));
            prepareFile(path, { "PRAGMA journal_mode=WAL", "CREATE TABLE t (x)" });
            QFile::setPermissions(dir, folder | QFileDevice::ReadOther | QFileDevice::ExeOther);
            QFile::setPermissions(path, file | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        }
        // Drops the database of the round before, so that init really opens the new path.
        CEngineServerModelLocal::resetShared();
        _model = std::make_unique<CEngineServerModelLocal>(&_engine);
        _engine.clear();
        _model->init({ { "pathLocalStorage", dir } });
        ASSERT_TRUE(CEngineServerModelLocal::hasDatabase());
        registerUser(earlier ? "old" : "new"); // a write, so the -wal and -shm files exist
        EXPECT_EQ(QFile::permissions(dir), folder);
        // The empty suffix stands for the database file itself; the other two are the files SQLite
        // keeps beside it in WAL mode.
        for (const char *suffix : { "", "-wal", "-shm" }) {
            ASSERT_TRUE(QFile::exists(path + suffix)) << suffix;
            EXPECT_EQ(QFile::permissions(path + suffix), file) << suffix;
        }
    }
}

TEST_F(ServerDatabaseTest, FileThatIsNoDatabaseFailsInitAndEndsTheApplication)
{
    QFile junk(dbPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A SQLite file starts with a fixed header text, which a page full of "x" does not have, so
    // the file cannot be read as a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    _model->init({ { "pathLocalStorage", _storage.path() }, { "frameID", 3 } });
    ASSERT_EQ(_engine.count(), 1);
    const CReplyText reply = _engine.lastReply();
    EXPECT_EQ(_engine.last().msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(reply.errorID(), 401);
    EXPECT_EQ(reply.errorMessage(), "L_ENGINE_INIT_FAIL");
    // The fixture records the request to quit together with its delay, and the test can go on
    // after it.
    EXPECT_EQ(_quitCalls, 1);
    EXPECT_EQ(_quitDelay, 5000);
    EXPECT_FALSE(CEngineServerModelLocal::hasDatabase());
    // Operations without a database answer their own failure.
    const CMessage m = call(&CEngineServerModelLocal::doSignUp, { { "login", "a" }, { "password", "b" } });
    EXPECT_EQ(CReplyText::read(m.msg).errorID(), 405);
}

TEST_F(ServerDatabaseTest, SecondInitAnswersAtOnceAndKeepsThePath)
{
    start();
    CCapturingEngine lanEngine;
    CEngineServerModelLocal lan(&lanEngine);
    // The database is already open, so the other path is ignored and the reply comes at once. It
    // must still carry this request's own frameID, 9.
    const CMessage m = call(lan, lanEngine, &CEngineServerModelLocal::init,
        { { "pathLocalStorage", QString("/elsewhere") }, { "frameID", 9 } });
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
        // The connection already has a transaction, so the inner guard stays closed and reports
        // why. Its destruction, which comes before the outer one's, must not end the outer
        // transaction.
        CServerTransaction inner(CEngineServerModelLocal::db());
        EXPECT_FALSE(inner.isOpen());
        EXPECT_FALSE(inner.errorText().isEmpty());
        // Runs inside the outer transaction, which is not committed; leaving the block rolls the
        // row back, and the count below is 0.
        exec("INSERT INTO npc (uid, description) VALUES (99, 'x')");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc").toInt(), 0);
    CServerTransaction again(CEngineServerModelLocal::db());
    EXPECT_TRUE(again.isOpen()) << "the dropped guard released the connection";
}

TEST_F(ServerDatabaseTest, StatementsNameStatusesAndTheStatementBindsTheirNumbers)
{
    start();
    // The two kinds of "playing" differ; a kept statement taken again still has them.
    const QString sql = QStringLiteral("SELECT :GAME_PLAYING * 10 + :SEAT_PLAYING");
    // The second round takes the same statement again and shows that the values are bound on every
    // use, not just on the first.
    for (int use = 0; use < 2; ++use)
        EXPECT_EQ(scalar(sql).toInt(), CGameModel::STATUS_PLAYING * 10 + CGamePlayer::STATUS_PLAYING) << use;
    EXPECT_EQ(scalar("SELECT :GAME_GAMEBREAK || ',' || :SEAT_LEFT").toString(), "6,8");
}

TEST(ServerRequestFields, IntegerFieldIsAnIntegralNumberInInt32Range)
{
    // The upper bound is tested on both sides: 2147483647.0 is still an int, one more is not. NaN
    // has no integer value and must be refused before a conversion. The string "12" and true are
    // refused although QVariant could convert them.
    const struct
    {
        QVariant value;
        std::optional<int> expected;
    } cases[] = {
        { QVariant(7), 7 },
        { QVariant(qint64(-3)), -3 },
        { QVariant(12.0), 12 },
        { QVariant(2147483647.0), 2147483647 },
        { QVariant(2147483648.0), std::nullopt },
        { QVariant(qint64(1) << 40), std::nullopt },
        { QVariant(1.5), std::nullopt },
        { QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt },
        { QVariant(QString("12")), std::nullopt },
        { QVariant(true), std::nullopt },
        { QVariant(), std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Probe::intField({ { "n", c.value } }, "n"), c.expected) << c.value.toString().toStdString();
    // An absent key gives the same answer as an invalid value, so callers cannot tell the two
    // apart.
    EXPECT_EQ(Probe::intField({}, "n"), std::nullopt);
}
