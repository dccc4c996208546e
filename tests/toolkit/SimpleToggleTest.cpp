/*
 * Drives check boxes and radio buttons through simulated pointer, touch and clock input, then
 * compares their states, event logs and painted pixels. Pressing a toggle just reports down and
 * up; its value moves through setChecked, which reports a change when the value really differs.
 * The radio test therefore supplies an owner that listens to the buttons and sets their values in
 * reply. Tests of doClick hold a VirtualTime and advance the clock by hand, so no real waiting
 * takes place.
 */
#include "CSimpleCheckBox.h"
#include "CSimpleRadioButton.h"
#include "CTimer.h"
#include "support/VirtualTime.h"
#include "support/WidgetScene.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
QImage picture(QColor color)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The scene rectangle starts at -20, so an item at the origin is painted around pixel (20, 20).
// The item must be taken out again before returning: the scene deletes items it still holds, and
// callers pass objects that live on the stack.
QImage render(QGraphicsItem &item)
{
    QGraphicsScene scene(-20, -20, 40, 40);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    scene.addItem(&item);
    QPainter painter(&image);
    scene.render(&painter);
    painter.end();
    scene.removeItem(&item);
    return image;
}

// The owner of a radio group, as the options and network screens keep one: it alone
// decides which button is checked.
struct RadioGroupOwner
{
    // A button's index is used as its position here, so buttons must be appended in index order.
    QList<CSimpleRadioButton *> buttons;
    int current = -1;
    QList<QPair<int, int>> changes; // (button index, eventID)

    void watch(CSimpleRadioButton *b)
    {
        QObject::connect(b, &CSimpleRadioButton::changed, b, [this, b]() {
            if (b->eventID() == CSimpleRadioButton::EVENT_CHANGE)
                changes.append({ b->index, b->eventID() });
            // setChecked reports its change before it returns, so this handler runs nested. With
            // button 0 current and 1 pressed, 1's change is logged, 0 is unchecked and logs its
            // own change, and then current becomes 1. Updating current earlier would make 0's
            // notice look like a new choice.
            if (b->eventID() == CSimpleRadioButton::EVENT_BUTTON_DOWN && b->index != current) {
                b->setChecked(true);
            } else if (b->eventID() == CSimpleRadioButton::EVENT_CHANGE && b->index != current) {
                // The previous choice's own change notice arrives while it is still current.
                if (current >= 0)
                    buttons[current]->setChecked(false);
                current = b->index;
            }
        });
    }
};
} // namespace

TEST(SimpleCheckBox, PressNeverChangesTheValue)
{
    const VirtualTime virtualTime;
    WidgetScene w;
    auto *box = new CSimpleCheckBox();
    box->setPos(100, 100);
    w.scene.addItem(box);
    auto log = listen(box);
    w.move({ 100, 100 });
    EXPECT_EQ(box->state(), CSimpleCheckBox::STATE_HOVER);
    w.click({ 100, 100 });
    EXPECT_EQ(*log, (QList<int>{ CSimpleCheckBox::EVENT_BUTTON_DOWN, CSimpleCheckBox::EVENT_BUTTON_UP }));
    EXPECT_FALSE(box->checked());
    // The click ends the hover even though the pointer has not moved away.
    EXPECT_EQ(box->state(), CSimpleCheckBox::STATE_NORMAL);
    w.move({ 300, 300 });
    EXPECT_EQ(log->size(), 2); // neither coming over nor leaving is reported

    box->setChecked(true);
    // Repeating the same value adds no event, which is why the log holds 3 entries and not 4.
    box->setChecked(true);
    EXPECT_EQ(log->last(), CSimpleCheckBox::EVENT_CHANGE);
    EXPECT_EQ(log->size(), 3);
    EXPECT_EQ(box->state(), 4);
    w.move({ 100, 100 });
    EXPECT_EQ(box->state(), CSimpleCheckBox::STATE_HOVER + CSimpleCheckBox::STATE_CHECKED);
    w.touchTap({ 100, 100 });
    EXPECT_EQ(box->state(), CSimpleCheckBox::STATE_CHECKED);
    EXPECT_FALSE(box->hovered());
    EXPECT_TRUE(box->checked());

    box->setEnabled(false);
    // A checked toggle's state is its plain state plus 4: 0 + 4 when normal, 3 + 4 when disabled.
    EXPECT_EQ(box->state(), 7);
    log->clear();
    w.click({ 100, 100 });
    box->doClick();
    CTimer::advanceVirtualTime(100);
    EXPECT_TRUE(log->isEmpty());
    box->setEnabled(true);
    EXPECT_EQ(box->state(), 4);
}

TEST(SimpleCheckBox, DoClickIsOnePressAndReleaseAtATime)
{
    const VirtualTime virtualTime;
    CSimpleCheckBox box;
    auto log = listen(&box);
    box.doClick();
    CTimer::advanceVirtualTime(60);
    // The first click is still under way at 60, so this call is dropped. By 100 the release has
    // come and a further doClick is accepted.
    box.doClick();
    CTimer::advanceVirtualTime(40);
    EXPECT_EQ(*log, (QList<int>{ 1, 2 }));
    box.doClick();
    CTimer::advanceVirtualTime(100);
    EXPECT_EQ(*log, (QList<int>{ 1, 2, 1, 2 }));
    EXPECT_FALSE(box.checked());
}

TEST(SimpleToggle, SizeAndFramesFollowTheRadius)
{
    CSimpleRadioButton radio;
    radio.setFrameImage(CSimpleRadioButton::STATE_NORMAL, picture(Qt::red));
    // The size stays 16 although the picture is 24 pixels wide.
    EXPECT_EQ(radio.width(), 16);
    EXPECT_EQ(radio.height(), 16);
    EXPECT_FALSE(radio.showsFallback());
    // States run from 0 to 7, so a picture at 8 does not count as a look; clearing the normal
    // frame brings the drawn look back.
    radio.setFrameImage(8, picture(Qt::green));
    radio.setFrameImage(CSimpleRadioButton::STATE_NORMAL, QImage());
    EXPECT_TRUE(radio.showsFallback());
    // A negative radius gives an empty widget rather than a negative width.
    EXPECT_EQ(CSimpleCheckBox(-4).width(), 0);
}

TEST(SimpleToggle, FallbackLooks)
{
    CSimpleCheckBox box;
    const QImage clear = render(box);
    EXPECT_EQ(clear.pixelColor(20, 20), QColor(Qt::white)); // the middle of an empty square
    box.setChecked(true);
    const QImage crossed = render(box);
    EXPECT_EQ(crossed.pixelColor(20, 20), QColor(0x40, 0x80, 0xB0));
    box.setEnabled(false);
    EXPECT_EQ(render(box).pixelColor(14, 20), QColor(0xA0, 0xA0, 0xA0));

    CSimpleRadioButton radio;
    radio.setChecked(true);
    const QImage on = render(radio);
    EXPECT_EQ(on.pixelColor(20, 20), QColor(0x40, 0x80, 0xF0));
    radio.setEnabled(false);
    EXPECT_EQ(render(radio), on); // the same look enabled and disabled
}

TEST(SimpleRadioButton, GroupOwnerChecksExactlyOne)
{
    WidgetScene w;
    RadioGroupOwner owner;
    for (int i = 0; i < 3; ++i) {
        auto *b = new CSimpleRadioButton();
        b->index = i;
        b->setPos(100 + 50 * i, 100);
        w.scene.addItem(b);
        owner.buttons.append(b);
        owner.watch(b);
    }
    // current is still -1 here, so nothing is unchecked; the notice just makes button 0 current.
    owner.buttons[0]->setChecked(true);
    owner.changes.clear();
    w.click({ 150, 100 });
    EXPECT_FALSE(owner.buttons[0]->checked());
    EXPECT_TRUE(owner.buttons[1]->checked());
    EXPECT_FALSE(owner.buttons[2]->checked());
    EXPECT_EQ(owner.current, 1);
    EXPECT_EQ(owner.changes, (QList<QPair<int, int>>{ { 1, 3 }, { 0, 3 } }));
    owner.changes.clear();
    w.click({ 150, 100 }); // the current choice again: nothing changes
    EXPECT_TRUE(owner.changes.isEmpty());
}
