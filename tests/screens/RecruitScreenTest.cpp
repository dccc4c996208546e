// The team screen, pressed through the view: candidates sorted by name as plain text,
// the pager keeping the candidate shown across games, the invite box following only the
// server's answer, the team slots and Play.
#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGameScreenRecruit.h"
#include "CSimpleButton.h"
#include "CSimpleCheckBox.h"
#include "CTimer.h"
#include "LANG.h"
#include "support/GameBuilder.h"
#include "support/PagerWalk.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// Points where the tests press on the screen's fixed layout. Going by position rather than by
// method also proves that a control is there and takes the press, so a control that moves needs
// its point moved here.
const QPointF NEXT(730, 150);
const QPointF PREV(70, 150);
const QPointF INVITE(190, 226);
const QPointF AVATAR(190, 150);
const QPointF DESCRIPTION(400, 160);
const QPointF PLAY(660, 412);
const QPointF MAIN_MENU(140, 412);
// Slots stand 130 apart: slot 0 is at x 270, slot 1 at 400 and slot 2 at 530.
QPointF teamSlot(int i)
{
    return { 270.0 + 130 * i, 318 };
}

class RecruitScreenTest : public ScreenFixture<CGameScreenRecruit>
{
protected:
    // Keeps the order players() gives, so a comparison checks the screen's own sort.
    QStringList candidateNames() const
    {
        QStringList names;
        for (const CGamePlayer &p : screen->players())
            names << p.name;
        return names;
    }
};

// The owner and the seat already playing are no candidates. The rest sort by UTF-16 value: the
// empty name, then B (0x42), Z (0x5A), b (0x62) and the Cyrillic letter (0x410). A collation would
// put "boris" beside "Boris".
TEST_F(RecruitScreenTest, CandidatesSortByCodeUnitsNotByCollation)
{
    screen->setGame(GameBuilder()
                        .owner(1, "Olga")
                        .joining(2, "boris")
                        .joining(3, QStringLiteral("Анна"))
                        .invited(4, "Zed", GameBuilder::NPC)
                        .joining(5, "")
                        .joining(6, "Boris")
                        .seat(7, "Aaron", CGamePlayer::STATUS_PLAYING));
    EXPECT_EQ(candidateNames(), (QStringList{ "", "Boris", "Zed", "boris", QStringLiteral("Анна") }));
    // An assertion, because first() on an empty list is undefined.
    ASSERT_EQ(screen->invited().size(), 1);
    EXPECT_EQ(screen->invited().first().id, 4);
    EXPECT_EQ(screen->nameText(), LANG::getString("L_ANONYMOUS")) << "an empty name shows first";
}

TEST_F(RecruitScreenTest, LocalisedNamesSortAndShowInTheInterfaceLanguage)
{
    // The raw text of player 2 starts with "r" and would sort after "Bert". Only the English part,
    // "Alan", puts this player first, so the language is picked before the sort.
    screen->setGame(GameBuilder().owner(1, "O").joining(2, "ru|Яков||en|Alan").joining(3, "Bert"));
    EXPECT_EQ(screen->players().first().id, 2);
    EXPECT_EQ(screen->nameText(), "Alan");
}

TEST_F(RecruitScreenTest, AGameWithoutCandidatesShowsTheEmptyFormAndKeepsTheLastID)
{
    screen->setGame(GameBuilder().owner(1, "O").joining(5, "Eve"));
    EXPECT_EQ(screen->currentPlayerID(), 5);
    // Eve is still in the game record, but her status takes her out of the candidates.
    screen->setGame(GameBuilder().owner(1, "O").seat(5, "Eve", CGamePlayer::STATUS_LEFT));
    EXPECT_TRUE(screen->showsNoCandidates());
    EXPECT_EQ(screen->nameText(), "");
    EXPECT_EQ(screen->descriptionText(), "");
    EXPECT_FALSE(screen->playButton()->enabled());
    EXPECT_FALSE(screen->inviteBox()->isVisible());
    EXPECT_FALSE(screen->candidateAvatar()->isVisible());
    EXPECT_FALSE(screen->nextButton()->isVisible());
    EXPECT_FALSE(screen->prevButton()->isVisible());
    EXPECT_FALSE(screen->teamAvatar(0)->isVisible());
    EXPECT_EQ(screen->counterText(), "");
    // The ID outlives the empty list, which lets a later game open on the same player.
    EXPECT_EQ(screen->currentPlayerID(), 5);
    // Both controls are hidden by now, so presses at their places must report nothing.
    stage.click(INVITE);
    stage.click(AVATAR);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RecruitScreenTest, PageButtonsHideAtTheEndsAndTheCounterNeedsTwo)
{
    // Five presses on three candidates stop at the last one instead of wrapping round. A single
    // candidate gives an empty counter here, while CScreenPager by itself answers "1/1".
    const PagerCase cases[] = {
        { "one", 1, 0, 0, false, false, "" },
        { "threeFirst", 3, 0, 0, false, true, "1/3" },
        { "threeSecond", 3, 1, 0, true, true, "2/3" },
        { "threeLast", 3, 2, 0, true, false, "3/3" },
        { "threePressedPastTheEnd", 3, 5, 0, true, false, "3/3" },
    };
    // Names come from the IDs, 11 giving "P1" and 12 "P2", so the order by name matches the order
    // by ID. This holds up to "P9"; "P10" would sort before "P2".
    const auto show = [this](const QList<int> &ids) {
        GameBuilder game(int(ids.size()));
        game.owner(1, "O");
        for (int id : ids)
            game.joining(id, QStringLiteral("P%1").arg(id - 10));
        screen->setGame(game);
    };
    // Forgets the candidate shown.
    const auto forget = [this] { screen->setGame(GameBuilder().owner(1, "O")); };
    // Hands the shared walk all it needs to know of this screen: where to press, how to load and
    // forget a list, and how to read the ID shown.
    const PagedScreenDriver driver{ NEXT, PREV, show, forget, [this] { return screen->currentPlayerID(); } };
    for (const PagerCase &c : cases)
        walkPager(stage, *screen, driver, 10, c);
    EXPECT_TRUE(reports.isEmpty()) << "paging reports nothing";
    // Paging is heard although it reports nothing, so sounds and reports are checked apart.
    EXPECT_FALSE(stage.sounds().isEmpty());
    // Starts from wherever walkPager left the last case, so the expected ID depends on how that
    // walk ends.
    stage.click(PREV);
    EXPECT_EQ(screen->currentPlayerID(), 11);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RecruitScreenTest, ANewGameKeepsTheCandidateShownAndItsScroll)
{
    QString longText;
    // Thirty lines overfill the description area; a short text would leave the wheel nothing to
    // scroll.
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("Line %1{BR}").arg(i);
    screen->setGame(
        GameBuilder().owner(1, "O").joining(2, "Ann").joining(3, "Bob").description(longText).joining(
            4, "Cid"));
    stage.click(NEXT);
    ASSERT_EQ(screen->nameText(), "Bob");
    // A negative delta scrolls down, and 240 is two ordinary wheel notches of 120.
    stage.wheel(DESCRIPTION, -240);
    const qreal scrolled = screen->descriptionScroll();
    EXPECT_GT(scrolled, 0);

    // Bob stays, now second of two, scrolled as he was.
    screen->setGame(GameBuilder().owner(1, "O").invited(3, "Bob").description(longText).joining(5, "Abe"));
    EXPECT_EQ(screen->nameText(), "Bob");
    // Bob was second of three and is now second of two behind Abe. He is found by his ID, although
    // his status and his neighbours have changed.
    EXPECT_EQ(screen->counterText(), "2/2");
    EXPECT_EQ(screen->descriptionScroll(), scrolled);

    // Bob gone: the first by name, scrolled to the top.
    screen->setGame(GameBuilder().owner(1, "O").joining(5, "Abe").description(longText).joining(6, "Zoe"));
    EXPECT_EQ(screen->nameText(), "Abe");
    EXPECT_EQ(screen->currentPlayerID(), 5);
    // Abe has the long text too, so zero here comes from a reset and not from a text too short to
    // scroll.
    EXPECT_EQ(screen->descriptionScroll(), 0);
}

TEST_F(RecruitScreenTest, ALaterGameOpensOnTheCandidateLastShown)
{
    screen->setGame(GameBuilder(1).owner(1, "O").joining(2, "Ann").joining(3, "Bob"));
    stage.click(NEXT);
    // An empty game comes between the two on purpose: Bob's ID must survive it. In game 2 the
    // order is Al, Bob, Cy, so he opens at 2/3 rather than giving way to Al.
    screen->setGame(GameBuilder(1).owner(1, "O"));
    screen->setGame(GameBuilder(2).owner(1, "O").joining(4, "Al").joining(3, "Bob").joining(9, "Cy"));
    EXPECT_EQ(screen->nameText(), "Bob");
    EXPECT_EQ(screen->counterText(), "2/3");
}

TEST_F(RecruitScreenTest, TheInviteBoxFollowsTheServerNotThePress)
{
    screen->setGame(GameBuilder().owner(1, "O").joining(2, "Ann"));
    stage.click(INVITE);
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_INVITE_PLAYER });
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });
    // A receiver tells the two requests apart by this value: false at the press means invite, true
    // means remove.
    EXPECT_FALSE(screen->checkedInvited()) << "the state before the press: asks to invite";
    EXPECT_FALSE(screen->inviteBox()->checked());
    // Only this new game, with Ann as invited, ticks the box.
    screen->setGame(GameBuilder().owner(1, "O").invited(2, "Ann"));
    EXPECT_TRUE(screen->inviteBox()->checked());
    EXPECT_TRUE(screen->checkedInvited());
    EXPECT_EQ(reports.size(), 1) << "ticking by the server reports nothing";
}

TEST_F(RecruitScreenTest, APressOnTheCandidatePictureActsAsTheInviteBox)
{
    screen->setGame(GameBuilder().owner(1, "O").invited(2, "Ann", GameBuilder::NPC));
    EXPECT_TRUE(screen->candidateAvatar()->npc());
    stage.click(AVATAR);
    stage.click(AVATAR); // within the box's click time: nothing more
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_INVITE_PLAYER });
    EXPECT_TRUE(screen->checkedInvited()) << "asks to remove";
    // Moves the virtual clock past the click time, so the third press counts without a real wait.
    CTimer::advanceVirtualTime(CSimpleCheckBox::CLICK_DURATION);
    stage.click(AVATAR);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(RecruitScreenTest, PlayNeedsOneInvitedPlayerAndReportsOnThePress)
{
    // Ann has only joined, and that is not enough for Play.
    screen->setGame(GameBuilder().owner(1, "O").joining(2, "Ann"));
    EXPECT_FALSE(screen->playButton()->enabled());
    stage.click(PLAY);
    EXPECT_TRUE(reports.isEmpty());
    screen->setGame(GameBuilder().owner(1, "O").invited(2, "Ann"));
    EXPECT_TRUE(screen->playButton()->enabled());
    stage.click(PLAY);
    stage.click(MAIN_MENU);
    EXPECT_EQ(reports, (QList<int>{ CGameEvent::EVENT_START_GAME, CGameEvent::EVENT_MAIN_MENU }));
    // Taking the invitation back disables Play again, so the button follows each game and not the
    // highest count reached.
    screen->setGame(GameBuilder().owner(1, "O").joining(2, "Ann"));
    EXPECT_FALSE(screen->playButton()->enabled());
}

TEST_F(RecruitScreenTest, TeamSlotsShowTheInvitedInRecordOrderAndOpenTheirCandidate)
{
    // The slots follow the order of the record, Zed, Bob, Max, while the pager sorts by name and
    // opens on Ann. A mix-up of the two orders would fail here.
    screen->setGame(GameBuilder()
                        .owner(1, "O")
                        .invited(4, "Zed", GameBuilder::NPC)
                        .joining(2, "Ann")
                        .invited(3, "Bob")
                        .invited(5, "Max")
                        .invited(6, "Ned"));
    EXPECT_EQ(screen->teamName(0), "Zed");
    EXPECT_EQ(screen->teamName(1), "Bob");
    EXPECT_EQ(screen->teamName(2), "Max");
    EXPECT_TRUE(screen->teamAvatar(0)->npc());
    EXPECT_FALSE(screen->teamAvatar(1)->npc());
    EXPECT_TRUE(screen->teamAvatar(2)->checked());
    ASSERT_EQ(screen->nameText(), "Ann");
    stage.click(teamSlot(1));
    EXPECT_EQ(screen->nameText(), "Bob");
    EXPECT_EQ(screen->currentPlayerID(), 3);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });

    // Bob has left the game, so the pager falls back to Ann and slot 1 empties. The sound count
    // stays at one, from the earlier press on the filled slot.
    screen->setGame(GameBuilder().owner(1, "O").invited(4, "Zed").joining(2, "Ann"));
    EXPECT_FALSE(screen->teamAvatar(1)->isVisible());
    EXPECT_EQ(screen->teamName(1), "");
    stage.click(teamSlot(1));
    EXPECT_EQ(screen->currentPlayerID(), 2);
    EXPECT_EQ(stage.sounds().size(), 1) << "an empty slot does nothing";
}

TEST_F(RecruitScreenTest, DescriptionsShowMarkupLiterallyAndBreakLines)
{
    screen->setGame(GameBuilder().owner(1, "O").joining(2, "Ann").description("<b>bold</b> & co{BR}next"));
    EXPECT_TRUE(screen->descriptionText().contains("<b>bold</b> & co"));
    EXPECT_FALSE(screen->descriptionText().contains("{BR}"));
    // Either form of line break passes: U+2028, the line separator of Qt text layouts, or a plain
    // newline.
    EXPECT_TRUE(
        screen->descriptionText().contains(QChar(0x2028)) || screen->descriptionText().contains('\n'));
    // Bob has no description, so a stock text stands in, and nothing of Ann's stays behind.
    screen->setGame(GameBuilder().owner(1, "O").joining(3, "Bob"));
    EXPECT_EQ(screen->descriptionText(), LANG::getString("L_DARK_HORSE"));
}

TEST_F(RecruitScreenTest, ADisabledScreenTakesNoPress)
{
    // Each point pressed below would act on an enabled screen: Ann is invited, so Play and slot 0
    // are live, and Bob gives NEXT somewhere to go. The silence can only come from
    // setEnabled(false).
    screen->setGame(GameBuilder().owner(1, "O").invited(2, "Ann").joining(3, "Bob"));
    screen->setEnabled(false);
    for (const QPointF &p : { INVITE, AVATAR, NEXT, PLAY, teamSlot(0) })
        stage.click(p);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(stage.sounds().isEmpty());
    EXPECT_EQ(screen->currentPlayerID(), 2);
}

} // namespace
