/*
 * Checks the text tables that LANG fills for a language code, and pins a few constants of CGameDef
 * and CGameEvent. The LANG tests share one fixture: fill() empties the table, sets the language
 * and stores the texts, a test then looks texts up by key, and the teardown empties the table
 * again. The table belongs to the calling thread and outlives a single lookup, so a test has to
 * call fill() before it expects any text. A key that is not in the table comes back unchanged, and
 * several checks use this to notice a missing text.
 */
#include "LANG.h"
#include "CGameDef.h"
#include "CGameEvent.h"

#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

class LangTest : public ::testing::Test
{
protected:
    // The clear comes first so that keys of the previous language cannot stay and raise the count.
    // The language must be set before the two store calls, as they take no argument of their own.
    void fill(const QString &langID)
    {
        LANG::clear();
        LANG::setLangID(langID);
        LANG::storeSplashTexts();
        LANG::storeBuiltInTexts();
    }
    void TearDown() override { LANG::clear(); }
};

TEST_F(LangTest, BuiltInSetsHaveTheirSizesAndTexts)
{
    struct Case
    {
        const char *langID;
        // Size of the whole table after both store calls, so adding a built-in text means changing
        // this number in the rows of that language.
        int keys;
        const char *key;
        const char *text;
    };
    // The "de" row pins the fallback: German gets the 99 English keys and the English text.
    // Placeholders such as {COST} stay in the looked-up text for the caller to fill in.
    const Case cases[] = {
        { "en", 99, "L_ERROR_LEFT_GAME", "Error of the procedure of exiting from the game." },
        { "ru", 102, "L_ERROR_LEFT_GAME", "Ошибка процедуры выхода из игры" },
        { "en", 99, "L_DARK_HORSE", "Dark house." },
        { "ru", 102, "L_GAME_TITLE", "Карточная игра «Кеструм»." },
        { "ru", 102, "L_COINS2_1", "монета" },
        { "en", 99, "L_COINS2_1", "L_COINS2_1" }, // Russian-only key comes back as itself
        { "de", 99, "L_APP_INIT", "Initialization" },
        { "ru", 102, "L_APP_START", "Запуск приложения" },
        { "en", 99, "L_PAYMENT_WARNING_GAME_JOIN_MESSAGE",
            "To play in a game, it is necessary to pay an entrance fee in the sum of {COST}. You have on the "
            "account {BALANCE}." },
        { "ru", 102, "L_LOW_BALANCE_GAME_CREATE_MESSAGE",
            "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме "
            "{COST2}. А у вас на "
            "счету всего {BALANCE2}." },
    };
    for (const Case &c : cases) {
        fill(c.langID);
        EXPECT_EQ(LANG::count(), c.keys) << c.langID;
        EXPECT_EQ(LANG::getString(c.key), QString::fromUtf8(c.text)) << c.langID << " " << c.key;
    }
}

TEST_F(LangTest, EveryRussianKeyHasItsOwnRussianText)
{
    // English is collected first because the refill below replaces the table; keys and english run
    // in parallel by index.
    fill("en");
    QStringList keys;
    QStringList english;
    for (const char *k : { "L_ENGINE_INIT_FAIL", "L_USER_NOT_FOUND", "L_LOW_BALANCE", "L_FULL_TEAM_GAME",
             "L_ERROR_CALL", "L_ERROR_SET_SUIT", "L_EMPTY_WEB_SERVER_API_URL", "L_ERROR_REMOTE_PORT" }) {
        keys << QString::fromLatin1(k);
        english << LANG::getString(keys.last());
    }
    fill("ru");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString ru = LANG::getString(keys[i]);
        // An absent key would come back as itself, and a text left in English would equal the one
        // collected above.
        EXPECT_NE(ru, keys[i]);
        EXPECT_NE(ru, english[i]);
        // The letter ё is listed by itself because it lies outside the range а-я in Unicode.
        EXPECT_TRUE(ru.contains(QRegularExpression(QStringLiteral("[а-яё]")))) << keys[i].toStdString();
    }
}

TEST_F(LangTest, RussianOperationErrorsNameTheProcedure)
{
    // Every operation's error reads "Ошибка процедуры ..." and ends with a full stop, but
    // for the sign-in and authorisation texts, and the exit text that has no full stop.
    const char *const operations[] = { "CALL", "CHAT_MESSAGES", "CHECK_AUTH", "COST_GAMES", "CREATE_GAME",
        "GAME_SNAPSHOT", "INVITE_PLAYER", "JOIN_GAME", "LEFT_ALL_GAMES", "LEFT_GAME", "LIST_AVAILABLE_GAMES",
        "LIST_INVITING_GAMES", "LIST_MYPLAYING_GAMES", "LIST_SAVED_GAMES", "LOGOUT", "MESSAGE_ADD",
        "RATING_LIST", "REGISTRY", "REMOVE_GAME", "REMOVE_PLAYER", "REQUEST_CALL_NPC", "REQUEST_CARD",
        "REQUEST_CARDS_DISTRIBUTION", "REQUEST_SUIT_NPC", "RESET_TRIGGER", "RESTORE_GAME", "SET_SUIT",
        "SINGUP", "START_GAME", "USER_NOT_AUTHORIZATED" };
    fill("ru");
    // A set drops duplicates, so two operations sharing one text would leave fewer than the 30
    // entries expected below.
    QSet<QString> texts;
    for (const char *op : operations) {
        const QString key = QStringLiteral("L_ERROR_") + QLatin1String(op);
        const QString text = LANG::getString(key);
        texts.insert(text);
        if (key == "L_ERROR_SINGUP") {
            EXPECT_EQ(text, "Ошибка авторизации.");
        } else if (key == "L_ERROR_USER_NOT_AUTHORIZATED") {
            EXPECT_EQ(text, "Пользователь не авторизирован.");
        } else {
            EXPECT_TRUE(text.startsWith("Ошибка процедуры ")) << op;
            // Compares two truth values, so the exit text also fails if it gains a full stop.
            EXPECT_EQ(text.endsWith('.'), key != "L_ERROR_LEFT_GAME") << op;
        }
    }
    EXPECT_EQ(texts.size(), 30) << "each operation has its own text";
}

TEST_F(LangTest, LookupAndReplacement)
{
    fill("en");
    EXPECT_EQ(LANG::getString(""), "");
    // A message that is no key passes through whole, so raw error text can go through the same
    // lookup.
    EXPECT_EQ(LANG::getString("no such column: hid"), "no such column: hid");
    const int before = LANG::count();
    // Setting a key that exists overwrites its text and keeps the count; only a new key adds one.
    LANG::setString("L_YOUR_CALL", "Go!");
    EXPECT_EQ(LANG::getString("L_YOUR_CALL"), "Go!");
    EXPECT_EQ(LANG::count(), before);
    LANG::setString("L_NEW", "new");
    EXPECT_EQ(LANG::count(), before + 1);
    EXPECT_EQ(
        LANG::getString("L_DATE_GAME_SAVED").replace("{DATETIME}", "2026-12-27 11:00"), "2026-12-27 11:00");
}

TEST_F(LangTest, EachThreadHasItsOwnTable)
{
    fill("ru");
    QString inWorker;
    // Starts at -1 so that a worker that did not run is not taken for one that found an empty
    // table.
    int workerCount = -1;
    QThread *worker = QThread::create([&] {
        workerCount = LANG::count();
        inWorker = LANG::getString("L_SERVER_ERROR");
    });
    worker->start();
    // The wait must come before the checks, as the worker writes to these locals by reference.
    worker->wait();
    delete worker;
    EXPECT_EQ(workerCount, 0);
    EXPECT_EQ(inWorker, "L_SERVER_ERROR");
    EXPECT_EQ(LANG::getString("L_SERVER_ERROR"), "Ошибка игрового сервера.");
}

TEST(GameDef, MenuOrderAndPollTimers)
{
    ASSERT_EQ(CGameDef::MENU_ITEMS.front().id, CGameDef::ID_MENUITEM_HOME);
    ASSERT_EQ(CGameDef::MENU_ITEMS.back().id, CGameDef::ID_MENUITEM_EXIT);
    for (const auto &item : CGameDef::MENU_ITEMS)
        EXPECT_NE(item.id, CGameDef::ID_MENUITEM_FULLSCREEN);
    // 102 polls the games open for joining, 103 the user's own game: not the reverse.
    EXPECT_EQ(CGameDef::POLL_TIMERS[1].request, 20015);
    EXPECT_EQ(CGameDef::POLL_TIMERS[2].request, 20014);
    EXPECT_EQ(CGameDef::POLL_TIMERS[5].interval, 10000);
    // Both ends belong to the range, hence the + 1.
    EXPECT_EQ(CGameEvent::LAST - CGameEvent::FIRST + 1, 59);
    EXPECT_EQ(CGameEvent::EVENT_PLAYER_CARD_GO, 29);
}
