/*
 * Works a combo box by mouse, wheel and keys and checks its highlight, scroll offset, text and
 * notices. In the logs 1 is a change, 2 the list opening and 3 the list closing. index() is the
 * highlighted row, which can move without any notice; choosing it by click or Enter is what logs a
 * change and a close. The list shows three rows of 24 units at a time, and scrollOffset() counts
 * in units, not rows.
 */
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "support/WidgetScene.h"

#include <gtest/gtest.h>

namespace {
constexpr qreal X = 100;
constexpr qreal Y = 100;
constexpr int W = 200;
constexpr int H = 24;

class SimpleComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = new CSimpleComboBox(W, H);
        box->setPos(X, Y);
        w.scene.addItem(box);
        log = listen(box);
    }

    // Appends to the items already there, so a second call makes the list longer. Each item's data
    // is its label in lower case. The log is cleared last so that tests see only what they cause
    // themselves.
    void fill(const QStringList &labels)
    {
        for (const QString &label : labels)
            box->addItem(QVariantMap{ { "label", label }, { "data", label.toLower() } });
        log->clear();
    }
    // The button is a square of side H at the right end: its middle is (100 + 200 - 12, 100 + 12)
    // = (288, 112).
    QPointF button() const { return { X + W - H / 2, Y + H / 2 }; }
    // The middle of window row r, counting the rows on view from the top.
    QPointF row(int r) const { return { X + 40, Y + H + 3 + r * H + H / 2 }; }

    WidgetScene w;
    CSimpleComboBox *box = nullptr;
    std::shared_ptr<QList<int>> log;
};
} // namespace

TEST_F(SimpleComboBoxTest, FirstItemIsChosenSilentlyOnlyWithoutAHint)
{
    box->addItem(QVariantMap{ { "label", "Any" }, { "data", "0.0.0.0" } });
    EXPECT_EQ(box->text(), "Any");
    EXPECT_EQ(box->data().toString(), "0.0.0.0");
    // Without a hint the first item becomes the choice at once, which is why filled boxes in the
    // tests below start at index 0.
    EXPECT_EQ(box->index(), 0);
    EXPECT_TRUE(log->isEmpty());

    CSimpleComboBox hinted;
    hinted.setHint(QStringLiteral("Address"));
    hinted.addItem(QVariantMap{ { "label", "Any" }, { "data", "0.0.0.0" } });
    EXPECT_EQ(hinted.text(), "");
    EXPECT_EQ(hinted.data().toString(), "");
    EXPECT_TRUE(hinted.isHintShown());
}

TEST_F(SimpleComboBoxTest, ItemsWithoutLabelOrDataAreIgnored)
{
    // Data of 0, false, an empty text or a null value counts as missing, just like an absent key
    // or an empty label. An item therefore cannot carry the number 0 as its data.
    const QVariantMap rejected[] = {
        {},
        { { "label", "x" } },
        { { "label", "" }, { "data", 1 } },
        { { "label", "x" }, { "data", 0 } },
        { { "label", "x" }, { "data", false } },
        { { "label", "x" }, { "data", "" } },
        { { "label", "x" }, { "data", QVariant() } },
    };
    for (const QVariantMap &r : rejected)
        box->addItem(r);
    EXPECT_EQ(box->length(), 0);
    box->addItem(QVariantMap{ { "label", "x" }, { "data", 7 } });
    EXPECT_EQ(box->length(), 1);
    // An index past the end gives an empty optional, so check it before reading.
    EXPECT_FALSE(box->getItem(1).has_value());
    EXPECT_EQ(box->getItem(0)->data.toInt(), 7);
}

TEST_F(SimpleComboBoxTest, EmptyBoxIsDisabledButItsButtonStillOpens)
{
    EXPECT_FALSE(box->enabled());
    box->setFocus();
    w.key(Qt::Key_Down);
    // With no items the Down key neither opens the list nor moves the highlight, although the box
    // has the focus.
    EXPECT_EQ(box->index(), -1);
    w.click(button());
    EXPECT_TRUE(box->dropdown());
    EXPECT_EQ(*log, (QList<int>{ CSimpleComboBox::EVENT_DROPDOWN }));
    EXPECT_EQ(w.pixelAt({ X + 20, Y + 3 }), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(SimpleComboBoxTest, TwoClicksChooseARowOneWhenItIsHighlighted)
{
    fill({ "a", "b", "c" });
    w.click(button());
    w.click(row(1));
    EXPECT_EQ(box->index(), 1);
    // The first click only moved the highlight from row 0 to row 1, so opening is still the sole
    // notice.
    EXPECT_EQ(*log, (QList<int>{ CSimpleComboBox::EVENT_DROPDOWN }));
    w.click(row(1));
    EXPECT_EQ(box->text(), "b");
    EXPECT_EQ(box->data().toString(), "b");
    EXPECT_EQ(*log, (QList<int>{ 2, 1, 3 }));
    w.click(button());
    w.click(row(1)); // still highlighted: one click chooses it again
    // Choosing the same row again reports a change too, although the text stays "b".
    EXPECT_EQ(*log, (QList<int>{ 2, 1, 3, 2, 1, 3 }));
}

TEST_F(SimpleComboBoxTest, EnterChoosesAndClosesSelectItemOnlyReportsTheChange)
{
    fill({ "a", "b", "c" });
    box->open();
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    EXPECT_EQ(box->text(), "b");
    EXPECT_EQ(*log, (QList<int>{ 2, 1, 3 }));
    log->clear();
    box->selectItem(7);
    // An index past the end is brought back to the last item: 7 becomes 2. The list neither opens
    // nor closes.
    EXPECT_EQ(box->index(), 2);
    EXPECT_EQ(box->text(), "c");
    EXPECT_EQ(*log, (QList<int>{ 1 }));
    box->selectItem(-3);
    // A negative index removes the highlight and adds no notice.
    EXPECT_EQ(box->index(), -1);
    EXPECT_EQ(*log, (QList<int>{ 1 }));
}

TEST_F(SimpleComboBoxTest, KeysScrollOnlyFromTheWindowEdges)
{
    fill({ "a", "b", "c", "d", "e" });
    box->open();
    // The bottom row of the three on view, so the next Down has to scroll.
    box->setIndex(2);
    w.key(Qt::Key_Down);
    EXPECT_EQ(box->index(), 3);
    // The window now shows rows 1 to 3. Moving up to 2 and to 1 stays inside it, so the offset
    // holds until row 0 is reached.
    EXPECT_EQ(box->scrollOffset(), H);
    w.key(Qt::Key_Up);
    EXPECT_EQ(box->index(), 2);
    EXPECT_EQ(box->scrollOffset(), H);
    w.key(Qt::Key_Up);
    EXPECT_EQ(box->index(), 1);
    EXPECT_EQ(box->scrollOffset(), H);
    w.key(Qt::Key_Up); // on the window's top row: the window follows
    EXPECT_EQ(box->index(), 0);
    EXPECT_EQ(box->scrollOffset(), 0);
    box->close();
    // The open list took keys without the box having the focus. Once closed, it no longer does.
    w.key(Qt::Key_Down);
    EXPECT_EQ(box->index(), 0);
}

TEST_F(SimpleComboBoxTest, UpWithoutHighlightDoesNothingDownStartsAtTheFirst)
{
    // Set before filling, so no item is chosen and the highlight starts at -1.
    box->setHint(QStringLiteral("pick"));
    fill({ "a", "b" });
    box->open();
    w.key(Qt::Key_Up);
    EXPECT_EQ(box->index(), -1);
    w.key(Qt::Key_Down);
    EXPECT_EQ(box->index(), 0);
}

TEST_F(SimpleComboBoxTest, WheelScrollsByOneRowWithinLimits)
{
    fill({ "a", "b" });
    box->open();
    w.wheel(row(0), -120);
    // Two items fit into three rows, so there is nothing to scroll.
    EXPECT_EQ(box->scrollOffset(), 0);
    fill({ "c", "d", "e" });
    box->close();
    box->open();
    w.wheel(row(0), -120);
    w.wheel(row(0), -120);
    w.wheel(row(0), -120);
    // Five items less three rows leave two rows of travel, 48 units; the third turn of the wheel
    // changes nothing.
    EXPECT_EQ(box->scrollOffset(), 2 * H);
    w.wheel(row(0), 120);
    EXPECT_EQ(box->scrollOffset(), H);
    // The wheel moves the window and leaves the highlight where it was.
    EXPECT_EQ(box->index(), 0);
    w.click(row(0));
    EXPECT_EQ(box->index(), 1); // rows scrolled away are counted
}

TEST_F(SimpleComboBoxTest, RowCountLimits)
{
    box->setRowCount(0);
    EXPECT_EQ(box->rowCount(), 1);
    box->setRowCount(25);
    EXPECT_EQ(box->rowCount(), 20);
}

TEST_F(SimpleComboBoxTest, SortingKeepsTheHighlightOnItsRow)
{
    fill({ "delta", "alpha", "echo", "charlie", "bravo" });
    box->open();
    box->setIndex(2);
    w.key(Qt::Key_Down); // "charlie", on the window's bottom row
    EXPECT_EQ(box->index(), 3);
    EXPECT_EQ(box->scrollOffset(), H);
    // Index 3 less one row scrolled away puts the highlight on window row 2. After sorting
    // "charlie" has index 2, so the offset must fall to 0 to keep it on that row.
    const int rowInWindow = box->index() - box->scrollOffset() / H;
    box->setSorted(true);
    QStringList labels;
    for (int i = 0; i < box->length(); ++i) {
        labels << box->getItem(i)->label;
        EXPECT_EQ(box->getItem(i)->index, i);
    }
    EXPECT_EQ(labels, (QStringList{ "alpha", "bravo", "charlie", "delta", "echo" }));
    EXPECT_EQ(box->getItem(box->index())->label, "charlie");
    EXPECT_EQ(box->index() - box->scrollOffset() / H, rowInWindow);
    box->addItem(QVariantMap{ { "label", "able" }, { "data", 1 } });
    EXPECT_EQ(box->getItem(0)->label, "able");
    // "able" sorts in at the front and pushes "charlie" from 2 to 3; the highlight moves with the
    // item, not with the number.
    EXPECT_EQ(box->getItem(box->index())->label, "charlie");
}

TEST_F(SimpleComboBoxTest, ClickOutsideClosesTheList)
{
    fill({ "a", "b" });
    box->open();
    w.click({ 600, 400 });
    EXPECT_FALSE(box->dropdown());
    EXPECT_EQ(*log, (QList<int>{ 2, 3 }));
}

TEST_F(SimpleComboBoxTest, KeysThatAnEditKeepsNeverReachTheBox)
{
    fill({ "a", "b", "c" });
    auto *edit = new CSimpleEdit(100, 24);
    edit->setPos(400, 300);
    w.scene.addItem(edit);
    box->open();
    edit->setFocus();
    w.key(Qt::Key_Down);
    // The edit has the focus and uses Down itself, so the open list's highlight stays put.
    EXPECT_EQ(box->index(), 0);
    w.key(Qt::Key_Return); // Enter travels on from the edit and reaches the open list
    EXPECT_FALSE(box->dropdown());
}

TEST_F(SimpleComboBoxTest, HiddenBoxLeavesTheDisplayKeysAlone)
{
    fill({ "a", "b", "c" });
    box->open();
    box->setVisible(false);
    w.key(Qt::Key_Down);
    EXPECT_EQ(box->index(), 0);
    // Hiding did not close the list: once visible, it takes the Down key again without a new
    // open().
    box->setVisible(true);
    w.key(Qt::Key_Down);
    EXPECT_EQ(box->index(), 1);
}

TEST_F(SimpleComboBoxTest, DownInTheBoxOpensAndMovesTheHighlight)
{
    fill({ "a", "b", "c" });
    // The focus makes the difference: a closed box that has it opens on Down and moves from 0 to 1
    // with the same key.
    box->setFocus();
    w.key(Qt::Key_Down);
    EXPECT_TRUE(box->dropdown());
    EXPECT_EQ(box->index(), 1);
}

TEST_F(SimpleComboBoxTest, EditableBoxGivesTheTypedText)
{
    fill({ "a", "b" });
    box->setEditable(true);
    box->setFocus();
    w.type(QStringLiteral("zz"));
    // In an editable box data() is the text itself. The typing goes after the chosen "a", with one
    // change notice for each character.
    EXPECT_EQ(box->data().toString(), "azz");
    EXPECT_EQ(*log, (QList<int>{ 1, 1 }));
}

TEST_F(SimpleComboBoxTest, CleanupEmptiesEverythingAndShowsTheHint)
{
    fill({ "a", "b" });
    box->setHint(QStringLiteral("none"));
    box->open();
    log->clear();
    box->cleanup();
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(box->data().toString(), "");
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(box->index(), -1);
    EXPECT_TRUE(box->isHintShown());
    // Emptying the box leaves the list open and reports one change, not a close.
    EXPECT_TRUE(box->dropdown());
    EXPECT_EQ(*log, (QList<int>{ 1 }));
    EXPECT_FALSE(box->enabled());
}

TEST_F(SimpleComboBoxTest, GeometryChangesCloseTheListAndResetTheWindow)
{
    fill({ "a", "b", "c", "d" });
    box->open();
    w.wheel(row(0), -120);
    box->setWidth(10);
    // The width is never less than the height, so 10 becomes 24, and raising the height to 40
    // below takes the width along.
    EXPECT_EQ(box->width(), H);
    EXPECT_FALSE(box->dropdown());
    EXPECT_EQ(box->scrollOffset(), 0);
    box->setHeight(40);
    EXPECT_EQ(box->width(), 40);
    box->setEnabled(false);
    EXPECT_FALSE(box->enabled());
}
