/*
 * Types into a text field, changes its style and scrolls it, and checks its text, notices, caret
 * and pixels. User edits are logged as changes, while text written by setText() stays silent. The
 * soft keyboard is one shared object: where supported, it opens when a field gains the focus and
 * types through that field's own rules. The later tests cover the read-only view and the panel
 * around it, which copy an edit's text, caret and scroll and place a blinking caret from the edges
 * of the characters.
 */
#include "CInputView.h"
#include "CInputViewBox.h"
#include "CSimpleEdit.h"
#include "CSoftKeyboard.h"
#include "CTimer.h"
#include "CWidgetKit.h"
#include "support/VirtualTime.h"
#include "support/WidgetScene.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
class SimpleEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = new CSimpleEdit(200, 30);
        edit->setPos(100, 100);
        edit->setHint(QStringLiteral("Login"));
        w.scene.addItem(edit);
        log = listen(edit);
    }
    // The keyboard object outlives the test. Left supported, it would open on focus in tests that
    // expect none.
    void TearDown() override { CSoftKeyboard::instance()->setSupported(false); }

    // Gives the edit the focus first, as keys go to the focused item. With an empty text it only
    // sets the focus.
    void focusAndType(const QString &text)
    {
        edit->setFocus();
        w.type(text);
    }

    WidgetScene w;
    CSimpleEdit *edit = nullptr;
    std::shared_ptr<QList<int>> log;
};
} // namespace

TEST_F(SimpleEditTest, OneNoticePerUserEditNoneForTextWrites)
{
    edit->setText(QStringLiteral("abc"));
    // The second argument asks for scrolling to the end; this form reports nothing either.
    edit->setText(QStringLiteral("abcd"), true);
    edit->setStyle({ { "colorText", 0x102030 } });
    EXPECT_TRUE(log->isEmpty());
    edit->setText(QString());
    focusAndType(QStringLiteral("x"));
    EXPECT_EQ(*log, (QList<int>{ CSimpleEdit::EVENT_CHANGE }));
    EXPECT_EQ(edit->text(), "x");
    w.key(Qt::Key_Backspace);
    w.key(Qt::Key_Backspace); // nothing left to delete: no edit, no notice
    EXPECT_EQ(log->size(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    w.key(Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "pasted");
    // The paste counts as one edit, however many characters it brings: two notices become three.
    EXPECT_EQ(log->size(), 3);
}

TEST_F(SimpleEditTest, HintShowsExactlyWhileEmpty)
{
    EXPECT_TRUE(edit->isHintShown());
    edit->setText(QStringLiteral("name"));
    EXPECT_FALSE(edit->isHintShown());
    edit->setText(QString());
    EXPECT_TRUE(edit->isHintShown());
    focusAndType(QStringLiteral("a"));
    EXPECT_FALSE(edit->isHintShown());
    w.key(Qt::Key_Backspace);
    EXPECT_TRUE(edit->isHintShown());
}

TEST_F(SimpleEditTest, RestrictLetsOnlyThePatternThrough)
{
    // A hyphen between two characters makes a range, so "0-9" drops a typed hyphen. At the end of
    // a pattern it stands for itself, so the second case keeps the one in "Host-1" and loses only
    // the slash and the space.
    struct Case
    {
        QString pattern;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        { "0-9", "a1b2-3", "123" },
        { "a-zA-Z0-9.:_-", "Host-1.lan:80/x y", "Host-1.lan:80xy" },
        { "", "any text!", "any text!" },
    };
    for (const Case &c : cases) {
        edit->setText(QString());
        // The same edit serves all cases, so the empty pattern, coming last, also shows that an
        // earlier limit is lifted.
        edit->setRestrict(c.pattern);
        focusAndType(c.typed);
        EXPECT_EQ(edit->text(), c.kept) << c.pattern.toStdString();
    }
}

TEST_F(SimpleEditTest, BackspaceRemovesWholeCharacters)
{
    focusAndType(QStringLiteral("a"));
    w.key(0, QString::fromUtf8("\xF0\x9F\x82\xA1")); // a card from the playing-card block: two code units
    // Length counts UTF-16 units: 1 for the letter and 2 for the card. Deleting just one of the
    // two would leave half a character behind.
    EXPECT_EQ(edit->length(), 3);
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(log->size(), 3);
}

TEST_F(SimpleEditTest, KeysOtherThanEnterStopAtTheField)
{
    QList<int> heard;
    QObject::connect(edit, &CSimpleEdit::keyDown, [&](int key) { heard.append(key); });
    focusAndType(QStringLiteral("q"));
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Return, QStringLiteral("\r"));
    // The letter and the arrow key are used up by the field. Enter is passed on, and its "\r" does
    // not get into the text.
    EXPECT_EQ(heard, (QList<int>{ Qt::Key_Return }));
    EXPECT_EQ(edit->text(), "q");
}

TEST_F(SimpleEditTest, DisabledLookIsOwnAndTypingStillWorks)
{
    // Near the top right, clear of the border and the text, so the pixel is pure background.
    const QPointF inside(290, 103);
    edit->setStyle({ { "colorBackground", 0x806040 } });
    EXPECT_EQ(w.pixelAt(inside), QColor(0x80, 0x60, 0x40));
    w.move({ 290, 110 });
    EXPECT_TRUE(edit->isBrightened());
    // Hovering multiplies each channel by 1.3: 128 gives 166 (A6), 96 gives 125 (7D) and 64 gives
    // 83 (53).
    EXPECT_EQ(w.pixelAt(inside), QColor(0xA6, 0x7D, 0x53));
    edit->setEnabled(false);
    EXPECT_FALSE(edit->isBrightened());
    EXPECT_EQ(w.pixelAt(inside), QColor(0xC0, 0xC0, 0xC0));
    // Qt gives the focus only to enabled items, so the field's disabled state has to be its own
    // flag, not the one of QGraphicsItem.
    focusAndType(QStringLiteral("ok"));
    EXPECT_EQ(edit->text(), "ok");
    EXPECT_EQ(log->size(), 2);
}

TEST_F(SimpleEditTest, StyleTakesOnlySetKeys)
{
    edit->setStyle({ { "colorBorder", 0x663300 }, { "thicknessBorder", 2 } });
    // Starts from the default style and takes over the two keys set above; the fields compared
    // below must match it.
    CSimpleEditStyle expected;
    expected.colorBorder = 0x663300;
    expected.thicknessBorder = 2;
    // Zero, an empty text, false and a null value count as not set, so the fields keep what they
    // had. The border from the first call must survive this one as well.
    edit->setStyle({ { "colorText", 0 }, { "fontFamily", "" }, { "transparentBackground", false },
        { "colorHint", QVariant() } });
    const CSimpleEditStyle &s = edit->style();
    EXPECT_EQ(s.colorBorder, expected.colorBorder);
    EXPECT_EQ(s.thicknessBorder, expected.thicknessBorder);
    EXPECT_EQ(s.colorText, expected.colorText);
    EXPECT_EQ(s.colorBackground, expected.colorBackground);
    EXPECT_EQ(s.fontFamily, expected.fontFamily);
    EXPECT_EQ(s.colorHint, expected.colorHint);
    EXPECT_FALSE(s.transparentBackground);
    EXPECT_EQ(w.pixelAt({ 100, 100 }), QColor(0x66, 0x33, 0x00));
}

TEST(SimpleEditSize, WidthAtLeastHeightAndNoNegatives)
{
    // The constructor raises the width to the height, so 10 by 24 becomes 24 by 24. Negative sizes
    // become 0.
    EXPECT_EQ(CSimpleEdit(10, 24).width(), 24);
    EXPECT_EQ(CSimpleEdit(100, -5).height(), 0);
    CSimpleEdit edit;
    edit.setWidth(-3);
    EXPECT_EQ(edit.width(), 0);
    edit.setHeight(40);
    EXPECT_EQ(edit.height(), 40);
}

TEST_F(SimpleEditTest, PasswordMasksTheTextAndKeepsItFromTheClipboard)
{
    edit->setDisplayAsPassword(true);
    focusAndType(QStringLiteral("secret"));
    EXPECT_EQ(edit->text(), "secret");
    EXPECT_EQ(edit->displayedText(), "******");
    // A marker text: if copy or cut wrote anything, it would be replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Selects everything first; without a selection copy and cut would have nothing to take and
    // the test would prove nothing.
    w.key(Qt::Key_A, QString(), Qt::ControlModifier);
    w.key(Qt::Key_C, QString(), Qt::ControlModifier);
    w.key(Qt::Key_X, QString(), Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    // The cut is refused as a whole, so it does not delete the selected text either.
    EXPECT_EQ(edit->text(), "secret");
}

TEST_F(SimpleEditTest, ScrollFollowsTheCaretAndSetTextScrollsToTheEnd)
{
    const QString longText(60, u'w');
    edit->setText(longText, false);
    EXPECT_EQ(edit->scrollH(), 0);
    edit->setText(longText, true);
    EXPECT_GT(edit->scrollH(), 0);
    EXPECT_LE(edit->scrollH(), int(edit->textWidth()));
    // Far beyond the end on purpose: the value is limited to the largest scroll, which is read
    // back and later compared with what the End key reaches.
    edit->setScrollH(100000);
    const int maxScroll = edit->scrollH();
    edit->setScrollH(-4);
    EXPECT_EQ(edit->scrollH(), 0);
    // Only gives the focus, so that the keys below reach the edit.
    focusAndType(QString());
    w.key(Qt::Key_End);
    EXPECT_EQ(edit->caretIndex(), 60);
    EXPECT_EQ(edit->scrollH(), maxScroll);
    w.key(Qt::Key_Home, QString(), Qt::ShiftModifier);
    EXPECT_EQ(edit->selectionBeginIndex(), 0);
    EXPECT_EQ(edit->selectionEndIndex(), 60);
    // The selection runs from 60 back to 0 and the view follows its moving end, the caret, to the
    // start.
    EXPECT_EQ(edit->scrollH(), 0);
}

TEST_F(SimpleEditTest, SoftKeyboardOpensOnlyWhereSupportedAndTypesAsTheUser)
{
    QSignalSpy up(edit, &CSimpleEdit::softKeyboardActivate);
    QSignalSpy down(edit, &CSimpleEdit::softKeyboardDeactivate);
    edit->setFocus();
    EXPECT_FALSE(CSoftKeyboard::instance()->isOpen()); // desktop: none comes up by itself

    CSoftKeyboard::instance()->setSupported(true);
    edit->setSoftKeyboard(CSoftKeyboard::KEYBOARD_NUMBER);
    // The keyboard opens when the edit gains the focus. The edit already has it, so it must lose
    // it first for setFocus() to count.
    edit->clearFocus();
    edit->setFocus();
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(CSoftKeyboard::instance()->kind(), CSoftKeyboard::KEYBOARD_NUMBER);
    edit->setRestrict(QStringLiteral("0-9"));
    EXPECT_TRUE(CSoftKeyboard::instance()->type(QStringLiteral("95x45")));
    // Soft keys pass through the same restriction as real ones, so the "x" is dropped. The whole
    // string makes one change notice.
    EXPECT_EQ(edit->text(), "9545");
    EXPECT_EQ(*log, (QList<int>{ CSimpleEdit::EVENT_CHANGE }));
    CSoftKeyboard::instance()->close();
    EXPECT_EQ(down.count(), 1);
}

// The pairing that the sign-in and registration screens make between a password edit and its
// mirror panel while the soft keyboard covers the lower part of the screen.
TEST_F(SimpleEditTest, MirrorPanelFollowsItsPasswordEditWhileTheKeyboardIsUp)
{
    CSoftKeyboard::instance()->setSupported(true);
    auto *panel = new CInputViewBox(edit->width(), edit->height());
    panel->setVisible(false);
    panel->setX(30);
    panel->setDisplayAsPassword(true);
    w.scene.addItem(panel);
    edit->setDisplayAsPassword(true);
    edit->tag = QVariant::fromValue(static_cast<QObject *>(panel));
    panel->tag = QVariant::fromValue(static_cast<QObject *>(edit));
    // Hands over text, caret and scroll in one call, so the panel never shows a new text with an
    // old caret.
    auto copy = [&]() { panel->setText(edit->text(), edit->caretIndex(), edit->scrollH()); };
    // The panel is filled before it becomes visible, so it comes up with the edit's present
    // content.
    QObject::connect(edit, &CSimpleEdit::softKeyboardActivate, [&]() {
        copy();
        panel->setY(20);
        panel->setVisible(true);
    });
    QObject::connect(edit, &CSimpleEdit::changed, copy);
    QObject::connect(edit, &CSimpleEdit::keyDown, [&](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            panel->setVisible(false);
    });
    QObject::connect(edit, &CSimpleEdit::softKeyboardDeactivate, [&]() { panel->setVisible(false); });

    // With the keyboard supported, gaining the focus opens it, and that shows the panel.
    edit->setFocus();
    EXPECT_TRUE(panel->isVisible());
    CSoftKeyboard::instance()->type(QStringLiteral("hunter2"));
    EXPECT_EQ(panel->inputView()->text(), "hunter2");
    EXPECT_EQ(panel->inputView()->displayedText(), "*******");
    // The caret stands behind all 7 characters, so it sits at the right edge of the last one,
    // index 6, plus the inner margin of 3.
    EXPECT_DOUBLE_EQ(panel->caretX(), 3 + panel->inputView()->getCharBoundaries(6)->right());
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(panel->inputView()->text(), "hunte2");
    // Left moved the caret from 7 to 6 and Backspace removed the "r" at index 5. The caret is now
    // 5, in front of the "2", and so uses that character's left edge.
    EXPECT_DOUBLE_EQ(panel->caretX(), 3 + panel->inputView()->getCharBoundaries(5)->left());
    w.key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(panel->isVisible());
    // Losing the focus closes the keyboard; the panel was already hidden by Enter.
    edit->clearFocus();
    EXPECT_FALSE(CSoftKeyboard::instance()->isOpen());
}

TEST(InputView, ShowsButCannotBeTypedInto)
{
    WidgetScene w;
    auto *view = new CInputView(200, 30);
    w.scene.addItem(view);
    auto log = listen(view);
    view->setText(QStringLiteral("mirror"));
    // Having the focus is not enough: typing and Backspace change nothing and report nothing.
    view->setFocus();
    w.type(QStringLiteral("zz"));
    w.key(Qt::Key_Backspace);
    EXPECT_EQ(view->text(), "mirror");
    EXPECT_TRUE(log->isEmpty());
}

TEST(InputViewBox, CaretSitsOnCharacterEdgesMinusTheScroll)
{
    // Declared before the box so that the caret's blink timer runs on virtual time for the box's
    // whole life.
    const VirtualTime virtualTime;
    CInputViewBox box(200, 34);
    // Until the first setText() the caret rests at 2. After it, even with an empty text, it is
    // placed from the margin of 3.
    EXPECT_EQ(box.caretX(), 2);
    box.setText(QString(), 0, 0);
    EXPECT_EQ(box.caretX(), 3);
    box.setText(QStringLiteral("abc"), 3, 0);
    const auto third = box.inputView()->getCharBoundaries(2);
    ASSERT_TRUE(third.has_value());
    // A caret behind the last character has no character of its own to stand before, so it takes
    // the right edge of the one in front of it. Elsewhere it takes the left edge of the character
    // at its index.
    EXPECT_DOUBLE_EQ(box.caretX(), 3 + third->right());
    box.setText(QStringLiteral("abc"), 1, 0);
    EXPECT_DOUBLE_EQ(box.caretX(), 3 + box.inputView()->getCharBoundaries(1)->left());
    box.setCaretIndex(-5);
    // A negative index is treated as 0.
    EXPECT_DOUBLE_EQ(box.caretX(), 3 + box.inputView()->getCharBoundaries(0)->left());

    const QString longText(80, u'm');
    box.setText(longText, 80, 10000);
    const int scroll = box.inputView()->scrollH();
    EXPECT_GT(scroll, 0);
    // The view limits the requested 10000 to its real maximum. The caret has to subtract that
    // limited value, or it would land far left of the text.
    EXPECT_DOUBLE_EQ(box.caretX(), 3 + box.inputView()->getCharBoundaries(79)->right() - scroll);
    EXPECT_LE(box.caretX(), 200 + 3);

    const bool shown = box.isCaretShown();
    // The caret switches every 500 ms: 499 leave it as it was and one more turns it over.
    CTimer::advanceVirtualTime(499);
    EXPECT_EQ(box.isCaretShown(), shown);
    CTimer::advanceVirtualTime(1);
    EXPECT_NE(box.isCaretShown(), shown);
    box.setVisible(false);
    CTimer::advanceVirtualTime(500);
    EXPECT_EQ(box.isCaretShown(), shown); // blinks while hidden too
}

TEST(InputViewBox, SizeCountsTheLabel)
{
    QImage label(50, 20, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::red);
    CInputViewBox box(200, 34, label);
    // The width is the field's plus 20; the label's own 50 does not count.
    EXPECT_EQ(box.width(), 220);
    // Without a label the panel adds 30 to the field's height. This label adds 24 more, its height
    // of 20 and another 4.
    EXPECT_EQ(box.height(), 34 + 54);
    box.setImageLabel(QImage());
    EXPECT_EQ(box.height(), 34 + 30);
    box.setWidth(-1);
    // The negative width becomes 0 and the fixed 20 remain, just as the height below comes down to
    // its fixed 30.
    EXPECT_EQ(box.width(), 20);
    EXPECT_EQ(CInputViewBox(-5, -5).height(), 30);
}

TEST(InputViewBox, PasswordPanelShowsOnlyMaskCharacters)
{
    CInputViewBox box(200, 34);
    box.setDisplayAsPassword(true);
    box.setText(QStringLiteral("hunter2"), 7, 0);
    EXPECT_EQ(box.inputView()->displayedText(), "*******");
    // The caret is measured on the mask characters: index 7 is behind the last one, so it takes
    // the right edge of index 6.
    EXPECT_DOUBLE_EQ(box.caretX(), 3 + box.inputView()->getCharBoundaries(6)->right());
}

TEST(WidgetFonts, PackageNamesFindTheirFacesAndMissingFamiliesFallBack)
{
    const QFont missing = CWidgetKit::font(QStringLiteral("No Such Family"), 17);
    EXPECT_EQ(missing.pixelSize(), 17);
    // QFontInfo tells which font is really used, so a name here means that a substitute was found.
    EXPECT_FALSE(QFontInfo(missing).family().isEmpty());
    const QFont laurels = CWidgetKit::font(QStringLiteral("Laurels"), 12);
    // The face may not be installed where the tests run. Then the font must at least ask for it
    // first, ahead of its fallbacks.
    if (QFontDatabase::hasFamily(QStringLiteral("Laurels Medium")))
        EXPECT_EQ(laurels.family(), "Laurels Medium");
    else
        EXPECT_EQ(laurels.families().value(0), "Laurels Medium");
}
