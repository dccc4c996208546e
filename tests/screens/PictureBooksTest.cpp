// The introduction, help and rules books: pages of each language, page turns with their
// own sound, the exit report, and reopening at page 1.
#include "CGameEvent.h"
#include "CGameScreenHelp.h"
#include "CGameScreenIntro.h"
#include "CGameScreenRules.h"
#include "CMain.h"
#include "CResourceNames.h"
#include "CShownPicture.h"
#include "CSimpleButton.h"
#include "support/PackageStage.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Walks picture books through a PackageStage by clicking at the button positions each book gives,
// and compares the shown pages with the pictures in the resource package. A table of book,
// language, page count and exit code feeds the long walk; the other tests take one book each for
// reopening, muting and the first drawing. The fixture builds a new stage for each test. Where a
// test picks a language it does so before showing the book, because the pages belong to the
// language in force at that moment.
const QString CLICK = QStringLiteral("RSoundClick");
const QString SHEET = QStringLiteral("RSoundBookSheet");

struct BookCase
{
    const char *name;
    // A factory instead of a finished book: the table is filled during static initialization, and
    // no book may exist before a test body asks for one.
    std::function<CGameScreenBook *()> make;
    const char *lang;
    int pages;
    int exitReport;
};

class PictureBooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and keeps the test body from running, so the stage that
        // stays null is not used.
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>();
    }
    // The positions are in the book's own coordinates and the stage clicks in scene coordinates.
    // The click goes to the spot whether or not the button is visible, which lets a test press
    // past the last page.
    void next(CGameScreenBook *book) { stage->click(book->mapToScene(book->book().nextButton)); }
    void prev(CGameScreenBook *book) { stage->click(book->mapToScene(book->book().prevButton)); }
    void leave(CGameScreenBook *book) { stage->click(book->mapToScene(book->book().exitButtonPos)); }

    std::unique_ptr<PackageStage> stage;
};

// The page count belongs to the pair of book and language: the rules have 17 pages in English and
// 16 in Russian.
const BookCase BOOKS[] = {
    { "intro", [] { return new CGameScreenIntro(); }, "en", 7, CGameEvent::EVENT_MAIN_MENU },
    { "intro", [] { return new CGameScreenIntro(); }, "ru", 7, CGameEvent::EVENT_MAIN_MENU },
    { "help", [] { return new CGameScreenHelp(); }, "en", 17, CGameEvent::EVENT_CLOSED },
    { "help", [] { return new CGameScreenHelp(); }, "ru", 17, CGameEvent::EVENT_CLOSED },
    { "rules", [] { return new CGameScreenRules(); }, "en", 17, CGameEvent::EVENT_CLOSED },
    { "rules", [] { return new CGameScreenRules(); }, "ru", 16, CGameEvent::EVENT_CLOSED },
};

} // namespace

TEST_F(PictureBooksTest, EachBookTurnsThroughItsPagesOfTheLanguageAndReportsOnlyItsExit)
{
    for (const BookCase &c : BOOKS) {
        SCOPED_TRACE(std::string(c.name) + " " + c.lang);
        PackageStage::useLanguage(c.lang);
        CGameScreenBook *book = stage->add(c.make());
        auto reports = listen(book);
        book->setVisible(true);
        // A wrong count ends the test at once, as the loop's bounds and the picture names rest on
        // it.
        ASSERT_EQ(book->pageCount(), c.pages);
        // Whatever was played while opening is dropped, so the counts below cover the turns alone.
        stage->forgetSounds();
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            // The index counts from 0, while the packaged pictures are numbered from 1.
            EXPECT_EQ(book->pageIndex(), page - 1);
            EXPECT_TRUE(samePicture(book->page(),
                PackageStage::packaged(CResourceNames::bookPage(book->book().pagePrefix, page, c.lang))));
            EXPECT_EQ(book->buttonPrevPage()->isVisible(), page > 1);
            EXPECT_EQ(book->buttonNextPage()->isVisible(), page < c.pages);
            EXPECT_TRUE(book->buttonExit()->isVisible());
            // The last page is left unturned here, so that the press after the loop is the one
            // beyond the end.
            if (page < c.pages)
                next(book);
        }
        // Past the last page nothing more turns; back again to page 1.
        next(book);
        EXPECT_EQ(book->pageIndex(), c.pages - 1);
        for (int page = c.pages; page > 1; --page)
            prev(book);
        EXPECT_EQ(book->pageIndex(), 0);
        // A book of 7 pages gives 6 turns forward and 6 back, so 12 sheets; the press beyond the
        // last page adds none.
        EXPECT_EQ(stage->soundCount(SHEET), 2 * (c.pages - 1));
        EXPECT_EQ(stage->soundCount(CLICK), 0);
        EXPECT_TRUE(reports->isEmpty()); // page turns report nothing

        leave(book);
        EXPECT_EQ(*reports, QList<int>{ c.exitReport });
        EXPECT_EQ(stage->soundCount(CLICK), 1);
        EXPECT_TRUE(book->isVisible()); // the engine switches screens, not the book
        // All cases share one stage, so this book has to go before the next one is added and
        // clicked.
        delete book;
    }
}

TEST_F(PictureBooksTest, ABookReopensAtPageOneAndHoldsNothingWhileHidden)
{
    PackageStage::useLanguage("ru");
    auto *rules = stage->add(new CGameScreenRules());
    rules->setVisible(true);
    for (int i = 0; i < 4; ++i)
        next(rules);
    EXPECT_EQ(rules->pageIndex(), 4);
    rules->setVisible(false);
    // Hiding drops the pages, the background and the button pictures, so a hidden book has a page
    // count of 0.
    EXPECT_EQ(rules->pageCount(), 0);
    EXPECT_TRUE(rules->page().isNull());
    EXPECT_TRUE(rules->backgroundSlot()->picture().isNull());
    for (CSimpleButton *b : { rules->buttonExit(), rules->buttonNextPage(), rules->buttonPrevPage() })
        EXPECT_TRUE(b->frameImage(CSimpleButton::STATE_NORMAL).isNull());

    // Shown again, in the language of that moment.
    PackageStage::useLanguage("en");
    rules->setVisible(true);
    EXPECT_EQ(rules->pageIndex(), 0);
    // 17 and not the 16 of the Russian rules: the pages were read afresh and not kept from the
    // first showing.
    EXPECT_EQ(rules->pageCount(), 17);
    EXPECT_FALSE(rules->buttonPrevPage()->isVisible());
    EXPECT_TRUE(samePicture(rules->buttonExit()->frameImage(CSimpleButton::STATE_NORMAL),
        PackageStage::packaged("RImageButtonExitNormalENG")));
}

TEST_F(PictureBooksTest, AMutedBookTurnsAndLeavesInSilence)
{
    auto *intro = stage->add(new CGameScreenIntro());
    auto reports = listen(intro);
    intro->setVisible(true);
    CMain::setSoundMute(true);
    next(intro);
    prev(intro);
    leave(intro);
    // The mute is a static setting that outlives the test, so it is undone here for the tests that
    // follow.
    CMain::setSoundMute(false);
    EXPECT_EQ(*reports, QList<int>{ CGameEvent::EVENT_MAIN_MENU });
    // The list was not cleared after opening, so this also shows that opening the book played
    // nothing.
    EXPECT_TRUE(stage->sounds().isEmpty());
}

TEST_F(PictureBooksTest, TheScenesFirstDrawingDoesNotReopenABookShownAtOnce)
{
    // Added and shown in one turn of the event loop: the scene polishes the book when it is
    // first drawn, and announces it as becoming visible once more.
    auto *help = stage->add(new CGameScreenHelp());
    help->setVisible(true);
    next(help);
    next(help);
    // Rendering forces the first drawing. Had it reopened the book, the index would be back at 0
    // and the previous button hidden.
    const QImage drawn = stage->render();
    EXPECT_EQ(help->pageIndex(), 2);
    EXPECT_TRUE(help->buttonPrevPage()->isVisible());
    EXPECT_FALSE(drawn.isNull());
}
