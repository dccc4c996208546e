// The rating screen: four rows filled from the list, names cut between graphemes to fit
// beside the score, the dotted leader between them, and presses on rows and elsewhere.
#include "CGameEvent.h"
#include "CGameScreenRating.h"
#include "CScreenText.h"
#include "LANG.h"
#include "support/ScreenFixture.h"

#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills the rating screen with made-up users and reads back what its four rows show and which
// presses they report. Expected leader positions are worked out from text widths measured on a
// probe label, so no check depends on the exact measures of a font. A press on a filled row
// reports it and leaves a copy of its player on the screen, while a press elsewhere clears that
// copy. One test needs no screen and checks how CScreenText drops the last grapheme of a text.
CGameUserEntity user(int id, const QString &name, double rating)
{
    CGameUserEntity u;
    u.id = id;
    u.name = name;
    u.rating = rating;
    return u;
}

// Rows are 60 apart and the first is centred at 135, so row 2 lies at 255. The 400 is the middle
// of the hit area from 195 to 605.
QPointF rowCentre(int row)
{
    return { 400, 135.0 + 60 * row };
}

class RatingScreenTest : public ScreenFixture<CGameScreenRating>
{
protected:
    // The width of a text as the rows display it.
    static qreal widthOf(const QString &text)
    {
        // The label has no parent, so the pointer owns it and frees it on return.
        std::unique_ptr<QGraphicsSimpleTextItem> probe(CScreenText::label(nullptr, 26));
        probe->setText(text);
        return CScreenText::width(probe.get());
    }
};

TEST_F(RatingScreenTest, FiveUsersFillFourRowsWithScoresOfFiveTimesTheRatingRoundedUp)
{
    screen->setPlayers({ user(1, "Ann", 10.01), user(2, "Bob", 0.5), user(3, "Cid", 0), user(4, "Dee", 2),
        user(5, "Eve", 99) });
    const QStringList names{ "Ann", "Bob", "Cid", "Dee" };
    // Ann's 10.01 times 5 is 50.05, which rounds up to 51; Bob's 2.5 becomes 3. Eve, fifth in the
    // list, gets no row in spite of the highest rating.
    const QStringList scores{ "51", "3", "0", "10" };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(screen->rowName(row), names.at(row));
        EXPECT_EQ(screen->rowScore(row), scores.at(row));
    }
}

TEST_F(RatingScreenTest, RowsBeyondTheListShowOnlyTheirNumberAndDots)
{
    screen->setPlayers({ user(1, "Ann", 1), user(2, "Bob", 2) });
    for (int row : { 2, 3 }) {
        EXPECT_EQ(screen->rowName(row), "");
        EXPECT_EQ(screen->rowScore(row), "");
        // Without a name and a score the leader takes the whole span, from 225 to 605.
        EXPECT_EQ(screen->rowLeader(row).left(), 225);
        EXPECT_EQ(screen->rowLeader(row).width(), 380);
    }
    screen->setPlayers({});
    EXPECT_EQ(screen->rowName(0), "");
    EXPECT_EQ(screen->rowLeader(0).width(), 380);
    EXPECT_EQ(CGameScreenRating::NAME_DEFAULT.count(u'.'), 29);
    // The 29 dots have one other character between each two neighbours, which makes 28 more.
    EXPECT_EQ(CGameScreenRating::NAME_DEFAULT.size(), 29 + 28);
}

TEST_F(RatingScreenTest, TheLeaderRunsFromTenAfterTheNameToTheScore)
{
    screen->setPlayers({ user(1, "Ann", 20) });
    const qreal name = widthOf("Ann");
    const qreal score = widthOf("100");
    // The leader starts at 235 plus the name and ends at 595 less the score, so the full span of
    // 225 to 605 loses 10 at either end besides the two texts.
    EXPECT_NEAR(screen->rowLeader(0).left(), 235 + name, 0.01);
    EXPECT_NEAR(screen->rowLeader(0).width(), 360 - name - score, 0.01);
}

TEST_F(RatingScreenTest, AnEmptyNameShowsTheAnonymousText)
{
    screen->setPlayers({ user(1, "", 1) });
    EXPECT_EQ(screen->rowName(0), LANG::getString("L_ANONYMOUS"));
    EXPECT_EQ(screen->rowName(0), "* A n o n y m o u s *");
}

TEST_F(RatingScreenTest, NamesShowAsTheirCharactersAndInTheInterfaceLanguage)
{
    screen->setPlayers({ user(1, "<b>Bold</b> &amp;", 1), user(2, "ru|Пётр||en|Peter", 1) });
    EXPECT_EQ(screen->rowName(0), "<b>Bold</b> &amp;");
    // One string carries the name in both languages, and the row shows the part of the current
    // one.
    EXPECT_EQ(screen->rowName(1), "Peter");
}

TEST_F(RatingScreenTest, ALongNameIsCutBetweenGraphemesUntilItFitsBesideTheScore)
{
    // "e" with a combining acute, and a surrogate pair: a cut never splits either.
    const QString unit = QStringLiteral("We\u0301\U0001F600");
    QString longName;
    for (int i = 0; i < 40; ++i)
        longName += unit;
    // A rating of 2000 gives the score 10000, whose width leaves the name less room.
    screen->setPlayers({ user(1, longName, 2000) });
    const QString shown = screen->rowName(0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(longName.startsWith(shown));
    EXPECT_FALSE(shown.endsWith(u'e')) << "the mark stays with its letter";
    EXPECT_FALSE(shown.back().isHighSurrogate());
    const qreal score = widthOf(screen->rowScore(0));
    // The 20 stands for the two gaps of 10 around the leader, so a name that fits leaves it a
    // width of zero or more.
    EXPECT_LE(widthOf(shown) + 20, 380 - score);
    // One more UTF-16 unit of the long name would already be too wide.
    EXPECT_GT(widthOf(longName.left(shown.size() + 1)) + 20, 380 - score) << "cut no further than needed";
    EXPECT_GE(screen->rowLeader(0).width(), 0);
}

struct GraphemeCase
{
    const char *name;
    QString text;
    QString expected;
};

TEST(ScreenText, DropLastGraphemeKeepsMarksAndPairsWhole)
{
    const GraphemeCase cases[] = {
        { "empty", "", "" },
        { "plain", "abc", "ab" },
        { "combining", QStringLiteral("ae\u0301"), "a" },
        { "surrogatePair", QStringLiteral("a\U0001F600"), "a" },
        { "cyrillic", QStringLiteral("Пётр"), QStringLiteral("Пёт") },
        { "single", "x", "" },
    };
    // Only the last grapheme goes: "e" with its accent is two units and the emoji is a surrogate
    // pair, yet each leaves just "a". An empty text stays empty.
    for (const GraphemeCase &c : cases)
        EXPECT_EQ(CScreenText::dropLastGrapheme(c.text), c.expected) << c.name;
}

TEST_F(RatingScreenTest, APressOnAFilledRowReportsThePlayerAsACopy)
{
    screen->setPlayers({ user(7, "Ann", 1), user(8, "Bob", 2) });
    stage.click(rowCentre(1));
    ASSERT_EQ(reports, QList<int>{ CGameEvent::EVENT_PLAYER_INFO });
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });
    ASSERT_TRUE(screen->selectedPlayer());
    EXPECT_EQ(screen->selectedPlayer()->id, 8);
    screen->setPlayers({ user(9, "Cid", 3) });
    // Row 1, which was pressed, is empty by now, so the player must be a copy and not a look into
    // the list.
    EXPECT_EQ(screen->selectedPlayer()->id, 8) << "refilling the rows leaves the selection";
    // The edges of the hit area: 195 to 605 across, 30 above and below the row's centre.
    reports.clear();
    // Row 0 covers 195 to 605 across and 105 to 165 down; this point lies one inside its upper
    // left corner.
    stage.click({ 196, 106 });
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PLAYER_INFO });
    EXPECT_EQ(screen->selectedPlayer()->id, 9);
}

TEST_F(RatingScreenTest, AnyOtherPressClearsTheSelectedPlayer)
{
    screen->setPlayers({ user(7, "Ann", 1), user(8, "Bob", 2) });
    // The hit areas are half-open: 605 across and 225 down are past rows 1 and 2.
    const QPointF elsewhere[]
        = { rowCentre(2), { 700, 135 }, { 100, 300 }, { 400, 20 }, { 605, 135 }, { 194, 135 }, { 300, 225 } };
    for (const QPointF &p : elsewhere) {
        // A player is selected anew before each point, so that the clearing is the work of that
        // point alone. Row 2 counts as elsewhere because the list has two users.
        stage.click(rowCentre(0));
        ASSERT_TRUE(screen->selectedPlayer());
        reports.clear();
        stage.click(p);
        EXPECT_FALSE(screen->selectedPlayer()) << p.x() << "," << p.y();
        EXPECT_TRUE(reports.isEmpty());
    }
    stage.click(rowCentre(0));
    reports.clear();
    stage.click({ 400, 410 }); // Main menu
    // The menu button clears the selection as well, but unlike the other points it reports a code.
    EXPECT_FALSE(screen->selectedPlayer());
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_MAIN_MENU });
}

} // namespace
