// The game choice, pressed through the view: four items that always report, none while
// the screen is disabled, pictures in the interface language only while shown.
#include "CGameEvent.h"
#include "CGameScreenSelectGame.h"
#include "CScreenPictures.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the screen in Russian; the tests press it through the stage and read the events collected
// in reports.
class SelectGameScreenTest : public ScreenFixture<CGameScreenSelectGame>
{
protected:
    void SetUp() override { start(QStringLiteral("ru")); }

    // Positions come from the items themselves, so the clicks still hit if the layout moves. The
    // item must exist, as the pointer isn't checked.
    QPointF itemAt(int menuItem) const { return screen->item(menuItem)->scenePos(); }
};

// Pairs a menu item with the event its press must report.
struct ItemCase
{
    int menuItem;
    int event;
};

TEST_F(SelectGameScreenTest, EachItemReportsItsEventOnThePressWithOneClick)
{
    const ItemCase cases[] = {
        { CGameScreenSelectGame::MENUITEM_CREATE_GAME, CGameEvent::EVENT_MENUITEM_CREATE_GAME },
        { CGameScreenSelectGame::MENUITEM_JOIN_GAME, CGameEvent::EVENT_MENUITEM_JOIN_GAME },
        { CGameScreenSelectGame::MENUITEM_LOAD_GAME, CGameEvent::EVENT_MENUITEM_LOAD_GAME },
        { CGameScreenSelectGame::MENUITEM_MAIN_MENU, CGameEvent::EVENT_MENUITEM_MAIN_MENU },
    };
    for (const ItemCase &c : cases) {
        reports.clear();
        // The stage keeps sounds from earlier items, so the count is taken here and only what
        // follows it is compared.
        const int sounds = int(stage.sounds().size());
        stage.move(itemAt(c.menuItem));
        stage.press(itemAt(c.menuItem));
        // Checked between press and release, which proves that the press alone triggers the event.
        EXPECT_EQ(reports, QList<int>{ c.event }) << c.menuItem;
        EXPECT_EQ(stage.sounds().mid(sounds), QStringList{ "RSoundClick" }) << c.menuItem;
        stage.release(itemAt(c.menuItem));
        EXPECT_EQ(reports.size(), 1) << "the release reports nothing";
        EXPECT_TRUE(screen->item(c.menuItem)->enabled());
    }
}

TEST_F(SelectGameScreenTest, ItemsStackInTheMiddleSixtyApart)
{
    // Only the distances are checked: each item must lie 60 below the one before it, whatever the
    // height of the first.
    qreal y = itemAt(CGameScreenSelectGame::MENUITEM_CREATE_GAME).y();
    for (int item : { CGameScreenSelectGame::MENUITEM_JOIN_GAME, CGameScreenSelectGame::MENUITEM_LOAD_GAME,
             CGameScreenSelectGame::MENUITEM_MAIN_MENU }) {
        EXPECT_EQ(itemAt(item).x(), 400);
        EXPECT_EQ(itemAt(item).y() - y, 60);
        y = itemAt(item).y();
    }
    // The constant exists, but this screen has no such item, and asking for it gives null.
    EXPECT_EQ(screen->item(CGameScreenSelectGame::MENUITEM_NEW_GAME), nullptr);
}

// The second half enables the screen again and repeats the same click, so the earlier silence
// can't come from a click that missed.
TEST_F(SelectGameScreenTest, ADisabledScreenReportsNothingAndPlaysNothing)
{
    screen->setEnabled(false);
    stage.click(itemAt(CGameScreenSelectGame::MENUITEM_CREATE_GAME));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(stage.sounds().isEmpty());
    screen->setEnabled(true);
    stage.click(itemAt(CGameScreenSelectGame::MENUITEM_CREATE_GAME));
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_MENUITEM_CREATE_GAME });
}

TEST_F(SelectGameScreenTest, PicturesFollowTheLanguageAndGoWhenHidden)
{
    CSimpleButton *load = screen->item(CGameScreenSelectGame::MENUITEM_LOAD_GAME);
    EXPECT_EQ(load->frameImage(CSimpleButton::STATE_HOVER),
        CScreenPictures::image("RImageMenuItemLoadGameHoverRUS"));
    screen->hide();
    EXPECT_TRUE(load->frameImage(CSimpleButton::STATE_NORMAL).isNull());
    EXPECT_TRUE(screen->backgroundSlot()->picture().isNull());
    // Changed while the screen is hidden, so showing it has to fetch pictures anew. German has
    // none of its own here and gets the English ones.
    ScreenPackage::useLanguage(QStringLiteral("de"));
    screen->show();
    EXPECT_EQ(load->frameImage(CSimpleButton::STATE_NORMAL),
        CScreenPictures::image("RImageMenuItemLoadGameNormalENG"));
    // The pressed state shares the hover picture.
    EXPECT_EQ(load->frameImage(CSimpleButton::STATE_PRESSED),
        CScreenPictures::image("RImageMenuItemLoadGameHoverENG"));
    EXPECT_EQ(load->frameImage(CSimpleButton::STATE_DISABLED),
        CScreenPictures::image("RImageMenuItemLoadGameDisabledENG"));
}

} // namespace
