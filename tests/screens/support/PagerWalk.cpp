/*
 * Plays table cases against any paged screen through the driver's callbacks and button positions,
 * then compares what the screen shows with the case.
 */
#include "PagerWalk.h"

#include "CPagedScreen.h"
#include "CSimpleButton.h"
#include "ScreenStage.h"

#include <gtest/gtest.h>

void walkPager(ScreenStage &stage, const CPagedScreen &screen, const PagedScreenDriver &driver, int firstID,
    const PagerCase &c)
{
    QList<int> ids;
    for (int i = 0; i < c.count; ++i)
        ids << firstID + i;
    // Forgetting comes before the new list, or an entry remembered from an earlier case could
    // decide the first page.
    driver.forget();
    driver.show(ids);
    for (int i = 0; i < c.nexts; ++i)
        stage.click(driver.next);
    for (int i = 0; i < c.prevs; ++i)
        stage.click(driver.prev);
    EXPECT_EQ(screen.prevButton()->isVisible(), c.prev) << c.name;
    EXPECT_EQ(screen.nextButton()->isVisible(), c.next) << c.name;
    EXPECT_EQ(screen.counterText(), QString::fromLatin1(c.counter)) << c.name;
    // Next stops at the last entry: with 3 entries, 5 nexts and 1 prev the id is firstID + 2 - 1.
    // Prevs are not clamped, so a case must not go back past the first entry.
    EXPECT_EQ(driver.shownID(), firstID + qMin(c.nexts, c.count - 1) - c.prevs) << c.name;
}

void walkLists(
    ScreenStage &stage, const CPagedScreen &screen, const PagedScreenDriver &driver, const ListCase &c)
{
    // Every case starts from the same one-entry list, whatever the case before it left on the
    // screen.
    driver.show({ 99 });
    for (int i = 0; i < c.lists.size(); ++i) {
        driver.show(c.lists.at(i));
        if (i == 0)
            stage.click(driver.next);
    }
    EXPECT_EQ(driver.shownID(), c.shownID) << c.name;
    EXPECT_EQ(screen.counterText(), QString::fromLatin1(c.counter)) << c.name;
}
