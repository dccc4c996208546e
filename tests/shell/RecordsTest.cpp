/*
 * Checks how user, player, login, chat and statistics records become text and are restored from
 * it, and how lists of them are joined and split. The fixture fixes the time zone and the
 * language, because the user's last game time is written in local time and the displayed name
 * follows the language. The round trips serialize a record, restore the text into a fresh object
 * and compare the second text with the first. Names and messages contain list separators on
 * purpose: each record must escape its bars, or a joined list would split in the wrong places.
 */
#include "CAuthModel.h"
#include "CChatMessageEntity.h"
#include "CDateUtils.h"
#include "CGamePlayer.h"
#include "CGameTools.h"
#include "CGameUserEntity.h"
#include "CStringUtils.h"
#include "LANG.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using C = CPlayingCard;

// Holds values that are hard to carry as text: bars, quotes, a backslash, a tab, Cyrillic letters,
// a negative score and a fraction. Tests compare against the text of a second call, so the values
// have to be constant.
CGameUserEntity sampleUser()
{
    CGameUserEntity u;
    u.id = 17;
    u.name = QStringLiteral("ru|Иван \"|+|\"||en|Ivan |*| the \\ second");
    u.type = 1;
    u.avatar = QStringLiteral("http://host/a.png");
    u.description = QStringLiteral("{L_STARTED_GAMES} 5{BR}line\ttwo");
    u.balance = 120;
    // 10:00:01 UTC is 13:00:01 in the fixture's Moscow zone, which is the time the user text has
    // to show.
    u.lastGameTime = QDateTime(QDate(2026, 12, 27), QTime(10, 0, 1), QTimeZone::utc());
    u.rating = 3.3;
    // Relies on a new user starting with three statistics entries.
    u.stats[0].gamesStarted = 3;
    u.stats[1].gamesWins = 2;
    u.stats[2].gamesScores = -7;
    return u;
}

// The hand as card texts with the flags that are set: "3C:e" enabled, ":s" selected, ":h" hidden.
QString handText(const CGamePlayer &p)
{
    QStringList out;
    for (const CGamePlayingCardPtr &c : p.cards()) {
        // The qualified call takes the text of the base class, so the flags come only from the
        // lines below, in the order selected, enabled, hidden.
        QString t = c->CPlayingCard::serialize();
        if (c->selected())
            t += ":s";
        if (c->enabled())
            t += ":e";
        if (c->hide())
            t += ":h";
        out << t;
    }
    return out.join(' ');
}

// Restores each text into a plain card, which putCard turns into a hand card, so the hand keeps
// the order of the list and starts with no flags set.
CGamePlayer playerWithHand(const QStringList &cards)
{
    CGamePlayer p;
    for (const QString &t : cards) {
        CPlayingCard c;
        c.restore(t);
        p.putCard(c);
    }
    return p;
}

class Records : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TZ", "Europe/Moscow");
        // Makes the C library take up the new TZ; changing the variable alone may leave the
        // earlier zone in use.
        tzset();
        LANG::clear();
        LANG::setLangID("en");
        LANG::storeBuiltInTexts();
    }
    void TearDown() override
    {
        // Sets UTC rather than the value found before, so tests that run later in this process see
        // UTC.
        qputenv("TZ", "UTC");
        tzset();
    }
};

} // namespace

TEST_F(Records, UserTextKeysInOrderAndRoundTrip)
{
    const CGameUserEntity u = sampleUser();
    const QString text = u.serialize();
    EXPECT_FALSE(text.contains('|')) << text.toStdString();
    EXPECT_TRUE(
        text.startsWith(R"({"id":17,"name":"ru\u007cИван \"\u007c+\u007c\"\u007c\u007cen\u007cIvan )"))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(R"(,"balance":120,"lastGameTime":"Sun Dec 27 13:00:01 GMT+0300 2026","rating":3.)"))
        << text.toStdString();
    // The statistics are a text inside the text, which is why their quotes are escaped once more.
    EXPECT_TRUE(text.contains(R"(,"stats":"{\"gamesStarted\":3,)")) << text.toStdString();

    CGameUserEntity back;
    back.restore(text);
    EXPECT_EQ(back.serialize(), text);
    EXPECT_EQ(back.name, u.name);
    EXPECT_EQ(back.lastGameTime, u.lastGameTime);
    // Exact comparison is right here: the number is written with enough digits to read back as the
    // same double.
    EXPECT_EQ(back.rating, 3.3);
    ASSERT_EQ(back.stats.size(), 3);
    EXPECT_EQ(back.stats[2].gamesScores, -7);
}

TEST_F(Records, TolerantRestoreOfUsers)
{
    CGameUserEntity u = sampleUser();
    const QString before = u.serialize();
    // Text that is not JSON leaves the record as it was, whereas the valid object below also
    // resets the fields it does not name.
    u.restore("{not json");
    EXPECT_EQ(u.serialize(), before);

    // Missing keys read as empty values; a missing stats text leaves no statistics.
    u.restore(R"({"id":5,"name":"Bob"})");
    EXPECT_EQ(u.id, 5);
    EXPECT_EQ(u.name, "Bob");
    EXPECT_EQ(u.balance, 0);
    EXPECT_EQ(u.rating, 0.0);
    EXPECT_TRUE(u.stats.isEmpty());
    EXPECT_FALSE(u.lastGameTime.isValid());
    // With the list empty rather than holding three zero entries, the sum has to cope with having
    // nothing to add.
    EXPECT_EQ(u.started(), 0);
}

TEST_F(Records, DerivedNamesAndSums)
{
    CGameUserEntity u;
    u.rating = 3.3;
    // Both expected scores fit five times the rating, rounded: 3.3 gives 16.5 and so 17, and 1.0
    // gives 5 in the description below.
    EXPECT_EQ(u.scores(), 17);
    u.stats[0].gamesStarted = 2;
    u.stats[1].gamesStarted = 3;
    u.stats[0].gamesFinished = 4;
    u.stats[2].gamesWins = 2;
    u.stats[1].gamesLoses = 2;
    u.rating = 1.0;
    u.makeDescription();
    // Each figure is summed over the three entries, for example 2 + 3 = 5 games started. The
    // labels stay as placeholders, so the language is chosen only when the description is
    // translated.
    EXPECT_EQ(u.description,
        "{L_STARTED_GAMES} 5{BR}{L_FINISHED_GAMES} 4{BR}{L_WINS_GAMES} 2{BR}"
        "{L_LOSES_GAMES} 2{BR}{L_PLAYER_SCORES} 5");
    EXPECT_EQ(CGameUserEntity::translateDescription(u.description, "\n"),
        "Started games: 5\n" + LANG::getString("L_FINISHED_GAMES") + " 4\n" + LANG::getString("L_WINS_GAMES")
            + " 2\n" + LANG::getString("L_LOSES_GAMES") + " 2\nScores: 5");
    // Only the first occurrence of a placeholder is replaced; every {BR} is.
    EXPECT_EQ(CGameUserEntity::translateDescription("{L_PLAYER_SCORES}{L_PLAYER_SCORES}{BR}{BR}"),
        "Scores:{L_PLAYER_SCORES}<br /><br />");

    struct Case
    {
        QString name, canonical;
    };
    // A name may hold parts of the form language|name joined by "||". With English set, the "en"
    // part wins; if it is present but empty the anonymous name is used, not the Russian one. A
    // name with only a "de" part still gives that part, and a name without bars is taken whole.
    const Case cases[] = {
        { "ru|Иван||en|Ivan", "Ivan" },
        { "", "* A n o n y m o u s *" },
        { "ru|Иван||en|", "* A n o n y m o u s *" },
        { "||en|Ivan", "Ivan" },
        { "de|Hans", "Hans" },
        { "Plain", "Plain" },
    };
    for (const Case &c : cases) {
        u.name = c.name;
        EXPECT_EQ(u.canonicalName(), c.canonical) << c.name.toStdString();
    }
    u.name = "ru|Иван||en|Ivan";
    EXPECT_EQ(u.canonicalName("ru"), "Иван");
    u.name = "||en|Ivan"; // no part for the language, empty first part
    // "fr" has no part, so the first part is tried; it is empty, which again gives the anonymous
    // name.
    EXPECT_EQ(u.canonicalName("fr"), "* A n o n y m o u s *");

    // The interface is English on every system language but Russian, and so is a name
    // that exists in both: a German or C-locale system must not show it in Russian.
    const QString before = LANG::langID();
    u.name = "ru|Иван||en|Ivan";
    for (const char *system : { "de", "c", "en" }) {
        LANG::setLangID(QString::fromLatin1(system));
        EXPECT_EQ(u.canonicalName(), "Ivan") << system;
    }
    LANG::setLangID("ru");
    EXPECT_EQ(u.canonicalName(), "Иван");
    LANG::setLangID(before);
}

TEST_F(Records, PlayerTextRoundTripKeepsHandAndIgnoresTag)
{
    CGamePlayer p = playerWithHand({ "06", "3C", "2A" });
    // Assigns through the base class, so only the user part changes and the hand dealt above
    // stays.
    static_cast<CGameUserEntity &>(p) = sampleUser();
    p.setAction(CGamePlayer::ACTION_TAKE_2_CARDS);
    p.setStatus(CGamePlayer::STATUS_PLAYING);
    p.setScore(87);
    p.setPrevScore(-20);
    p.setCardEnabled(1, true);
    p.hideCard(2, true);
    // The tag is not part of the text, so the restored player has to come back without one.
    p.tag = 99;
    const QString text = p.serialize();
    EXPECT_FALSE(text.contains('|'));
    // The user record is nested as a string, with its own quotes escaped.
    EXPECT_TRUE(text.startsWith(R"({"entity":"{\"id\":17,)"));
    EXPECT_TRUE(text.contains(R"(,"action":7,"status":4,"score":87,"prevScore":-20,"cards":")"));

    CGamePlayer back;
    back.restore(text);
    EXPECT_EQ(back.serialize(), text);
    EXPECT_EQ(handText(back), "06 3C:e 2A:h");
    EXPECT_FALSE(back.tag.isValid());
    EXPECT_EQ(back.name, p.name);

    // The user part alone, through its text; changing it leaves the player alone.
    CGameUserEntity user = back.entity();
    EXPECT_EQ(user.serialize(), sampleUser().serialize());
    user.name = "other";
    EXPECT_EQ(back.name, p.name);

    // A text without cards keeps the hand; the action goes in without a range test.
    back.restore(R"({"entity":"","action":9,"status":1})");
    EXPECT_EQ(back.action(), 9);
    EXPECT_EQ(handText(back), "06 3C:e 2A:h");
    // An empty entity text leaves the user part as it was.
    EXPECT_EQ(back.name, p.name);
    // An empty cards text empties the hand, unlike a missing cards key, which keeps it.
    back.restore(R"({"cards":""})");
    EXPECT_EQ(back.countCards(), 0);
}

TEST_F(Records, PlayerHandOperations)
{
    CGamePlayer p = playerWithHand({ "2A", "06", "3C", "16", "0A" });
    EXPECT_EQ(p.countCards(), 5);

    // Card identity: a hand card goes in itself, a plain card as a fresh one.
    auto own = std::make_shared<CGamePlayingCard>(C::RANK_K, C::SUIT_SPADE, false, true);
    p.putCard(own);
    EXPECT_EQ(p.peekCard(5), own);
    // The change made through own shows in the hand, so the player holds this very object and not
    // a copy.
    own->setHide(true);
    EXPECT_TRUE(p.peekCard(5)->hide());
    CPlayingCardPtr asBase = std::make_shared<CGamePlayingCard>(C::RANK_7, C::SUIT_CLUB, false, true);
    p.putCard(asBase);
    // A hand card passed through a base pointer is still recognised as one and goes in itself.
    EXPECT_EQ(p.peekCard(6).get(), asBase.get());
    p.putCard(CPlayingCard::makeInstanceFromHash(29));
    EXPECT_EQ(handText(p), "2A 06 3C 16 0A 0D:e:h 17:e 1E");
    p.putCard(CPlayingCardPtr());
    // Five dealt and three added make eight; the null pointer adds nothing.
    EXPECT_EQ(p.countCards(), 8);
    EXPECT_EQ(p.countEnabledCards(), 2);

    // Cards are matched by rank and suit, not by object: a new queen of hearts finds the text 3C
    // at index 2.
    EXPECT_EQ(p.indexCardOf(CPlayingCard(C::RANK_Q, C::SUIT_HEART)), 2);
    EXPECT_FALSE(p.isCardPresent(CPlayingCard(C::RANK_9, C::SUIT_HEART)));
    EXPECT_EQ(p.peekCard(8), nullptr);
    EXPECT_EQ(p.peekCard(-1), nullptr);

    // Removing a card that is not held, or a null pointer, leaves the hand alone.
    p.removeCard(CPlayingCard(C::RANK_9, C::SUIT_HEART));
    p.removeCard(CPlayingCardPtr());
    p.removeCard(CPlayingCard()); // no hash-0 card held
    EXPECT_EQ(p.countCards(), 8);
    // A newly made card with the same hash removes the one that was put in.
    p.removeCard(CPlayingCard::makeInstanceFromHash(29));
    p.removeCard(own);
    p.removeCard(*asBase);
    EXPECT_EQ(handText(p), "2A 06 3C 16 0A");

    // The second character is the rank in hexadecimal, so A is a ten. 2A stood before 0A in the
    // hand yet comes after it here, so equal ranks are ordered by suit.
    p.sortCardsByRank();
    EXPECT_EQ(handText(p), "06 16 0A 2A 3C");
    // Now the suit, the first character, decides and the rank orders the cards within it: 06 and
    // 0A come before 16.
    p.sortCardsBySuit();
    EXPECT_EQ(handText(p), "06 0A 16 2A 3C");

    p.selectCard(0, true);
    // Selecting a card drops the earlier selection, so at most one card is selected.
    p.selectCard(2, true);
    EXPECT_EQ(handText(p), "06 0A 16:s 2A 3C");
    EXPECT_EQ(p.selectedCard(), p.peekCard(2));
    p.selectCard(2, false);
    EXPECT_EQ(p.selectedCard(), nullptr);
    // The hand has indexes 0 to 4; setters ignore others, and the flag queries answer false for
    // them.
    p.selectCard(7, true);
    p.setCardEnabled(-1, true);
    p.hideCard(5, true);
    EXPECT_EQ(handText(p), "06 0A 16 2A 3C");
    EXPECT_FALSE(p.isCardSelected(9));
    EXPECT_FALSE(p.isCardEnabled(9));

    // The empty card removes the first hash-0 card of the hand.
    p.putCard(std::make_shared<CGamePlayingCard>());
    p.removeCard(CPlayingCard());
    EXPECT_EQ(p.countCards(), 5);

    p.setAction(3);
    // Values out of range are ignored here and the 3 stays, while restore takes a 9 as it comes.
    p.setAction(9);
    p.setAction(-1);
    EXPECT_EQ(p.action(), 3);

    // A copied player owns copies of the cards.
    CGamePlayer copy = p;
    copy.peekCard(0)->setEnabled(true);
    EXPECT_FALSE(p.peekCard(0)->enabled());
    p.cleanupCards();
    EXPECT_EQ(p.countCards(), 0);
    EXPECT_EQ(copy.countCards(), 5);
}

TEST_F(Records, LoginTextAddsTokenAndRemainedAfterUserKeys)
{
    CAuthModel auth;
    static_cast<CGameUserEntity &>(auth) = sampleUser();
    auth.hid = QString(64, 'a');
    auth.timeBalanceRemained = 3600;
    const QString text = auth.serialize();
    const QString userText = sampleUser().serialize();
    // chopped(1) removes the closing brace of the user text, so the two login keys must follow
    // directly after the user's own keys.
    EXPECT_EQ(text, userText.chopped(1) + R"(,"hid":")" + QString(64, 'a') + R"(","remained":3600})");

    const CAuthModel back = CAuthModel::createFromString(text);
    EXPECT_EQ(back.serialize(), text);
    EXPECT_EQ(back.hid, auth.hid);
    EXPECT_EQ(back.timeBalanceRemained, 3600);

    // A plain user can read a login text: it skips the extra keys, and the token does not reach
    // its own text.
    CGameUserEntity plain;
    plain.restore(text);
    EXPECT_EQ(plain.serialize(), userText);
}

TEST_F(Records, ChatTextUsesUtcDateAndRoundTrips)
{
    CChatMessageEntity m;
    m.id = 3;
    m.uid = 17;
    m.name = "en|Ann";
    m.avatar = "";
    m.message = QStringLiteral("hi |+| there |*| \"quoted\"\n");
    // The text is precise to the second, so the 654 milliseconds are lost; the round trip is
    // therefore checked on the text and not on the time.
    m.time = QDateTime(QDate(2026, 12, 27), QTime(9, 8, 7, 654), QTimeZone::utc());
    const QString text = m.serialize();
    EXPECT_EQ(text,
        R"({"id":3,"uid":17,"name":"en\u007cAnn","avatar":"","message":"hi \u007c+\u007c there )"
        R"(\u007c*\u007c \"quoted\"\n","time":"Sun Dec 27 09:08:07 2026 UTC"})");
    CChatMessageEntity back;
    back.restore(text);
    EXPECT_EQ(back.serialize(), text);
    EXPECT_EQ(back.message, m.message);

    // Valid JSON that is not an object changes nothing either.
    back.restore("[]");
    EXPECT_EQ(back.serialize(), text);
    // An object does replace the record: the missing message becomes empty and an unreadable date
    // becomes an invalid one.
    back.restore(R"({"id":4,"time":"garbage"})");
    EXPECT_EQ(back.id, 4);
    EXPECT_EQ(back.message, "");
    EXPECT_FALSE(back.time.isValid());
}

TEST_F(Records, ListTextsSurviveSeparatorsInsideNames)
{
    QList<CChatMessageEntity> chat(3);
    for (int i = 0; i < 3; ++i) {
        chat[i].id = i + 1;
        chat[i].name = QStringLiteral("a|+|b|*|c|-|d|");
        // The message consists of nothing but separators, so a single unescaped bar could give
        // more than three parts.
        chat[i].message = QStringLiteral("|+||+|");
    }
    const QString list = CGameTools::serializeAoISO(chat, CGameTools::SEPARATOR_GAMES);
    const QStringList parts = CGameTools::splitList(list, CGameTools::SEPARATOR_GAMES);
    ASSERT_EQ(parts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        CChatMessageEntity back;
        back.restore(parts[i]);
        EXPECT_EQ(back.id, i + 1);
        EXPECT_EQ(back.name, chat[i].name);
        EXPECT_EQ(back.message, chat[i].message);
    }
}

TEST_F(Records, SerializeListsOfRecordsAndIntegers)
{
    QList<CGameUserStatisticEntity> stats(2);
    stats[1].gamesWins = 4;
    const QString a = stats[0].serialize(), b = stats[1].serialize();
    EXPECT_EQ(a, R"({"gamesStarted":0,"gamesFinished":0,"gamesWins":0,"gamesLoses":0,"gamesScores":0})");
    EXPECT_EQ(CGameTools::serializeAoISO(stats), a + "|*|" + b);
    EXPECT_EQ(CGameTools::serializeAoISO(stats, "|-|"), a + "|-|" + b);
    // Each element is encoded by itself and the separator is not, so the list can be split before
    // decoding.
    EXPECT_EQ(CGameTools::serializeAoISO(stats, "|", true),
        CStringUtils::base64_encode(a) + "|" + CStringUtils::base64_encode(b));
    EXPECT_EQ(CGameTools::serializeAoISO(QList<CGameUserStatisticEntity>()), "");
    // A null list counts as an empty one.
    EXPECT_EQ(CGameTools::serializeAoISO(static_cast<const QList<CGameUserStatisticEntity> *>(nullptr)), "");

    // A missing element stops the walk with what was collected.
    QList<const ISerializedObject *> withHole{ &stats[0], nullptr, &stats[1] };
    // The element after the hole is left out, and no separator trails the first.
    EXPECT_EQ(CGameTools::serializeAoISO(withHole), a);

    EXPECT_EQ(CGameTools::serializeAoI({ 3, -1, 20 }), "3|-1|20");
    EXPECT_EQ(CGameTools::serializeAoI({ 3, 4 }, "|+|"), "3|+|4");
    EXPECT_EQ(CGameTools::serializeAoI({}), "");
    EXPECT_EQ(CGameTools::parseAoI("3|-1|20"), (QList<int>{ 3, -1, 20 }));
    EXPECT_TRUE(CGameTools::parseAoI("").isEmpty());
    // An empty text has no elements, while a lone separator has two empty ones around it.
    EXPECT_TRUE(CGameTools::splitList("", "|").isEmpty());
    EXPECT_EQ(CGameTools::splitList("|", "|").size(), 2);
}
