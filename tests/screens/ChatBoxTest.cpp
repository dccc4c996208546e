// The chat box over sequences of poll replies, its edit line and buttons, and the unread badge.
#include "CChatMessageEntity.h"
#include "CDisplayRate.h"
#include "CGameChatBox.h"
#include "CGameChatBoxItem.h"
#include "CGameEvent.h"
#include "CInputViewBox.h"
#include "CNoticeView.h"
#include "CResourceNames.h"
#include "CSimpleEdit.h"
#include "CSoftKeyboard.h"
#include "CUtils.h"
#include "support/PackageStage.h"

#include <QGraphicsTextItem>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

const QPointF SEND(CGameChatBox::SEND_X, 450 + CGameChatBox::BUTTON_Y);
const QPointF CLOSE(CGameChatBox::CLOSE_X, 450 + CGameChatBox::BUTTON_Y);
const QPointF EDIT(300, 450 + CGameChatBox::EDIT_TOP + 17);

CChatMessageEntity record(int id, const QString &name = QString(), const QString &text = QString())
{
    CChatMessageEntity m;
    m.id = id;
    m.uid = 100 + id;
    m.name = name.isEmpty() ? QStringLiteral("Player %1").arg(id) : name;
    m.message = text.isEmpty() ? QStringLiteral("message %1").arg(id) : text;
    m.time = QDateTime(QDate(2026, 12, 1), QTime(12, 0, id % 60), Qt::UTC);
    return m;
}

// A poll reply's list text: the records of the ids, in the order given.
QString list(std::initializer_list<int> ids)
{
    QStringList parts;
    for (int id : ids)
        parts << record(id).serialize();
    return parts.join(QStringLiteral("|+|"));
}

QList<int> shownIds(const CGameChatBox &box)
{
    QList<int> ids;
    for (const CChatMessageEntity &m : box.messages())
        ids << m.id;
    return ids;
}

class ChatBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>();
        box = stage->add(new CGameChatBox(), QPointF(0, 450));
        reports = listen(box);
    }
    void TearDown() override { CSoftKeyboard::instance()->setSupported(false); }

    std::unique_ptr<PackageStage> stage;
    CGameChatBox *box = nullptr;
    std::shared_ptr<QList<int>> reports;
};

} // namespace

TEST_F(ChatBoxTest, ListsAddNewerMessagesInIdOrderAndCountThoseThatCameWhileHidden)
{
    struct Step
    {
        QString listText;
        QList<int> shown; // newest first
        int newMessages;
        int notices; // notices 57 raised by this step
    };
    const Step steps[] = {
        // The first list counts every message it leaves in the box.
        { list({ 1, 2 }), { 2, 1 }, 2, 1 },
        // Three new ones in any order go on top by id.
        { list({ 8, 1, 9, 2, 7 }), { 9, 8, 7, 2, 1 }, 5, 1 },
        // The same text again, and a list of nothing newer, change nothing.
        { list({ 8, 1, 9, 2, 7 }), { 9, 8, 7, 2, 1 }, 5, 0 },
        { list({ 3, 9, 4 }), { 9, 8, 7, 2, 1 }, 5, 0 },
        // Seven new ones: the box keeps the five newest and the count grows by five.
        { list({ 16, 10, 11, 12, 13, 14, 15 }), { 16, 15, 14, 13, 12 }, 10, 1 },
        // Missing, empty and unreadable texts take what can be read and nothing else.
        { QString(), { 16, 15, 14, 13, 12 }, 10, 0 },
        { QStringLiteral("{not json|+||+|") + record(17).serialize() + QStringLiteral("|+|[1,2]"),
            { 17, 16, 15, 14, 13 }, 11, 1 },
        { QStringLiteral("|+|"), { 17, 16, 15, 14, 13 }, 11, 0 },
    };
    int step = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(step++);
        reports->clear();
        box->setMessages(s.listText);
        EXPECT_EQ(shownIds(*box), s.shown);
        EXPECT_EQ(box->newMessages(), s.newMessages);
        EXPECT_EQ(reports->count(CGameEvent::EVENT_CHAT_NOTICE), s.notices);
        EXPECT_EQ(reports->size(), s.notices);
    }

    // Showing the box clears the count; messages that come while it is shown raise nothing.
    box->setVisible(true);
    EXPECT_EQ(box->newMessages(), 0);
    reports->clear();
    box->setMessages(list({ 18, 19 }));
    EXPECT_EQ(shownIds(*box), (QList<int>{ 19, 18, 17, 16, 15 }));
    EXPECT_EQ(box->newMessages(), 0);
    EXPECT_TRUE(reports->isEmpty());
    // Hidden again, only what comes after counts.
    box->setVisible(false);
    box->setMessages(list({ 20 }));
    EXPECT_EQ(box->newMessages(), 1);
}

TEST_F(ChatBoxTest, LinesStandNewestAtTheBottomEachOlderOneFainterOverTheBand)
{
    EXPECT_EQ(box->bandTop(), CGameChatBox::EDIT_TOP - 10); // the strip of the edit line alone
    box->setMessages(list({ 1, 2, 3, 4, 5, 6 }));
    box->setVisible(true);
    ASSERT_EQ(box->lines().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CGameChatBoxItem *line = box->lines()[i];
        EXPECT_DOUBLE_EQ(line->opacity(), 1.0 - 0.15 * i);
        EXPECT_EQ(line->y(), CGameChatBox::EDIT_TOP - 30 * (i + 1));
        EXPECT_EQ(line->plainText(), QStringLiteral("Player %1: message %1").arg(6 - i));
    }
    EXPECT_EQ(box->bandTop(), CGameChatBox::EDIT_TOP - 30 * 5 - 10);

    // After a reset the lines go, and a new server's messages show from its first id on.
    box->reset();
    EXPECT_TRUE(box->lines().isEmpty());
    box->setMessages(list({ 1 }));
    EXPECT_EQ(shownIds(*box), QList<int>{ 1 });
    EXPECT_EQ(box->lines().size(), 1);
    EXPECT_EQ(box->bandTop(), CGameChatBox::EDIT_TOP - 30 - 10);
}

TEST_F(ChatBoxTest, NamesAndTextsShowTheirCharactersAsTyped)
{
    struct Case
    {
        QString name, text, shown;
    };
    const QString longText(400, QLatin1Char('W'));
    const Case cases[] = {
        { "<b>Ann</b> & \"Bo\"", "<i>hi</i> &amp; <span class=\"name\">x</span>",
            "<b>Ann</b> & \"Bo\": <i>hi</i> &amp; <span class=\"name\">x</span>" },
        { "ru|Иван||en|Ivan", "hello", "Ivan: hello" },
        { "%1 %2", "%2 %1", "%1 %2: %2 %1" },
        { "Zoe", "two\nlines", "Zoe: two lines" },
        { "Zoe", longText, "Zoe: " + longText },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        CGameChatBoxItem line;
        line.setText(record(1, c.name, c.text));
        EXPECT_EQ(line.plainText(), c.shown);
        // One line, cut off at the right edge, never wrapped.
        EXPECT_EQ(line.messageBox->document()->lineCount(), 1);
        EXPECT_TRUE(line.flags() & QGraphicsItem::ItemClipsChildrenToShape);
        EXPECT_EQ(line.boundingRect().width(), CGameChatBoxItem::WIDTH);
    }
}

TEST_F(ChatBoxTest, SendAndCloseReportFromButtonsAndEnter)
{
    box->setVisible(true);
    stage->click(EDIT);
    stage->type(QStringLiteral("Hello <all>"));
    EXPECT_EQ(box->message(), QStringLiteral("Hello <all>"));
    stage->forgetSounds();
    stage->key(Qt::Key_Return);
    EXPECT_EQ(*reports, QList<int>{ CGameEvent::EVENT_CHAT_MESSAGE });
    EXPECT_EQ(stage->soundCount(QStringLiteral("RSoundClick")), 0); // Enter plays nothing
    // The box never empties its line by itself; the owner's cleanup does.
    EXPECT_EQ(box->message(), QStringLiteral("Hello <all>"));
    box->cleanup();
    EXPECT_EQ(box->message(), QString());

    // Enter in an empty line still reports; the owner sends nothing for a blank text.
    stage->click(EDIT);
    stage->key(Qt::Key_Enter);
    stage->click(SEND);
    stage->click(CLOSE);
    EXPECT_EQ(*reports, (QList<int>{ 56, 56, 56, 36 }));
    EXPECT_EQ(stage->soundCount(QStringLiteral("RSoundClick")), 2);
    EXPECT_TRUE(box->isVisible()); // the owner closes it
}

TEST_F(ChatBoxTest, TheEditLineHoldsAtMostTheLongestLineTheServerKeeps)
{
    box->setVisible(true);
    stage->click(EDIT);
    stage->type(QString(CGameChatBox::MAX_CHARS + 10, QLatin1Char('a')));
    EXPECT_EQ(box->message().size(), CGameChatBox::MAX_CHARS);
    EXPECT_EQ(box->mirrorBox()->inputView() != nullptr, true);
}

TEST_F(ChatBoxTest, TheMirrorBoxFollowsTheEditLineWhileTheSoftKeyboardIsUp)
{
    CSoftKeyboard *keyboard = CSoftKeyboard::instance();
    keyboard->setSupported(true);
    box->setVisible(true); // takes the focus, and the keyboard comes up for the edit line
    ASSERT_TRUE(keyboard->isOpen());
    EXPECT_TRUE(box->mirrorBox()->isVisible());
    EXPECT_EQ(box->mirrorBox()->scenePos(), QPointF(CGameChatBox::MIRROR_LEFT, CGameChatBox::MIRROR_TOP));
    keyboard->type(QStringLiteral("typed"));
    EXPECT_EQ(box->message(), QStringLiteral("typed"));
    keyboard->close();
    EXPECT_FALSE(box->mirrorBox()->isVisible());

    // A keyboard for another field is not the box's business.
    auto *other = stage->add(new CSimpleEdit(200, 30), QPointF(100, 100));
    other->setFocus();
    EXPECT_TRUE(keyboard->isOpen());
    EXPECT_FALSE(box->mirrorBox()->isVisible());
}

TEST_F(ChatBoxTest, BadgeShowsPositiveCountsAndCyclesItsFramesAboutSixTimesASecond)
{
    CUtils::setSeed(7);
    auto *badge = stage->add(new CNoticeView(), QPointF(760, 40));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->animateSpeed(), 10); // 60 frames a second
    badge->setNotice(-3);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->notice(), 0);
    badge->setNotice(12);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->countText(), QStringLiteral("12"));
    int clicks = 0;
    QObject::connect(badge, &CNoticeView::clicked, [&] { ++clicks; });
    stage->click(QPointF(760, 40));
    stage->click(QPointF(700, 40));
    EXPECT_EQ(clicks, 1);

    const QChar look = CNoticeView::LOOKS.at(badge->look());
    const int start = badge->frame();
    const QString digits = CNoticeView::FRAME_DIGITS;
    for (int turn = 1; turn <= 8; ++turn) {
        stage->frames(10);
        const int frame = (start + turn) % 4;
        EXPECT_EQ(badge->frame(), frame);
        EXPECT_TRUE(samePicture(badge->picture(),
            PackageStage::packaged(CResourceNames::noticeFrame(look, digits.at(frame).digitValue()))));
    }
    badge->setNotice(0);
    const int stopped = badge->frame();
    stage->frames(40);
    EXPECT_EQ(badge->frame(), stopped);

    // On a display of 24 frames a second every fourth frame turns the picture.
    PackageStage slow;
    slow.scene.setProperty(CDisplayRate::PROPERTY, 24);
    auto *slowBadge = slow.add(new CNoticeView());
    EXPECT_EQ(slowBadge->animateSpeed(), 4);
}
