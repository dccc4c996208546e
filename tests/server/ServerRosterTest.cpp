// The opponent roster: npc.xml read once, accounts made on first sight, roster order.
#include "CClientMessage.h"
#include "CGameTools.h"
#include "support/CServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
// One arg(i) call fills all three %1 markers of an entry, so name, picture and description share a
// number: rosterOf(3) yields Bot 0, Bot 1 and Bot 2. The spaces around the name matter, since the
// ordering test compares with names that have none.
QString rosterOf(int count, int first = 0)
{
    QString xml = "<players>\n";
    for (int i = first; i < first + count; ++i)
        xml += QString("  <player><name> en|Bot %1 </name><image>avatars/b%1.png</image>"
                       "<description><![CDATA[en|Bot number %1]]></description></player>\n")
                   .arg(i);
    return xml + "</players>\n";
}

// The using declarations republish two base methods as public, so a test can call them without
// sending a request. A Probe is a further model beside _model and works on the same shared roster.
class Probe : public CEngineServerModelLocal
{
public:
    using CEngineServerModelLocal::CEngineServerModelLocal;
    using CEngineServerModelLocal::getUserDescription;
    using CEngineServerModelLocal::updateBalanceNPC;
};
} // namespace

class ServerRosterTest : public CServerFixture
{
protected:
    // Reads the static list, so it needs no model and reports what every model in the process
    // shares.
    QStringList rosterNames()
    {
        QStringList names;
        for (const CGameUserEntity &u : CEngineServerModelLocal::npcList())
            names << u.name;
        return names;
    }
    // Stands for a new server process over the same storage. The shared state is reset first, then
    // the new model replaces the old one, which is destroyed only after its successor is
    // constructed. Database rows survive, but a test must call start() again to have the roster
    // read.
    void restart()
    {
        CEngineServerModelLocal::resetShared();
        _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    }
};

TEST_F(ServerRosterTest, TwelveOpponentsAreOrderedByTheirStoredText)
{
    const CReplyText reply = start(rosterOf(12));
    ASSERT_EQ(reply.errorID(), 400);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc").toInt(), 12);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE balance = 10000").toInt(), 12);
    // Text order, not number order: "en|Bot 10" comes before "en|Bot 2" because '1' sorts before
    // '2'.
    const QList<int> order = { 0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9 };
    QStringList names, avatars;
    for (const int i : order) {
        names << QString("en|Bot %1").arg(i);
        avatars << QString("avatars/b%1.png").arg(i);
    }
    EXPECT_EQ(rosterNames(), names) << "fields are trimmed";
    // The reply carries only the pictures, joined by "|+|" in the same order as npcList(), so
    // position alone ties a picture to its opponent.
    EXPECT_EQ(reply.result().toString(), avatars.join("|+|"));
    EXPECT_EQ(CEngineServerModelLocal::npcList().first().description, "en|Bot number 0");
    EXPECT_EQ(CEngineServerModelLocal::npcList().first().balance, 10000);

    // A second start creates nothing and gives the same order.
    restart();
    EXPECT_EQ(start().result().toString(), avatars.join("|+|"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc").toInt(), 12);
}

TEST_F(ServerRosterTest, ServerGoneBeforeItsRosterReadLeavesTheReadToTheNextInit)
{
    writeRoster(rosterOf(3));
    // init is called directly because the test needs the moment after the database is open and
    // before the event loop runs the deferred roster read.
    _model->init({ { "pathLocalStorage", _storage.path() }, { "frameID", 1 } });
    ASSERT_TRUE(CEngineServerModelLocal::hasDatabase());
    // While the read is on its way, a second init answers at once and leaves it be.
    CCapturingEngine lanEngine;
    CEngineServerModelLocal lan(&lanEngine);
    const CMessage early
        = call(lan, lanEngine, &CEngineServerModelLocal::init, { { "pathLocalStorage", _storage.path() } });
    EXPECT_TRUE(CReplyText::read(early.msg).result().isNull());
    _model.reset(); // before the deferred read runs
    QCoreApplication::processEvents();
    // The queued read had its chance in processEvents() and did nothing, because the model that
    // queued it was gone.
    EXPECT_TRUE(CEngineServerModelLocal::npcList().isEmpty());

    // There is no resetShared() here: the database stays open from the first init, and the next
    // init must still notice that the roster is unread.
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
    const CReplyText reply = start();
    ASSERT_EQ(reply.errorID(), 400);
    EXPECT_EQ(rosterNames(), QStringList({ "en|Bot 0", "en|Bot 1", "en|Bot 2" }));
    EXPECT_EQ(reply.result().toString(), "avatars/b0.png|+|avatars/b1.png|+|avatars/b2.png");
    // Once read, a further init answers at once with no list.
    const CMessage again
        = call(lan, lanEngine, &CEngineServerModelLocal::init, { { "pathLocalStorage", _storage.path() } });
    EXPECT_TRUE(CReplyText::read(again.msg).result().isNull());
    // Still 3, not 6: the further init neither reads the file again nor appends to the list.
    EXPECT_EQ(CEngineServerModelLocal::npcList().size(), 3);
}

TEST_F(ServerRosterTest, OpponentsNeverMatchASessionOrASignIn)
{
    start(rosterOf(1));
    const int uid = CEngineServerModelLocal::npcList().first().id;
    // An opponent's hid and password hold the same text, and even presenting exactly that text as
    // a session is answered with 404.
    const QString token = scalar("SELECT hid FROM users WHERE id = :id", { { ":id", uid } }).toString();
    EXPECT_EQ(token, scalar("SELECT password FROM users WHERE id = :id", { { ":id", uid } }).toString());
    EXPECT_EQ(
        CReplyText::read(call(&CEngineServerModelLocal::doCheckAuth, { { "hid", token } }).msg).errorID(),
        404);
    EXPECT_TRUE(CEngineServerModelLocal::isNPC(uid));
    // With one opponent in the roster, uid + 100 belongs to none, and the lookup answers -1 rather
    // than a usable index.
    EXPECT_EQ(CEngineServerModelLocal::getNPCIndexByID(uid + 100), -1);
}

TEST_F(ServerRosterTest, MissingFileAnswersNullAndLeavesTheRosterEmpty)
{
    const CReplyText reply = start();
    EXPECT_EQ(reply.errorID(), 400);
    // Null says that no roster was read. A roster that was read but holds nobody answers an empty
    // string instead, as EmptyRosterAnswersTheEmptyText checks.
    EXPECT_TRUE(reply.result().isNull());
    EXPECT_TRUE(CEngineServerModelLocal::npcList().isEmpty());
}

TEST_F(ServerRosterTest, BrokenFileKeepsTheOpponentsOfEarlierStarts)
{
    start(rosterOf(2));
    restart();
    // The first text leaves its player element unclosed. The other two hold a complete player and
    // fail only after the root element has closed, so an account made while reading would already
    // exist when the error shows. Accounts may therefore be made only once the whole file has
    // parsed.
    for (const QString &broken : { QString("<players><player><name>en|New</name></players>"),
             QString("<players><player><name>en|New</name></player></players><junk>"),
             QString("<players><player><name>en|New</name></player></players></players>") }) {
        const CReplyText reply = start(broken);
        EXPECT_EQ(reply.errorID(), 400);
        EXPECT_EQ(rosterNames(), QStringList({ "en|Bot 0", "en|Bot 1" })) << broken.toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM users WHERE login = 'en|New'").toInt(), 0);
        // The roster is read once per shared state, so without this the next broken text would not
        // be looked at.
        restart();
    }
}

TEST_F(ServerRosterTest, DuplicateNamesAndTakenLoginsGetNoAccount)
{
    // This first start has no roster file. It opens the database so that a person can take the
    // login before any opponent claims it.
    start();
    registerUser("en|Bot 1");
    restart();
    const QString xml
        = "<players><player><name>en|Bot 0</name></player><player><name>en|Bot 0</name></player>"
          "<player><name>en|Bot 1</name></player><player><name>en|Bot 3</name></player></players>";
    const CReplyText reply = start(xml);
    EXPECT_EQ(reply.errorID(), 400);
    // Of the four entries the second "Bot 0" is a repeat and "Bot 1" is a person's login, which
    // leaves two.
    EXPECT_EQ(rosterNames(), QStringList({ "en|Bot 0", "en|Bot 3" }));
    EXPECT_EQ(reply.result().toString(), "|+|") << "two opponents without pictures";
}

TEST_F(ServerRosterTest, EmptyRosterAnswersTheEmptyText)
{
    const CReplyText reply = start("<players/>");
    EXPECT_EQ(reply.errorID(), 400);
    EXPECT_TRUE(reply.result().isString());
    EXPECT_EQ(reply.result().toString(), "");
}

TEST_F(ServerRosterTest, ShippedRosterHasEightLocalisedOpponents)
{
    QFile shipped(QDir(KESTRUM_SOURCE_DIR).filePath("assets/npc.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const CReplyText reply = start(QString::fromUtf8(shipped.readAll()));
    const QList<CGameUserEntity> &npc = CEngineServerModelLocal::npcList();
    ASSERT_EQ(npc.size(), 8);
    QStringList avatars;
    QSet<QString> names;
    for (int i = 0; i < 8; ++i) {
        // Two digits padded with zero: npc01.png to npc08.png. The roster is ordered by name text,
        // so renaming a shipped opponent can break this match between order and picture number.
        avatars << QString("avatars/npc%1.png").arg(i + 1, 2, 10, QChar('0'));
        const CGameUserEntity &u = npc[i];
        EXPECT_TRUE(u.name.startsWith("ru|") && u.name.contains("||en|")) << u.name.toStdString();
        EXPECT_TRUE(u.description.startsWith("ru|") && u.description.contains("||en|"));
        EXPECT_FALSE(u.name.contains('\n') || u.description.contains('\n'));
        names.insert(u.name);
    }
    EXPECT_EQ(names.size(), 8);
    EXPECT_EQ(reply.result().toString(), avatars.join("|+|"));
}

TEST_F(ServerRosterTest, DescriptionComesFromTheRosterOrFromTheFigures)
{
    start(rosterOf(1));
    const Account person = registerUser("p");
    const int npc = CEngineServerModelLocal::npcList().first().id;
    Probe probe(&_engine);
    EXPECT_EQ(probe.getUserDescription(npc), "en|Bot number 0");
    const QString figures = "{L_STARTED_GAMES} 0{BR}{L_FINISHED_GAMES} 0{BR}{L_WINS_GAMES} 0{BR}"
                            "{L_LOSES_GAMES} 0{BR}{L_PLAYER_SCORES} 0";
    // Passing false asks for the figures even though the roster has a description. A person has
    // none, so the default call below gives the same figures, all 0 before the first game.
    EXPECT_EQ(probe.getUserDescription(npc, false), figures);
    EXPECT_EQ(probe.getUserDescription(person.id), figures);
}

TEST_F(ServerRosterTest, OpponentsAreToppedUpLikePeople)
{
    start(rosterOf(2));
    const QList<CGameUserEntity> npc = CEngineServerModelLocal::npcList();
    // The first finished a game 3 h 1 s ago after a top-up 4 h ago; the second did not play since.
    exec("UPDATE usertools SET time_balance_added = :t WHERE uid = :u",
        { { ":t", sqlTime(-14395) }, { ":u", npc[0].id } });
    exec("UPDATE gamerating SET time_last_played = :t WHERE uid = :u",
        { { ":t", sqlTime(-10796) }, { ":u", npc[0].id } });
    exec("UPDATE usertools SET time_balance_added = :t WHERE uid = :u",
        { { ":t", sqlTime(-14395) }, { ":u", npc[1].id } });
    exec("UPDATE gamerating SET time_last_played = :t WHERE uid = :u",
        { { ":t", sqlTime(-19995) }, { ":u", npc[1].id } });
    // Completes the ages set above: 14395 + 5 = 14400 s is 4 h, and 10796 + 5 = 10801 s is 3 h 1
    // s. The second opponent last played 20000 s ago, before its top-up. The step also separates
    // now from the creation time, so the last check can tell whether a visit was stamped.
    advance(5);
    Probe probe(&_engine);
    probe.updateBalanceNPC();
    EXPECT_EQ(balance(npc[0].id), 10100);
    EXPECT_EQ(balance(npc[1].id), 10000);
    EXPECT_EQ(CEngineServerModelLocal::npcList()[0].balance, 10000)
        << "the roster keeps the balance it loaded";
    EXPECT_EQ(scalar("SELECT last_visited FROM users WHERE id = :u", { { ":u", npc[0].id } }).toString(),
        sqlTime(-5))
        << "creation time: the roster top-up stamps no visit";
}
