// The entrance-fee and ad-offer dialogs: texts with their counted words in both languages,
// red numbers, the two forms and their reports.
#include "CAdsOffer.h"
#include "CGameDialogPaymentWarning.h"
#include "CGameEvent.h"
#include "CSimpleButton.h"
#include "support/PackageStage.h"

#include <QRegularExpression>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The tests put each dialog at (400, 225), so these scene points are that position plus BUTTON_Y
// down and 90 to either side: x is 310 for the left button and 490 for the right. CENTRE is where
// the single OK of the notice form stands.
const QPointF LEFT(400 - 90, 225 + CDialogTwoForms::BUTTON_Y);
const QPointF RIGHT(400 + 90, 225 + CDialogTwoForms::BUTTON_Y);
const QPointF CENTRE(400, 225 + CDialogTwoForms::BUTTON_Y);

class CoinDialogsTest : public ::testing::Test
{
protected:
    // GTEST_SKIP leaves SetUp at once, and the test body is then not run, so the tests may use
    // stage without a null check.
    void SetUp() override
    {
        if (!PackageStage::available())
            GTEST_SKIP() << "resources.bin is not built";
        stage = std::make_unique<PackageStage>();
    }
    // The language is set for the whole package, not for one dialog, so the tests set it before
    // they build the dialog whose texts they read.
    void language(const QString &langID) { PackageStage::useLanguage(langID); }

    // The numbers the message marks red, in order.
    static QStringList redNumbers(const QString &html)
    {
        // The capture stops at the next tag, so two marked numbers in one message come out as two
        // entries. The whole content of a span is kept, including a sign or a space if one were
        // marked by mistake.
        static const QRegularExpression span(QStringLiteral("<span class=\"num\">([^<]*)</span>"));
        QStringList numbers;
        for (auto it = span.globalMatch(html); it.hasNext();)
            numbers << it.next().captured(1);
        return numbers;
    }
    static QStringList allNumbers(const QString &text)
    {
        // Matches runs of digits without a sign, so "-3 coins" yields "3", while "1 hour 02
        // minutes" yields "1" and "02" with the leading zero kept.
        static const QRegularExpression digits(QStringLiteral("[0-9]+"));
        QStringList numbers;
        for (auto it = digits.globalMatch(text); it.hasNext();)
            numbers << it.next().captured(0);
        return numbers;
    }

    // The message, every number of it red, and the question when the form asks one.
    static void expectTexts(
        const CDialogTwoForms &dialog, const char *message, bool question, const char *prompt)
    {
        EXPECT_EQ(dialog.messageText(), QString::fromUtf8(message));
        // Comparing the two lists checks order and completeness together: an unmarked number, a
        // marked word or a number split over two spans all make them differ. For a balance of -3
        // the span has to hold "3" alone, with the minus left outside it.
        EXPECT_EQ(redNumbers(dialog.messageHtml()), allNumbers(dialog.messageText()));
        EXPECT_EQ(dialog.promptShown(), question);
        // The prompt's text is compared only in the question form; in the notice form it is enough
        // that no prompt is shown.
        if (question) {
            EXPECT_EQ(dialog.promptText(), QString::fromUtf8(prompt));
        }
    }

    std::unique_ptr<PackageStage> stage;
};

} // namespace

TEST_F(CoinDialogsTest, FeeTextsCountTheirCoinsInBothLanguages)
{
    // One call of show with the texts it must give. An empty prompt does double duty: it also
    // tells the loop to expect the notice form with its single button.
    struct Case
    {
        const char *lang;
        int fee, balance;
        bool creating;
        const char *message;
        const char *prompt; // empty: the OK form
    };
    // The form turns on whether the balance covers the fee: 11 of 11 still asks the question, 4 of
    // 5 gives the notice. The flag picks between the create and the join question. The Russian
    // rows cover the word forms, which follow the last digit except for numbers ending in 11 to
    // 14: 21 монета and 22 монеты, but 111 and 112 монет. In English 1 alone takes the singular.
    const Case cases[] = {
        { "en", 20, 21, true,
            "To play in a game, it is necessary to pay an entrance fee in the sum of 20 coins. You have on "
            "the account 21 coins.",
            "Do you want to create a game?" },
        { "en", 1, 2, false,
            "To play in a game, it is necessary to pay an entrance fee in the sum of 1 coin. You have on the "
            "account 2 coins.",
            "Do you want to join a game?" },
        { "en", 11, 11, true,
            "To play in a game, it is necessary to pay an entrance fee in the sum of 11 coins. You have on "
            "the account 11 coins.",
            "Do you want to create a game?" },
        { "en", 5, 4, true,
            "To play in a game, it is necessary to pay an entrance fee in the sum 5 coins. And at you on the "
            "account of all 4 coins.",
            "" },
        { "ru", 20, 21, true,
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме 20 "
            "монет. У вас на счету 21 монета.",
            "Вы всё ещё хотите создать игру?" },
        { "ru", 22, 112, false,
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме 22 "
            "монеты. У вас на счету 112 монет.",
            "Вы всё ещё хотите принять участие в игре?" },
        { "ru", 3, 111, true,
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме 3 "
            "монеты. У вас на счету 111 монет.",
            "Вы всё ещё хотите создать игру?" },
        { "ru", 14, 13, false,
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме 14 "
            "монет. А у вас на счету всего 13 монет.",
            "" },
        { "ru", 4, 1, false,
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме 4 "
            "монеты. А у вас на счету всего 1 монета.",
            "" },
        // A balance the server got wrong still reads as plain numbers.
        { "en", 20, -3, true,
            "To play in a game, it is necessary to pay an entrance fee in the sum 20 coins. And at you on "
            "the account of all -3 coins.",
            "" },
        { "en", INT_MAX, INT_MAX, false,
            "To play in a game, it is necessary to pay an entrance fee in the sum of 2147483647 coins. You "
            "have on the account 2147483647 coins.",
            "Do you want to join a game?" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.lang).arg(c.fee).arg(c.balance).toStdString());
        language(c.lang);
        // Built anew in each pass, after the language is set, so no text or form of the previous
        // case can carry over into this one.
        auto *dialog = stage->add(new CGameDialogPaymentWarning(), QPointF(400, 225));
        dialog->show(c.fee, c.balance, c.creating);
        EXPECT_TRUE(dialog->isVisible());
        // Every number of the message is red; the prompt carries no number marks.
        const bool question = *c.prompt != 0;
        expectTexts(*dialog, c.message, question, c.prompt);
        // The left button is No, which has a place in the question form alone; the notice keeps
        // just the right button as its OK.
        EXPECT_EQ(dialog->leftButton()->isVisible(), question);
        // The checks above are EXPECTs, which don't leave the function, so this is reached even
        // after a failure and the next pass starts without the old dialog.
        delete dialog;
    }
}

TEST_F(CoinDialogsTest, FeeDialogHidesItselfAndReportsTheButtonOfItsForm)
{
    // One dialog serves all the cases on purpose: the buttons have to move and change correctly as
    // show switches between the forms.
    auto *dialog = stage->add(new CGameDialogPaymentWarning(), QPointF(400, 225));
    QList<std::pair<bool, int>> reports; // (visible at the notice, code)
    // Visibility is read inside the handler, at the moment of the signal. That proves the dialog
    // hides before it reports, which a check after the click could not tell apart from hiding
    // later.
    QObject::connect(dialog, &CDialogTwoForms::changed, [&] {
        reports.append({ dialog->isVisible(), dialog->eventID() });
    });
    struct Case
    {
        int fee, balance;
        bool creating;
        QPointF press;
        int code;
    };
    // The order of the rows matters. The cases with a balance of 19 switch to the notice form, and
    // the two with 25 that follow check that both buttons of the question form work again after
    // it.
    const Case cases[] = {
        { 20, 20, true, RIGHT, CGameEvent::EVENT_MENUITEM_CREATE_GAME },
        { 20, 20, false, RIGHT, CGameEvent::EVENT_MENUITEM_JOIN_GAME },
        { 20, 100, true, LEFT, CGameEvent::EVENT_CANCEL },
        // One coin short: OK alone, on the centre line, whatever the person was doing.
        { 20, 19, true, CENTRE, CGameEvent::EVENT_CLOSED },
        { 20, 19, false, CENTRE, CGameEvent::EVENT_CLOSED },
        // The question after the notice brings No back, and Yes back to its place.
        { 20, 25, false, LEFT, CGameEvent::EVENT_CANCEL },
        { 20, 25, false, RIGHT, CGameEvent::EVENT_MENUITEM_JOIN_GAME },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        dialog->show(c.fee, c.balance, c.creating);
        // Clears what was recorded up to here, so the count below belongs to this one click.
        stage->forgetSounds();
        stage->click(c.press);
        // Has to be an ASSERT, because the next lines read reports[0]. It also fails if one press
        // reports twice.
        ASSERT_EQ(reports.size(), 1);
        // The recorded flag must be false: the dialog was already hidden when it gave notice.
        EXPECT_FALSE(reports[0].first);
        EXPECT_EQ(reports[0].second, c.code);
        EXPECT_EQ(stage->soundCount(QStringLiteral("RSoundClick")), 1);
        // Without this the size check would fail in the second pass, as the list is shared by all
        // the cases.
        reports.clear();
    }
    // In the notice form nothing but OK answers.
    dialog->show(20, 0, true);
    // With a fee of 20 and a balance of 0 the one button stands in the middle, so both side places
    // are empty and a press there must neither report nor hide the dialog.
    stage->click(LEFT);
    stage->click(RIGHT);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // The notice takes the pictures away from the left button and turns the right one into OK,
    // which is why the OK picture is looked for on rightButton.
    EXPECT_TRUE(dialog->leftButton()->frameImage(CSimpleButton::STATE_NORMAL).isNull());
    EXPECT_TRUE(samePicture(dialog->rightButton()->frameImage(CSimpleButton::STATE_NORMAL),
        PackageStage::packaged("RImageButtonOkNormalENG")));
}

TEST_F(CoinDialogsTest, TimeTextsShowHoursAndMinutesOrTheSecondsAlone)
{
    // A number of seconds and the text it must give in one language.
    struct Case
    {
        const char *lang;
        int seconds;
        const char *text;
    };
    // Whole minutes are cut, not rounded: 3725 is 1 hour, 2 minutes and 5 seconds, and the 5 are
    // dropped. Minutes have two digits, zero minutes after full hours are left out, and seconds
    // appear just below one minute, so 59 gives seconds and 61 gives "01 minute". The Russian
    // words are in the case that follows "через", hence 1 секунду and 21 минуту. INT_MAX is 596523
    // hours and 847 seconds, which leaves 14 minutes.
    const Case cases[] = {
        { "en", 10800, "3 hours" },
        { "ru", 10800, "3 часа" },
        { "en", 3725, "1 hour 02 minutes" },
        { "ru", 3725, "1 час 02 минуты" },
        { "en", 3600, "1 hour" },
        { "en", 7260, "2 hours 01 minute" },
        { "ru", 7260, "2 часа 01 минуту" },
        { "en", 61, "01 minute" },
        { "ru", 61, "01 минуту" },
        { "en", 600, "10 minutes" },
        { "en", 1260, "21 minutes" },
        { "en", 3600 * 21 + 31 * 60, "21 hours 31 minutes" },
        { "ru", 1260, "21 минуту" },
        { "ru", 660, "11 минут" },
        { "en", 59, "59 seconds" },
        { "ru", 59, "59 секунд" },
        { "ru", 22, "22 секунды" },
        { "ru", 1, "1 секунду" },
        { "en", 0, "0 seconds" },
        { "ru", 0, "0 секунд" },
        { "ru", 18000 + 5 * 60 + 9, "5 часов 05 минут" },
        // A time the server got wrong reads as none left.
        { "en", -30, "0 seconds" },
        { "en", INT_MAX, "596523 hours 14 minutes" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.lang).arg(c.seconds).toStdString());
        language(c.lang);
        // timeText is static, so the wording is checked here without a dialog; the next test
        // checks it inside the full message.
        EXPECT_EQ(CAdsOffer::timeText(c.seconds), QString::fromUtf8(c.text));
    }
}

TEST_F(CoinDialogsTest, AdOfferTextsInBothFormsAndLanguages)
{
    // The video flag chooses the form: with it the message names the prize and a question follows,
    // without it the prompt stays empty.
    struct Case
    {
        const char *lang;
        int seconds;
        bool video;
        int prize;
        const char *message;
        const char *prompt;
    };
    // In the rows without a video a prize of 50 is still passed, and the expected message must not
    // mention it. The Russian prize needs a different ending from the fee dialog, "на 1 монету"
    // where a balance reads "1 монета". The 75600 seconds of 21 hours take the singular "21 час".
    const Case cases[] = {
        { "en", 3725, true, 50,
            "Your balance will be automatically refilled in 1 hour 02 minutes. You can also refill the "
            "balance on 50 coins after viewing of advertizing video.",
            "Do you want to watch advertizing video?" },
        { "en", 45, true, 1,
            "Your balance will be automatically refilled in 45 seconds. You can also refill the balance on 1 "
            "coin after viewing of advertizing video.",
            "Do you want to watch advertizing video?" },
        { "ru", 61, true, 50,
            "Ваш баланс будет автоматически пополнен через 01 минуту. Вы также можете пополнить свой баланс "
            "на 50 монет после просмотра рекламного видео.",
            "Посмотреть рекламное видео?" },
        { "ru", 3600 * 21, true, 1,
            "Ваш баланс будет автоматически пополнен через 21 час. Вы также можете пополнить свой баланс на "
            "1 монету после просмотра рекламного видео.",
            "Посмотреть рекламное видео?" },
        { "en", 600, false, 50, "Your balance will be automatically refilled in 10 minutes.", "" },
        { "ru", 7260, false, 50, "Ваш баланс будет автоматически пополнен через 2 часа 01 минуту.", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.lang).arg(c.seconds).arg(c.video).toStdString());
        language(c.lang);
        auto *dialog = stage->add(new CAdsOffer(), QPointF(400, 225));
        // The first argument, 100, appears in none of the expected messages.
        dialog->show(100, c.seconds, c.video, c.prize);
        // The leading zero of the minutes is red with its number.
        expectTexts(*dialog, c.message, c.video, c.prompt);
        delete dialog;
    }
}

TEST_F(CoinDialogsTest, AdOfferReportsTheVideoTheCancelOrTheClose)
{
    auto *dialog = stage->add(new CAdsOffer(), QPointF(400, 225));
    auto reports = listen(dialog);
    // Each press that is answered closes the dialog, so show has to be called again before the
    // next one. The prize is left to its default, as this test reads no texts.
    dialog->show(100, 90, true);
    stage->click(RIGHT);
    dialog->show(100, 90, true);
    stage->click(LEFT);
    dialog->show(100, 90, false);
    stage->click(LEFT); // nothing stands there in the notice form
    stage->click(CENTRE);
    dialog->show(100, 90, true); // No comes back with its pictures, Yes to its place
    EXPECT_FALSE(dialog->leftButton()->frameImage(CSimpleButton::STATE_NORMAL).isNull());
    stage->click(RIGHT);
    // Five clicks but four codes: the press at the empty left place of the notice form must add
    // nothing to the list.
    EXPECT_EQ(*reports,
        (QList<int>{ CGameEvent::EVENT_REWARDED_ADS, CGameEvent::EVENT_CANCEL, CGameEvent::EVENT_CLOSED,
            CGameEvent::EVENT_REWARDED_ADS }));
    EXPECT_FALSE(dialog->isVisible());
}
