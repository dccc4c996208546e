// The player card: a copy of the player given, its five figures, the opponent mark,
// the anonymous name, and OK.
#include "CAuthModel.h"
#include "CAvatarView.h"
#include "CGameEvent.h"
#include "CGamePlayer.h"
#include "CGameScreenInfo.h"
#include "LANG.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// Fills one statistics set; a player may have several, and the card shows their sums.
CGameUserStatisticEntity stats(int started, int finished, int wins, int losses)
{
    CGameUserStatisticEntity s;
    s.gamesStarted = started;
    s.gamesFinished = finished;
    s.gamesWins = wins;
    s.gamesLoses = losses;
    return s;
}

// The fixture base supplies the screen, its stage and the list of reported codes that the tests
// use.
class InfoScreenTest : public ScreenFixture<CGameScreenInfo>
{
protected:
    // Reads the figures in the order of the Figure enum: started, finished, won, lost, scores. The
    // expected lists below rely on that order.
    QStringList values() const
    {
        QStringList v;
        for (int f = 0; f < CGameScreenInfo::FIGURES; ++f)
            v << screen->valueText(CGameScreenInfo::Figure(f));
        return v;
    }
};

TEST_F(InfoScreenTest, ANewCardShowsNoNameAndZeros)
{
    // Before any player is set the name is blank. The anonymous text appears only once a player
    // with an empty name is given.
    EXPECT_EQ(screen->nameText(), "");
    EXPECT_EQ(values(), (QStringList{ "0", "0", "0", "0", "0" }));
    EXPECT_EQ(screen->labelText(CGameScreenInfo::STARTED), "Started games:");
    EXPECT_EQ(screen->labelText(CGameScreenInfo::SCORES), "Scores:");
}

TEST_F(InfoScreenTest, FiguresSumTheStatisticsSetsAndScoresRoundUpFiveTimesTheRating)
{
    struct Case
    {
        double rating;
        const char *scores;
    };
    // Scores are five times the rating, rounded up: 0.5 gives 2.5 and so 3, and 7.01 gives 35.05
    // and so 36, where ordinary rounding would give 35.
    for (const Case &c : { Case{ 0.5, "3" }, Case{ 0, "0" }, Case{ 7.01, "36" } }) {
        CGameUserEntity user;
        user.name = "Ann";
        user.rating = c.rating;
        // Three sets with different figures, one of them all zeros: started is 3 + 2 + 0 = 5,
        // finished 4, won 3 and lost 1.
        user.stats = { stats(3, 2, 1, 1), stats(2, 2, 2, 0), stats(0, 0, 0, 0) };
        screen->setPlayer(&user);
        EXPECT_EQ(values(), (QStringList{ "5", "4", "3", "1", c.scores })) << c.rating;
    }
}

TEST_F(InfoScreenTest, NullKeepsTheCardAndTheCardKeepsItsOwnCopy)
{
    CGameUserEntity user;
    user.name = "Ann";
    user.rating = 2;
    screen->setPlayer(&user);
    // A null player is ignored and does not clear the card.
    screen->setPlayer(nullptr);
    EXPECT_EQ(screen->nameText(), "Ann");
    // The caller's object is changed after the call; the card must keep the old values, so it may
    // not hold on to the pointer.
    user.name = "Changed";
    user.rating = 9;
    EXPECT_EQ(screen->player().name, "Ann");
    EXPECT_EQ(screen->player().rating, 2);
    EXPECT_EQ(screen->nameText(), "Ann");
}

TEST_F(InfoScreenTest, AnEmptyNameShowsTheAnonymousTextAndTheMarkFollowsTheKind)
{
    CGameUserEntity npc;
    // The name carries one text per language, and the card shows the part for the current one.
    npc.name = "ru|Гром||en|Thunder";
    npc.type = CGamePlayer::PLAYER_NPC;
    screen->setPlayer(&npc);
    EXPECT_EQ(screen->nameText(), "Thunder");
    EXPECT_TRUE(screen->avatar()->npc());
    // A fresh user has an empty name and is no NPC, so on the same card the mark from the previous
    // player has to go away again.
    CGameUserEntity person;
    screen->setPlayer(&person);
    EXPECT_EQ(screen->nameText(), LANG::getString("L_ANONYMOUS"));
    EXPECT_FALSE(screen->avatar()->npc());
}

TEST_F(InfoScreenTest, TheSignedInUserShowsAsAPlainUserWithTheSameFields)
{
    CAuthModel auth;
    auth.id = 12;
    auth.name = "Olga";
    auth.avatar = "me.png";
    auth.rating = 1.2;
    auth.hid = "0123456789abcdef";
    auth.stats = { stats(1, 1, 1, 0) };
    CGameUserEntity plain;
    // The qualified call runs the base class's serialize even if CAuthModel has its own, so plain
    // holds just the fields of an ordinary user.
    plain.restore(auth.CGameUserEntity::serialize());
    screen->setPlayer(&auth);
    EXPECT_EQ(screen->player().serialize(), plain.serialize());
    EXPECT_EQ(screen->avatar()->imageSrc(), "me.png");
    // The hid belongs to the signed-in user alone and must not reach the card's copy.
    EXPECT_FALSE(screen->player().serialize().contains(auth.hid));
    EXPECT_EQ(values(), (QStringList{ "1", "1", "1", "0", "6" }));
}

TEST_F(InfoScreenTest, OKReportsPlayerInfoOnThePress)
{
    stage.move({ 400, 398 });
    // Pressed without a release: the report and the sound have to come on the press itself.
    stage.press({ 400, 398 });
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_PLAYER_INFO });
    EXPECT_EQ(stage.sounds(), QStringList{ "RSoundClick" });
}

} // namespace
