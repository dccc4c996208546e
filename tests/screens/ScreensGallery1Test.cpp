// Shows every dialog, the chat box and the title, menu, book and credits screens once in
// Russian and once in English against the real resource package, and writes the contact
// sheet screens-gallery-1.png to the build directory for a person to look at. A picture
// that the package lacks fails the test where the screen or dialog asks for it.
#include "CAdsOffer.h"
#include "CChatMessageEntity.h"
#include "CEngineError.h"
#include "CFlashLight.h"
#include "CGameChatBox.h"
#include "CGameDialogConfirm.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameEvent.h"
#include "CGameMessageBox.h"
#include "CGameScreenCredits.h"
#include "CGameScreenHelp.h"
#include "CGameScreenIntro.h"
#include "CGameScreenMainMenu.h"
#include "CGameScreenRules.h"
#include "CGameScreenWelcome.h"
#include "CNoticeView.h"
#include "CSimpleButton.h"
#include "CUtils.h"
#include "CWidgetKit.h"
#include "support/PackageStage.h"

#include <QDir>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int COLUMNS = 4;
constexpr qreal PANEL_SCALE = 0.6;
// The screens are laid out on 800 by 450, so a panel on the sheet is 480 by 270.
constexpr int PANEL_W = int(800 * PANEL_SCALE);
constexpr int PANEL_H = int(450 * PANEL_SCALE);
constexpr int GAP = 16;
constexpr int CAPTION_H = 30;
constexpr int HEADER_H = 64;

struct Panel
{
    QString caption;
    QImage picture;
};

// Builds the list in the form setMessages takes: each message serialized, then joined with the
// separator. One text holds "<" and "&", so the picture shows whether such characters survive, and
// some names carry both languages.
QString chatList()
{
    struct Line
    {
        int id;
        const char *name, *text;
    };
    const Line lines[] = {
        { 1, "ru|Мирон||en|Miron", "Всем привет! / Hi all!" },
        { 2, "Vera", "Who is up for a game of four?" },
        { 3, "ru|Пётр||en|Pyotr", "Count me in <3 & bring the queen of spades" },
        { 4, "Anya", "Starting in a minute" },
        { 5, "Vera", "Good luck at the table!" },
    };
    QStringList parts;
    for (const Line &l : lines) {
        CChatMessageEntity m;
        m.id = l.id;
        m.uid = 10 + l.id;
        m.name = QString::fromUtf8(l.name);
        m.message = QString::fromUtf8(l.text);
        parts << m.serialize();
    }
    return parts.join(QStringLiteral("|+|"));
}

class ScreensGallery1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so a build without the package
        // does not fail.
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
    }

    // Every screen and dialog of one language, each drawn on a display of its own.
    QList<Panel> panels(const QString &langID)
    {
        // Any language other than "ru" is tagged EN, so a third one would need a tag of its own.
        const QString tag = langID == "ru" ? QStringLiteral("RU") : QStringLiteral("EN");
        QList<Panel> out;
        // Builds one picture from start to end. The stage is new each time and gone afterwards, so
        // nothing passes from one panel to the next. The build function is called at once, which
        // makes it fine for the lambdas below to capture by reference.
        auto shoot = [&](const QString &caption, const std::function<void(PackageStage &)> &build) {
            PackageStage stage(langID);
            build(stage);
            // Runs some frames first, so that whatever is animated has moved on from its starting
            // state.
            stage.frames(12);
            out.append({ tag + QStringLiteral(" · ") + caption, stage.render(2) });
        };
        // Serves twice: as a panel of its own and as the background that the dialogs are drawn
        // over. It must be added before the dialog.
        auto menuBehind = [](PackageStage &stage) {
            auto *menu = stage.add(new CGameScreenMainMenu());
            menu->setMenuItemEnabled(CGameScreenMainMenu::MENUITEM_PLAY, false);
            menu->setVisible(true);
        };

        shoot("Welcome", [](PackageStage &s) {
            // A fixed seed, set before the screen is built, keeps random choices the same from run
            // to run, so two sheets can be compared by eye.
            CUtils::setSeed(11);
            auto *welcome = s.add(new CGameScreenWelcome());
            welcome->setReady(true);
            welcome->setVisible(true);
            // Gives the five lights different states, 0.55, 0.64, 0.73, 0.82 and 0.91, so the
            // picture shows a range of them.
            for (int i = 0; i < 5; ++i)
                welcome->lights()[i]->setState(0.55 + 0.09 * i, true);
        });
        shoot("Main menu (Play disabled)", menuBehind);
        shoot(
            "Introduction, page 1", [](PackageStage &s) { s.add(new CGameScreenIntro())->setVisible(true); });
        // Page 3 is reached by two presses from the first page, with the book already visible.
        shoot("Introduction, page 3", [](PackageStage &s) {
            auto *book = s.add(new CGameScreenIntro());
            book->setVisible(true);
            s.click(book->book().nextButton);
            s.click(book->book().nextButton);
        });
        shoot("Help, page 2", [](PackageStage &s) {
            auto *book = s.add(new CGameScreenHelp());
            book->setVisible(true);
            s.click(book->book().nextButton);
        });
        shoot("Rules, last page", [](PackageStage &s) {
            auto *book = s.add(new CGameScreenRules());
            book->setVisible(true);
            // Pages on until the button hides, so the number of pages need not be known here. The
            // loop relies on the last page hiding it and would not end otherwise.
            while (book->buttonNextPage()->isVisible())
                s.click(book->book().nextButton);
        });
        shoot("Credits", [](PackageStage &s) { s.add(new CGameScreenCredits())->setVisible(true); });
        shoot("Message box: server unavailable", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameMessageBox())->showMessage(CGameEvent::EVENT_SERVER_UNAVAILABLE);
        });
        shoot("Message box: wrong local port", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameMessageBox())->showMessage(CEngineError::ERROR_LOCAL_PORT);
        });
        // This dialog and the fee and ad dialogs are placed at (400, 225), the middle of the 800
        // by 450 area.
        shoot("Confirm: sign out or quit", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameDialogConfirm(), QPointF(400, 225))
                ->showMessage(CGameDialogConfirm::ID_MESSAGE_CONFIRM_EXIT);
        });
        shoot("Confirm: delete the profile", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameDialogConfirm(), QPointF(400, 225))
                ->showMessage(CGameDialogConfirm::ID_MESSAGE_PROFILE_DELETE);
        });
        shoot("Entrance fee: 20 of 21 coins", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameDialogPaymentWarning(), QPointF(400, 225))->show(20, 21, false);
        });
        // The same fee of 20 as in the panel before, now against a balance of 4, to show the other
        // form of the warning.
        shoot("Entrance fee: balance too low", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CGameDialogPaymentWarning(), QPointF(400, 225))->show(20, 4, true);
        });
        shoot("Ad offer: video for a prize", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CAdsOffer(), QPointF(400, 225))->show(100, 3725, true, 50);
        });
        shoot("Ad offer: time alone", [&](PackageStage &s) {
            menuBehind(s);
            s.add(new CAdsOffer(), QPointF(400, 225))->show(100, 42, false);
        });
        shoot("Chat box and unread badge", [&](PackageStage &s) {
            menuBehind(s);
            // Placed at y 450, the bottom edge of the display.
            auto *chat = s.add(new CGameChatBox(), QPointF(0, 450));
            chat->setMessages(chatList());
            chat->setVisible(true);
            // Seeded again just before the badge, for the same repeatable picture.
            CUtils::setSeed(5);
            auto *badge = s.add(new CNoticeView(), QPointF(760, 40));
            badge->setNotice(3);
        });
        return out;
    }
};

} // namespace

TEST_F(ScreensGallery1Test, EveryScreenAndDialogInBothLanguages)
{
    QList<Panel> all = panels(QStringLiteral("ru"));
    const QList<Panel> english = panels(QStringLiteral("en"));
    // Sixteen panels for each language. The sheet shows the Russian ones first, so equal counts
    // keep the two halves in step.
    ASSERT_EQ(all.size(), english.size());
    all += english;

    // Each panel also goes to a file of its own, full size, for a closer look.
    const QString folder = QStringLiteral(KESTRUM_BINARY_DIR "/screens-gallery-1");
    QDir().mkpath(folder);
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].picture.isNull());
        // Numbers are padded to two digits, "01.png" to "32.png", so the files sort in the order
        // of the sheet.
        all[i].picture.save(folder + QStringLiteral("/%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
    }

    // Rounds up, so a last row that is only partly filled still gets its space: 32 panels give 35
    // / 4 = 8 rows, and 33 would give 9.
    const int rows = int((all.size() + COLUMNS - 1) / COLUMNS);
    // With 8 rows the sheet is 16 + 4 * 496 = 2000 wide and 64 + 8 * 316 + 16 = 2608 high.
    QImage sheet(GAP + COLUMNS * (PANEL_W + GAP), HEADER_H + rows * (PANEL_H + CAPTION_H + GAP) + GAP,
        QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the gaps would show noise without this.
    sheet.fill(QColor(0x14, 0x22, 0x1A));
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.setPen(QColor(0xF3, 0xE6, 0xC4));
    p.setFont(CWidgetKit::font(QStringLiteral("Laurels"), 30));
    p.drawText(QRect(GAP, 0, sheet.width() - 2 * GAP, HEADER_H), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral(
            "Kestrum — dialogs, chat, books, credits, welcome and main menu (Russian, then English)"));
    p.setFont(CWidgetKit::font(QStringLiteral("DejaVu Sans"), 15));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const int col = int(i % COLUMNS);
        const int row = int(i / COLUMNS);
        // Panel 5, for example, is in column 1 of row 1, at x 16 + 496 = 512 and y 64 + 316 = 380.
        const QRect frame(
            GAP + col * (PANEL_W + GAP), HEADER_H + row * (PANEL_H + CAPTION_H + GAP), PANEL_W, PANEL_H);
        // Scales the picture down to the panel; the full size is kept in the separate file.
        p.drawImage(frame, all[i].picture);
        p.setPen(QColor(0xC9, 0xA8, 0x5A));
        // Grown by a pixel at the left and top, so the line runs round the picture and not over
        // it.
        p.drawRect(frame.adjusted(-1, -1, 0, 0));
        p.setPen(QColor(0xE8, 0xDC, 0xBE));
        // bottom() is the last row inside the frame, so the caption starts three pixels below the
        // picture and stays within its strip of 30.
        p.drawText(QRect(frame.left(), frame.bottom() + 4, PANEL_W, CAPTION_H - 4),
            Qt::AlignLeft | Qt::AlignVCenter, all[i].caption);
    }
    // The painter must let go of the image before it is saved.
    p.end();
    const QString path = QStringLiteral(KESTRUM_BINARY_DIR "/screens-gallery-1.png");
    ASSERT_TRUE(sheet.save(path));
}
