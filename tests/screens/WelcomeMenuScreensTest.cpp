// The welcome screen and the main menu, pressed at their buttons, in both languages.
#include "CDisplayRate.h"
#include "CFlashLight.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenManager.h"
#include "CGameScreenWelcome.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "CUtils.h"
#include "support/PackageStage.h"

#include <QGraphicsPixmapItem>
#include <gtest/gtest.h>

namespace {

const QPointF ENTER(400, CGameScreenWelcome::ENTER_Y);
const QString CLICK = QStringLiteral("RSoundClick");

// Centres four items on height 225: index 0 lies 1.5 spacings above it and index 3 lies 1.5 below.
QPointF menuItem(int index)
{
    return QPointF(400, 225 + (index - 1.5) * CGameScreenMainMenu::ITEM_SPACING);
}

// Each test runs once per language; the parameter is the language code given to the stage.
class WelcomeMenuScreensTest : public ::testing::TestWithParam<QString>
{
protected:
    // Without the resource package the test is skipped before a stage exists, so the bodies may
    // use the stage without checking it.
    void SetUp() override
    {
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>(GetParam());
    }
    bool russian() const { return GetParam() == "ru"; }
    // Picture names end in RUS for "ru" and in ENG for everything else, so "de" expects the
    // English pictures.
    QString suffix() const { return russian() ? "RUS" : "ENG"; }

    // Created anew for each test, so screens and recorded sounds don't pass from one to the next.
    std::unique_ptr<PackageStage> stage;
};

} // namespace

TEST_P(WelcomeMenuScreensTest, WelcomeOffersEnterOnlyOnceReady)
{
    auto *welcome = stage->add(new CGameScreenWelcome());
    auto reports = listen(welcome);
    welcome->setVisible(true);
    // Clicks the place where the button will be; before the screen is ready this must report
    // nothing.
    stage->click(ENTER);
    EXPECT_TRUE(reports->isEmpty());
    EXPECT_FALSE(welcome->buttonEnter()->isVisible());

    welcome->setReady(true);
    stage->click(ENTER);
    EXPECT_EQ(*reports, QList<int>{ CGameEvent::EVENT_INTRO });
    EXPECT_EQ(stage->soundCount(CLICK), 1);
    EXPECT_TRUE(samePicture(welcome->buttonEnter()->frameImage(CSimpleButton::STATE_NORMAL),
        PackageStage::packaged("RImageButtonEnterNormal" + suffix())));

    // Readiness can be taken back: the click that follows adds no second report.
    welcome->setReady(false);
    stage->click(ENTER);
    EXPECT_EQ(reports->size(), 1);
}

TEST_P(WelcomeMenuScreensTest, WelcomeHoldsItsTitleAndLightsOnlyWhileShown)
{
    CUtils::setSeed(3);
    // A slow display would give every light a tempo of 12; each keeps the one drawn for it.
    stage->scene.setProperty(CDisplayRate::PROPERTY, 10);
    auto *welcome = stage->add(new CGameScreenWelcome());
    welcome->setReady(true);
    // The second round shows that pictures released by hiding are there again on the next showing.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        welcome->setVisible(true);
        EXPECT_TRUE(samePicture(welcome->title(), PackageStage::packaged("RImageWelcome" + suffix())));
        EXPECT_FALSE(welcome->backgroundSlot()->picture().isNull());
        const QRectF title = welcome->childrenBoundingRect();
        EXPECT_NEAR(title.center().x(), 400, 1);
        // The expected places depend on the language, since the Russian title has its own set of
        // light positions.
        const QList<QPointF> &positions = CGameScreenWelcome::lightPositions(russian());
        ASSERT_EQ(welcome->lights().size(), 5);
        for (int i = 0; i < 5; ++i) {
            CFlashLight *light = welcome->lights()[i];
            EXPECT_EQ(light->pos(), positions[i]);
            EXPECT_TRUE(light->isVisible());
            // The tempo must stay between 1 and 4; the 12 of a slow display would fail here.
            EXPECT_GE(light->speed(), 1);
            EXPECT_LE(light->speed(), 4);
        }
        welcome->setVisible(false);
        EXPECT_TRUE(welcome->title().isNull());
        EXPECT_TRUE(welcome->backgroundSlot()->picture().isNull());
        // The button has to release its pictures as well, in each of these states.
        for (int state :
            { CSimpleButton::STATE_NORMAL, CSimpleButton::STATE_HOVER, CSimpleButton::STATE_PRESSED })
            EXPECT_TRUE(welcome->buttonEnter()->frameImage(state).isNull());
    }
}

TEST_P(WelcomeMenuScreensTest, MainMenuItemsReportTheirEventsUnlessDisabled)
{
    auto *menu = stage->add(new CGameScreenMainMenu());
    auto reports = listen(menu);
    menu->setVisible(true);
    for (int i = 0; i < 4; ++i)
        stage->click(menuItem(i));
    // The four items report consecutive event numbers from top to bottom, each on its own click.
    EXPECT_EQ(*reports, (QList<int>{ 4, 5, 6, 7 }));
    EXPECT_EQ(stage->soundCount(CLICK), 4);

    reports->clear();
    stage->forgetSounds();
    menu->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, false);
    // The valid indexes are 0 to 3, so 4 and -1 lie just outside. They must be ignored and leave
    // the other items enabled, which the loop at the end confirms.
    menu->setMenuItemEnabled(4, false);
    menu->setMenuItemEnabled(-1, false);
    // The disabled first item gives neither event nor sound, so the single report and the single
    // click sound both belong to the last item.
    stage->click(menuItem(0));
    stage->click(menuItem(3));
    EXPECT_EQ(*reports, QList<int>{ 7 });
    EXPECT_EQ(stage->soundCount(CLICK), 1);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(menu->item(i)->enabled());
}

TEST_P(WelcomeMenuScreensTest, MainMenuKeepsADisabledItemAcrossHidingAndShowing)
{
    // The word is the middle part of the picture name: "Play" gives
    // RImageMainMenuItemPlayNormalENG in English.
    struct Item
    {
        int index;
        const char *word;
    };
    const Item items[] = { { 0, "Play" }, { 1, "Options" }, { 2, "Rating" }, { 3, "Rules" } };
    auto *menu = stage->add(new CGameScreenMainMenu());
    menu->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, false); // while hidden
    menu->setVisible(true);
    for (const Item &item : items) {
        SCOPED_TRACE(item.word);
        const QString stem = QStringLiteral("RImageMainMenuItem") + item.word;
        CSimpleButton *button = menu->item(item.index);
        EXPECT_TRUE(samePicture(button->frameImage(CSimpleButton::STATE_NORMAL),
            PackageStage::packaged(stem + "Normal" + suffix())));
        // Pressed uses the hover picture; there is no separate one to look for.
        EXPECT_TRUE(samePicture(button->frameImage(CSimpleButton::STATE_PRESSED),
            PackageStage::packaged(stem + "Hover" + suffix())));
        EXPECT_TRUE(samePicture(button->frameImage(CSimpleButton::STATE_DISABLED),
            PackageStage::packaged(stem + "Disabled" + suffix())));
    }
    EXPECT_EQ(menu->item(0)->state(), CSimpleButton::STATE_DISABLED);
    menu->setVisible(false);
    // Walks through the states by number, from normal to disabled, to show that a hidden item
    // keeps no picture.
    for (int state = CSimpleButton::STATE_NORMAL; state <= CSimpleButton::STATE_DISABLED; ++state)
        EXPECT_TRUE(menu->item(0)->frameImage(state).isNull());
    menu->setVisible(true);
    // Hiding drops the pictures but not the disabled state, which must still hold after showing
    // again.
    EXPECT_FALSE(menu->item(0)->enabled());
    menu->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, true);
    auto reports = listen(menu);
    stage->click(menuItem(0));
    EXPECT_EQ(*reports, QList<int>{ CGameEvent::EVENT_MENUITEM_PLAY });
}

// Any language but Russian takes the English pictures and the English light positions.
INSTANTIATE_TEST_SUITE_P(Languages, WelcomeMenuScreensTest,
    ::testing::Values(QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("de")),
    [](const auto &info) { return info.param.toStdString(); });

// Also runs for all three languages although it stands below the instantiation, because GoogleTest
// combines tests and values at start-up.
TEST_P(WelcomeMenuScreensTest, WhileTheMessageBoxShowsNoScreenChangeHappens)
{
    auto *welcome = stage->add(new CGameScreenWelcome());
    // The switcher is asked for screens by object name, so these names must match the strings
    // passed to changeScreen.
    welcome->setObjectName(QStringLiteral("GAME_SCREEN_WELCOME"));
    auto *menu = stage->add(new CGameScreenMainMenu());
    menu->setObjectName(QStringLiteral("GAME_SCREEN_MAIN_MENU"));
    auto *box = stage->add(new CGameMessageBox());
    CGameScreenManager switcher;
    // While the box is visible it blocks new screen changes.
    switcher.addLockObject(box);
    // Steps frames until the switcher is idle, at most 200, so a switch that never ends fails in
    // the following check instead of hanging.
    auto settle = [&] {
        for (int i = 0; i < 200 && !switcher.idle(); ++i)
            stage->frames(1);
    };
    switcher.changeScreen(QStringLiteral("GAME_SCREEN_WELCOME"));
    settle();
    ASSERT_EQ(switcher.current(), welcome);

    // A switch under way when the box appears runs to its end.
    switcher.changeScreen(QStringLiteral("GAME_SCREEN_MAIN_MENU"));
    // One frame puts the change under way before the box appears; a box shown earlier would test a
    // different case.
    stage->frames(1);
    box->showMessage(CGameEvent::EVENT_SERVER_UNAVAILABLE);
    settle();
    EXPECT_EQ(switcher.current(), menu);

    // Requests made while it shows are dropped, not deferred.
    switcher.changeScreen(QStringLiteral("GAME_SCREEN_WELCOME"));
    settle();
    EXPECT_EQ(switcher.current(), menu);
    auto reports = listen(box);
    stage->click(QPointF(400, 370));
    // The box reports the same event it was asked to show.
    EXPECT_EQ(*reports, QList<int>{ CGameEvent::EVENT_SERVER_UNAVAILABLE });
    box->setVisible(false); // the owner hides it
    settle();
    // Hiding the box must not revive the dropped request; only a new one changes the screen.
    EXPECT_EQ(switcher.current(), menu);
    switcher.changeScreen(QStringLiteral("GAME_SCREEN_WELCOME"));
    settle();
    EXPECT_EQ(switcher.current(), welcome);
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_FALSE(menu->isVisible());
}
