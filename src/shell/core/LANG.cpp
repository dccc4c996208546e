/*
 * Keeps a per-thread table of texts by key and fills it from constant arrays that hold an English
 * and a Russian text in each row. A fill asks for the language once, takes one column and passes
 * each text to setString, so the table holds a single language and lookups never deal with the
 * choice. The language therefore has to be set before the fill: a later setLangID does not
 * translate what is already stored. Pairs lie in a list in insertion order, and a hash gives the
 * position of each key in that list.
 */
#include "LANG.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QPair>

namespace {

// One row of a constant array. The pointers refer to string literals, which live as long as the
// program, so nothing here is owned or freed.
struct Text
{
    const char *key;
    // A row with nullptr here stores nothing in an English fill, so getString then hands back the
    // key, as for "L_COINS2_1".
    const char *en; // nullptr: the key exists in Russian only
    // Must not be null by mistake: store() would skip the row without a word, and the key itself
    // would appear on the screen.
    const char *ru;
};

// clang-format off
const Text kSplashTexts[] = {
    {"L_APP_START", "Start application", "Запуск приложения"},
    {"L_RESOURCES_LOADING", "Loading", "Загрузка"},
    {"L_APP_INIT_FAIL", "Error of initialization of the application.", "Ошибка инициализации приложения."},
    {"L_APP_INIT", "Initialization", "Инициализация"},
};

// Names in braces are stored as they stand; the code that shows a text has to replace them. The
// two languages do not use the same names: the payment and low balance messages have {COST} and
// {BALANCE} in English but {COST2} and {BALANCE2} in Russian, so code that fills them must serve
// both sets. The L_COINS and L_COINS2 words differ in Russian by case, "монету" against "монета",
// which English does not need. A key repeated further down would replace the text of the earlier
// row, since store() goes from top to bottom.
const Text kBuiltInTexts[] = {
    // Server and operation errors: the errorMessage of replies.
    {"L_SERVER_ERROR", "Server error.", "Ошибка игрового сервера."},
    {"L_ENGINE_INIT_FAIL", "Engine init fail.", "Ошибка инициализации игрового движка."},
    {"L_USER_ALREADY_REGISTERED", "User already registered.", "Пользователь с таким логином уже зарегистрирован."},
    {"L_USER_NOT_FOUND", "User isn't found.", "Пользователь не найден."},
    {"L_LOW_BALANCE", "Low balance.", "Недостаточно монет на счёте."},
    {"L_FULL_TEAM_GAME", "The game team is full.", "В игре больше нет свободных мест."},
    {"L_ERROR_CALL", "Error of the call.", "Ошибка процедуры хода игрока."},
    {"L_ERROR_CHAT_MESSAGES", "Error of the procedure of getting the chat messages.", "Ошибка процедуры получения сообщений чата."},
    {"L_ERROR_CHECK_AUTH", "Error of checking authorization.", "Ошибка процедуры проверки авторизации."},
    {"L_ERROR_COST_GAMES", "Error of the procedure of getting the cost of game.", "Ошибка процедуры получения стоимости игры."},
    {"L_ERROR_CREATE_GAME", "Error of the procedure of creating game.", "Ошибка процедуры создания игры."},
    {"L_ERROR_GAME_SNAPSHOT", "Error of the procedure of getting the game snapshot.", "Ошибка процедуры получения состояния игры."},
    {"L_ERROR_INVITE_PLAYER", "Error of the procedure of inviting the player.", "Ошибка процедуры приглашения игрока."},
    {"L_ERROR_JOIN_GAME", "Error of the procedure of joining the game.", "Ошибка процедуры присоединения к игре."},
    {"L_ERROR_LEFT_ALL_GAMES", "Error of the procedure of exiting from all games.", "Ошибка процедуры выхода из всех игр."},
    {"L_ERROR_LEFT_GAME", "Error of the procedure of exiting from the game.", "Ошибка процедуры выхода из игры"},
    {"L_ERROR_LIST_AVAILABLE_GAMES", "Error of the procedure of getting the list of available games.", "Ошибка процедуры получения списка доступных игр."},
    {"L_ERROR_LIST_INVITING_GAMES", "Error of the procedure of getting the list of inviting games.", "Ошибка процедуры получения списка игр, набирающих игроков."},
    {"L_ERROR_LIST_MYPLAYING_GAMES", "Error of the procedure of getting the list of my games.", "Ошибка процедуры получения списка моих игр."},
    {"L_ERROR_LIST_SAVED_GAMES", "Error of the procedure of getting the list of saved games.", "Ошибка процедуры получения списка сохранённых игр."},
    {"L_ERROR_LOGOUT", "Error logout.", "Ошибка процедуры выхода из учётной записи."},
    {"L_ERROR_MESSAGE_ADD", "Error of the procedure of adding the message.", "Ошибка процедуры отправки сообщения."},
    {"L_ERROR_RATING_LIST", "Error of the procedure of getting the list of rating.", "Ошибка процедуры получения рейтинга игроков."},
    {"L_ERROR_REGISTRY", "Error of registration.", "Ошибка процедуры регистрации."},
    {"L_ERROR_REMOVE_GAME", "Error of the procedure of removing the game.", "Ошибка процедуры удаления игры."},
    {"L_ERROR_REMOVE_PLAYER", "Error of the procedure of removing the player.", "Ошибка процедуры удаления игрока."},
    {"L_ERROR_REQUEST_CALL_NPC", "Error of the request of call the NPC.", "Ошибка процедуры запроса хода компьютерного игрока."},
    {"L_ERROR_REQUEST_CARD", "Error of the request of card from pack.", "Ошибка процедуры запроса карты из колоды."},
    {"L_ERROR_REQUEST_CARDS_DISTRIBUTION", "Error of the request of cards distribution.", "Ошибка процедуры запроса раздачи карт."},
    {"L_ERROR_REQUEST_SUIT_NPC", "Error of the request of setting the cards suit.", "Ошибка процедуры запроса масти компьютерного игрока."},
    {"L_ERROR_RESET_TRIGGER", "Error of the procedure of reseting the trigger.", "Ошибка процедуры сброса триггера."},
    {"L_ERROR_RESTORE_GAME", "Error of the procedure of restoring the game.", "Ошибка процедуры восстановления игры."},
    {"L_ERROR_SET_SUIT", "Error of the procedure of restoring the cards suit.", "Ошибка процедуры заказа масти."},
    {"L_ERROR_SINGUP", "Error of signup.", "Ошибка авторизации."},
    {"L_ERROR_START_GAME", "Error of the procedure of starting the game.", "Ошибка процедуры начала игры."},
    {"L_ERROR_USER_NOT_AUTHORIZATED", "User isn't authorized.", "Пользователь не авторизирован."},

    // Checks of the network settings.
    {"L_EMPTY_LOCAL_ADDRESS", "Local address is empty.", "Не указан локальный адрес."},
    {"L_EMPTY_REMOTE_ADDRESS", "Remote address is empty.", "Не указан адрес удалённого сервера."},
    {"L_EMPTY_WEB_SERVER_API_URL", "The link on Web server API is empty.", "Не указан адрес API веб-сервера."},
    {"L_ERROR_LOCAL_ADDRESS", "Local address is invalid.", "Неверный локальный адрес."},
    {"L_ERROR_LOCAL_PORT", "Local port is invalid.", "Неверный локальный порт."},
    {"L_ERROR_REMOTE_PORT", "Remote port is invalid.", "Неверный порт удалённого сервера."},

    // The table screen's status line.
    {"L_PLAYER_CALL", "The player {PLAYER_NAME} call.", "Ходит игрок {PLAYER_NAME}."},
    {"L_PLAYER_REPEAT_CALL", "The player {PLAYER_NAME} repeat call.", "Игрок {PLAYER_NAME} повторяет ход."},
    {"L_PLAYER_PASS", "The player {PLAYER_NAME} pass a call.", "Игрок {PLAYER_NAME} пропускает ход."},
    {"L_PLAYER_SELECTING_SUIT", "The player {PLAYER_NAME} is selecting the cards suit.", "Игрок {PLAYER_NAME} заказывает масть."},
    {"L_PLAYER_TAKE_CARD_FROM_PACK", "The player {PLAYER_NAME} take card from a pack.", "Игрок {PLAYER_NAME} берёт карту из колоды."},
    {"L_PLAYER_TAKE_1_CARD_FROM_PACK", "The player {PLAYER_NAME} take one card from a pack.", "Игрок {PLAYER_NAME} берёт одну карту из колоды."},
    {"L_PLAYER_TAKE_2_CARDS_FROM_PACK", "The player {PLAYER_NAME} take two cards from a pack.", "Игрок {PLAYER_NAME} берёт две карты из колоды."},
    {"L_PLAYER_TAKE_5_CARDS_FROM_PACK", "The player {PLAYER_NAME} take five cards from a pack.", "Игрок {PLAYER_NAME} берёт пять карт из колоды."},
    {"L_YOUR_CALL", "Your call.", "Ваш ход."},
    {"L_SHUFFLING_CARDS", "Cards shuffling.", "Тасуем карты."},
    {"L_DISTRIBUTION_CARDS", "Cards distribution.", "Идёт раздача карт."},

    // Statistics: inside user descriptions, on the player card, on the profile.
    {"L_STARTED_GAMES", "Started games:", "Игр начато:"},
    {"L_FINISHED_GAMES", "Finished games:", "Игр завершено:"},
    {"L_WINS_GAMES", "Victories:", "Победы:"},
    {"L_LOSES_GAMES", "Losses:", "Проигрыши:"},
    {"L_PLAYER_SCORES", "Scores:", "Очки:"},
    {"L_LABEL_GAMES_STARTED", "Started games:", "Игр начато:"},
    {"L_LABEL_GAMES_FINISHED", "Finished games:", "Игр завершено:"},
    {"L_LABEL_VICTORIES", "Victories:", "Победы:"},
    {"L_LABEL_LOSSES", "Losses:", "Проигрыши:"},
    {"L_LABEL_SCORES", "Scores:", "Очки:"},
    {"L_PLAYER_BALANCE", "Balance:", "Баланс:"},

    // Plural words: for last digit 1, for 2 to 4, for the rest (and 11 to 19).
    {"L_HOURS_1", "hour", "час"},
    {"L_HOURS_234", "hours", "часа"},
    {"L_HOURS_056789", "hours", "часов"},
    {"L_MINUTES_1", "minute", "минуту"},
    {"L_MINUTES_234", "minutes", "минуты"},
    {"L_MINUTES_056789", "minutes", "минут"},
    {"L_SECONDS_1", "second", "секунду"},
    {"L_SECONDS_234", "seconds", "секунды"},
    {"L_SECONDS_056789", "seconds", "секунд"},
    {"L_COINS_1", "coin", "монету"},
    {"L_COINS_234", "coins", "монеты"},
    {"L_COINS_056789", "coins", "монет"},
    {"L_COINS2_1", nullptr, "монета"},
    {"L_COINS2_234", nullptr, "монеты"},
    {"L_COINS2_056789", nullptr, "монет"},

    // Coin messages.
    {"L_ADS_MESSAGE",
     "Your balance will be automatically refilled in {TIME_REMAINED}. You can also refill the balance on {PRIZE} after viewing of advertizing video.",
     "Ваш баланс будет автоматически пополнен через {TIME_REMAINED}. Вы также можете пополнить свой баланс на {PRIZE} после просмотра рекламного видео."},
    {"L_ADS_OFFER", "Do you want to watch advertizing video?", "Посмотреть рекламное видео?"},
    {"L_REMUNERATE_MESSAGE", "Your balance will be automatically refilled in {TIME_REMAINED}.",
     "Ваш баланс будет автоматически пополнен через {TIME_REMAINED}."},
    {"L_PAYMENT_WARNING_GAME_CREATE_MESSAGE",
     "To play in a game, it is necessary to pay an entrance fee in the sum of {COST}. You have on the account {BALANCE}.",
     "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме {COST2}. У вас на счету {BALANCE2}."},
    {"L_PAYMENT_WARNING_GAME_JOIN_MESSAGE",
     "To play in a game, it is necessary to pay an entrance fee in the sum of {COST}. You have on the account {BALANCE}.",
     "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме {COST2}. У вас на счету {BALANCE2}."},
    {"L_PAYMENT_WARNING_GAME_CREATE_PROMPT", "Do you want to create a game?", "Вы всё ещё хотите создать игру?"},
    {"L_PAYMENT_WARNING_GAME_JOIN_PROMPT", "Do you want to join a game?", "Вы всё ещё хотите принять участие в игре?"},
    {"L_LOW_BALANCE_GAME_CREATE_MESSAGE",
     "To play in a game, it is necessary to pay an entrance fee in the sum {COST}. And at you on the account of all {BALANCE}.",
     "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме {COST2}. А у вас на счету всего {BALANCE2}."},
    {"L_LOW_BALANCE_GAME_JOIN_MESSAGE",
     "To play in a game, it is necessary to pay an entrance fee in the sum {COST}. And at you on the account of all {BALANCE}.",
     "Для того, чтобы принять участие в игре, необходимо заплатить вступительный взнос в сумме {COST2}. А у вас на счету всего {BALANCE2}."},

    // Other.
    {"L_ANONYMOUS", "* A n o n y m o u s *", "* А н о н и м *"},
    {"L_ANY_NETWORK_ADDRESS", "Any address", "Любой адрес"},
    {"L_DARK_HORSE", "Dark house.", "Тёмная лошадка."},
    {"L_DATE_GAME_SAVED", "{DATETIME}", "{DATETIME}"},
    {"L_FILE_IMAGES", "Images.", "Файлы изображения."},
    {"L_SELECT_AVATAR_LOAD", "Load avatar's image.", "Загрузка изображения аватара."},
    {"L_GAME_CREATOR", "Creator", "создатель"},
    {"L_GAME_TITLE", "The Card Game Kestrum.", "Карточная игра «Кеструм»."},
    {"L_APP_NAME", "Kestrum", "Кеструм"},
    {"L_APP_AUTHOR", "The Kestrum team", "Команда «Кеструма»"},
};
// clang-format on

struct Table
{
    QList<QPair<QString, QString>> pairs; // in insertion order
    // Stays right because pairs are only appended, changed in place or cleared together with this
    // hash. Removing a pair from the middle would shift the later ones and leave their positions
    // here wrong.
    QHash<QString, qsizetype> index; // key -> position in pairs
    QString langID;
    // A flag of its own rather than a test for an empty langID, so that even an empty code given
    // to setLangID counts as chosen and is not replaced by the system's.
    bool langKnown = false;
};

// One instance for each thread, so no lock is needed. A new thread begins with no texts and no
// known language: it has to run its own fill, and a setLangID made on another thread does not
// reach it.
thread_local Table g_table;

// Cuts the locale name at the first underscore. A name without one is kept whole, so "C" becomes
// "c". Lower case matters because isRussian() compares with "ru" exactly.
QString systemLangID()
{
    // "ru_RU" -> "ru"; the C locale reports "C", which is English here like any other.
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0).toLower();
}

// Takes the array by reference so that its length N is deduced: a new row is picked up without a
// count to keep in step.
template <size_t N> void store(const Text (&texts)[N])
{
    // Read once before the loop, so that one fill cannot mix languages. When no language was set
    // on this thread, this call also fixes it to the system's.
    const bool ru = LANG::isRussian();
    for (const Text &t : texts) {
        const char *text = ru ? t.ru : t.en;
        // A missing text is skipped, not stored as empty: an empty entry would be found by
        // getString and shown as a blank instead of the key. Skipping also leaves alone a text
        // that the key already had.
        if (text)
            LANG::setString(QString::fromUtf8(t.key), QString::fromUtf8(text));
    }
}

} // namespace

// Falls back on the key only when the key is absent; a text stored as empty comes back empty. The
// result alone does not tell a missing key from a text equal to its key, for which contains() is
// needed.
QString LANG::getString(const QString &key)
{
    const auto it = g_table.index.constFind(key);
    return it == g_table.index.cend() ? key : g_table.pairs.at(*it).second;
}

void LANG::setString(const QString &key, const QString &text)
{
    const auto it = g_table.index.constFind(key);
    if (it != g_table.index.cend()) {
        // Changed in place, so the pair keeps its position and count() does not grow when the same
        // array is stored twice.
        g_table.pairs[*it].second = text;
        return;
    }
    // The size before the append is the position the new pair will get: with 4 pairs stored, the
    // fifth is entered as 4. Appending first would enter 5, one past the last pair.
    g_table.index.insert(key, g_table.pairs.size());
    g_table.pairs.append({ key, text });
}

bool LANG::contains(const QString &key)
{
    return g_table.index.contains(key);
}

int LANG::count()
{
    return static_cast<int>(g_table.pairs.size());
}

// Empties both containers together, since a position left in the index would point past the end of
// the list. The language stays as it was, so the next fill uses the same one.
void LANG::clear()
{
    g_table.pairs.clear();
    g_table.index.clear();
}

// Asks the system at most once on each thread, and not at all if setLangID came first. A change of
// the system's language while the program runs is not noticed after that.
QString LANG::langID()
{
    if (!g_table.langKnown) {
        g_table.langID = systemLangID();
        g_table.langKnown = true;
    }
    return g_table.langID;
}

// Keeps the code exactly as given, without the lower-casing applied to the system's name: "RU" or
// "ru_RU" would select English.
void LANG::setLangID(const QString &langID)
{
    g_table.langID = langID;
    g_table.langKnown = true;
}

void LANG::storeSplashTexts()
{
    store(kSplashTexts);
}

// Shares no key with the splash texts, so the two fills may run in either order. When refilling in
// another language, call clear() first: going from Russian to English would otherwise leave the
// Russian L_COINS2 words in the table.
void LANG::storeBuiltInTexts()
{
    store(kBuiltInTexts);
}
