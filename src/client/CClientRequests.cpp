/*
 * Turns client actions into numbered messages and posts them through CMain::postMessage. Each
 * request method builds a small JSON body, or plain text for the engine start, cleanup and game
 * cost requests, and passes it to postJson() or postText(). Nothing is returned, so a caller
 * learns nothing here about the outcome. The catalogue lists the messages with their body type and
 * field names, but the sending path does not consult it: a changed body has to be changed there
 * too.
 */
#include "CClientRequests.h"

#include "CJsonWriter.h"
#include "CMain.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

// With a warning threshold the debug lines below stay silent until a Qt logging rule enables debug
// output for this category.
Q_LOGGING_CATEGORY(lcRequests, "kestrum.client.requests", QtWarningMsg)

namespace {
using S = CServerMessage;
// The message type tells the receiver how to read the body, so it has to agree with what the
// sending method really wrote.
constexpr int JSON = CTypeMessage::MSG_TYPE_JSON;
constexpr int TEXT = CTypeMessage::MSG_TYPE_STRING;

// Field names shared by the catalogue and the request bodies, so that the two cannot differ in
// spelling. They are built during this file's static initialisation; code that runs earlier, such
// as a static initialiser elsewhere, must not call in here.
const QString HID = QStringLiteral("hid");
const QString USER_ID = QStringLiteral("userID");
const QString OWNER_ID = QStringLiteral("ownerID");
const QString GAME_ID = QStringLiteral("gameID");
} // namespace

// Describes the known requests as rows of message ID, body type and field names. The names stand
// in the order in which the methods below add them.
const QList<CClientRequests::Entry> &CClientRequests::catalogue()
{
    // Built once, on the first call, and constant afterwards, so references and row pointers taken
    // from it stay valid while the program runs.
    static const QList<Entry> rows{
        { S::MSG_ENGINE_INIT, TEXT, {} },
        { S::MSG_SET_ENGINE, JSON, { "type", "host", "port" } },
        { S::MSG_ENGINE_CLEANUP, TEXT, {} },
        { S::MSG_CHECK_AUTH, JSON, { "auth" } },
        { S::MSG_REGISTRATION, JSON, { "login", "password", "fullName" } },
        { S::MSG_SIGNUP, JSON, { "login", "password" } },
        { S::MSG_LOGOUT, JSON, { HID, USER_ID } },
        { S::MSG_SAVE_PROFILE, JSON, { HID, USER_ID, "userName", "avatar" } },
        { S::MSG_DELETE_PROFILE, JSON, { HID, USER_ID } },
        { S::MSG_COST_GAMES, TEXT, {} },
        { S::MSG_CREATE_GAME, JSON, { HID, OWNER_ID } },
        { S::MSG_REMOVE_GAME, JSON, { HID, OWNER_ID, GAME_ID } },
        { S::MSG_LIST_INVITING_GAMES, JSON, { HID, OWNER_ID, GAME_ID } },
        { S::MSG_LIST_AVAILABLE_GAMES, JSON, { HID, USER_ID } },
        { S::MSG_INVITE_PLAYER, JSON, { HID, OWNER_ID, GAME_ID, USER_ID } },
        { S::MSG_REMOVE_PLAYER, JSON, { HID, OWNER_ID, GAME_ID, USER_ID } },
        { S::MSG_JOIN_GAME, JSON, { HID, GAME_ID, USER_ID } },
        { S::MSG_LEFT_GAME, JSON, { HID, USER_ID, GAME_ID } },
        { S::MSG_START_GAME, JSON, { HID, OWNER_ID, GAME_ID } },
        { S::MSG_GAME_SNAPSHOT, JSON, { HID, USER_ID, GAME_ID } },
        { S::MSG_REQUEST_DISTRIBUTION, JSON, { HID, OWNER_ID, GAME_ID } },
        { S::MSG_REQUEST_CARD, JSON, { HID, OWNER_ID, GAME_ID, USER_ID } },
        { S::MSG_CALL, JSON, { HID, USER_ID, GAME_ID, "card" } },
        { S::MSG_SET_SUIT, JSON, { HID, USER_ID, GAME_ID, "suit" } },
        { S::MSG_REQUEST_CALL_NPC, JSON, { HID, OWNER_ID, GAME_ID, USER_ID } },
        { S::MSG_REQUEST_SUIT_NPC, JSON, { HID, OWNER_ID, GAME_ID, USER_ID } },
        { S::MSG_TRIGGER_RESET, JSON, { HID, GAME_ID } },
        { S::MSG_LIST_SAVED_GAMES, JSON, { HID, OWNER_ID } },
        { S::MSG_RESTORE_GAME, JSON, { HID, OWNER_ID, GAME_ID } },
        { S::MSG_RATING_LIST, JSON, { HID, "limit" } },
        { S::MSG_CHAT_MESSAGE, JSON, { HID, USER_ID, GAME_ID, "msg" } },
        { S::MSG_CHAT_MESSAGES, JSON, { HID, GAME_ID } },
        { S::MSG_REMUNERATION, JSON, { HID, USER_ID, "remuneration" } },
    };
    return rows;
}

// Searches the rows from the top and returns the first match, or null for an ID that is not
// listed. The pointer leads into the static list and must not be deleted.
const CClientRequests::Entry *CClientRequests::entry(int msgID)
{
    for (const Entry &row : catalogue())
        if (row.msgID == msgID)
            return &row;
    return nullptr;
}

// Makes a copy of a body fit for the log by replacing the values of three keys with stars. A login
// of "ann" with a password of "x" keeps "ann" and shows *** for the password. Only top-level keys
// are looked at, and other fields appear as they are, so a new confidential field has to be added
// to the list here.
QString CClientRequests::redacted(const QString &body)
{
    // A body that does not parse, or is not an object, becomes an empty object and is logged as
    // such.
    QJsonObject object = QJsonDocument::fromJson(body.toUtf8()).object();
    for (const char *secret : { "hid", "password", "auth" })
        if (object.contains(QLatin1String(secret)))
            object.insert(QLatin1String(secret), QStringLiteral("***"));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void CClientRequests::postJson(int msgID, const CJsonWriter &body)
{
    // The text is rendered once. The log gets a redacted copy, while the message carries this
    // original.
    const QString text = body.text();
    if (lcRequests().isDebugEnabled())
        qCDebug(lcRequests) << msgID << redacted(text);
    CMain::postMessage(msgID, JSON, text);
}

void CClientRequests::postText(int msgID, const QString &text)
{
    // Logs the ID without the text, because redacted() works on JSON objects and cannot mask
    // anything in plain text.
    qCDebug(lcRequests) << msgID;
    CMain::postMessage(msgID, TEXT, text);
}

// The body is the bare storage path, not JSON.
void CClientRequests::engineInit(const QString &storagePath)
{
    postText(S::MSG_ENGINE_INIT, storagePath);
}

void CClientRequests::setEngine(int type, const QString &host, int port)
{
    postJson(S::MSG_SET_ENGINE, CJsonWriter().add("type", type).add("host", host).add("port", port));
}

// Sends the same message as setEngine(), with the kind fixed at 2. The port key is left out rather
// than sent as 0, so not every body of this message has one.
void CClientRequests::setEngineWeb(const QString &host)
{
    // The web kind has no port.
    postJson(S::MSG_SET_ENGINE, CJsonWriter().add("type", 2).add("host", host));
}

void CClientRequests::engineCleanup()
{
    postText(S::MSG_ENGINE_CLEANUP, QString());
}

void CClientRequests::costGames()
{
    postText(S::MSG_COST_GAMES, QString());
}

// The text goes out as the string value of "auth", one of the keys that redacted() masks.
void CClientRequests::checkAuth(const QString &authText)
{
    postJson(S::MSG_CHECK_AUTH, CJsonWriter().add("auth", authText));
}

void CClientRequests::registration(const QString &login, const QString &password, const QString &fullName)
{
    postJson(S::MSG_REGISTRATION,
        CJsonWriter().add("login", login).add("password", password).add("fullName", fullName));
}

void CClientRequests::signUp(const QString &login, const QString &password)
{
    postJson(S::MSG_SIGNUP, CJsonWriter().add("login", login).add("password", password));
}

// Leaves the userID key out altogether instead of sending a zero. The overload below sends the
// same message with the ID.
void CClientRequests::logout(const QString &hid)
{
    postJson(S::MSG_LOGOUT, CJsonWriter().add(HID, hid));
}

void CClientRequests::logout(const QString &hid, int userID)
{
    postJson(S::MSG_LOGOUT, CJsonWriter().add(HID, hid).add(USER_ID, userID));
}

// Name and avatar are sent together every time, so a caller changing one of them has to pass the
// present value of the other.
void CClientRequests::saveProfile(
    const QString &hid, int userID, const QString &userName, const QString &avatar)
{
    postJson(S::MSG_SAVE_PROFILE,
        CJsonWriter().add(HID, hid).add(USER_ID, userID).add("userName", userName).add("avatar", avatar));
}

void CClientRequests::deleteProfile(const QString &hid, int userID)
{
    postJson(S::MSG_DELETE_PROFILE, CJsonWriter().add(HID, hid).add(USER_ID, userID));
}

void CClientRequests::createGame(const QString &hid, int ownerID)
{
    postJson(S::MSG_CREATE_GAME, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID));
}

void CClientRequests::removeGame(const QString &hid, int ownerID, int gameID)
{
    postJson(S::MSG_REMOVE_GAME, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID));
}

void CClientRequests::listInvitingGames(const QString &hid, int ownerID, int gameID)
{
    postJson(
        S::MSG_LIST_INVITING_GAMES, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID));
}

void CClientRequests::listAvailableGames(const QString &hid, int userID)
{
    postJson(S::MSG_LIST_AVAILABLE_GAMES, CJsonWriter().add(HID, hid).add(USER_ID, userID));
}

// Carries two people: ownerID for the game's owner and userID for the player concerned. All three
// numbers are plain ints, so a wrong order compiles and goes out under the wrong keys.
void CClientRequests::invitePlayer(const QString &hid, int ownerID, int gameID, int userID)
{
    postJson(S::MSG_INVITE_PLAYER,
        CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID).add(USER_ID, userID));
}

void CClientRequests::removePlayer(const QString &hid, int ownerID, int gameID, int userID)
{
    postJson(S::MSG_REMOVE_PLAYER,
        CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID).add(USER_ID, userID));
}

// The game comes before the user here, while leftGame() takes the user first. joinGame(hid, 7, 3)
// sends gameID 7 and userID 3; leftGame(hid, 7, 3) sends userID 7 and gameID 3.
void CClientRequests::joinGame(const QString &hid, int gameID, int userID)
{
    postJson(S::MSG_JOIN_GAME, CJsonWriter().add(HID, hid).add(GAME_ID, gameID).add(USER_ID, userID));
}

void CClientRequests::leftGame(const QString &hid, int userID, int gameID)
{
    postJson(S::MSG_LEFT_GAME, CJsonWriter().add(HID, hid).add(USER_ID, userID).add(GAME_ID, gameID));
}

void CClientRequests::startGame(const QString &hid, int ownerID, int gameID)
{
    postJson(S::MSG_START_GAME, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID));
}

// Identifies the asker by userID, not ownerID, so it is not tied to the owner of the game.
void CClientRequests::gameSnapshot(const QString &hid, int userID, int gameID)
{
    postJson(S::MSG_GAME_SNAPSHOT, CJsonWriter().add(HID, hid).add(USER_ID, userID).add(GAME_ID, gameID));
}

void CClientRequests::requestDistribution(const QString &hid, int ownerID, int gameID)
{
    postJson(
        S::MSG_REQUEST_DISTRIBUTION, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID));
}

void CClientRequests::requestCard(const QString &hid, int ownerID, int gameID, int userID)
{
    postJson(S::MSG_REQUEST_CARD,
        CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID).add(USER_ID, userID));
}

// The card travels as a plain number and is not checked here; the caller has to make sure that a
// card was chosen.
void CClientRequests::call(const QString &hid, int userID, int gameID, int card)
{
    postJson(
        S::MSG_CALL, CJsonWriter().add(HID, hid).add(USER_ID, userID).add(GAME_ID, gameID).add("card", card));
}

// Any number is passed on, including the -1 that CClientDisplay::tableSuitSelected() gives without
// a table, so the caller has to filter that out.
void CClientRequests::setSuit(const QString &hid, int userID, int gameID, int suit)
{
    postJson(S::MSG_SET_SUIT,
        CJsonWriter().add(HID, hid).add(USER_ID, userID).add(GAME_ID, gameID).add("suit", suit));
}

// Unlike call(), this sends no card: it names the owner who asks and the player whose move is
// wanted.
void CClientRequests::requestCallNPC(const QString &hid, int ownerID, int gameID, int userID)
{
    postJson(S::MSG_REQUEST_CALL_NPC,
        CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID).add(USER_ID, userID));
}

void CClientRequests::requestSuitNPC(const QString &hid, int ownerID, int gameID, int userID)
{
    postJson(S::MSG_REQUEST_SUIT_NPC,
        CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID).add(USER_ID, userID));
}

// Names the game but no user or owner, so the hid is the sole hint in the body to who sent it.
void CClientRequests::triggerReset(const QString &hid, int gameID)
{
    postJson(S::MSG_TRIGGER_RESET, CJsonWriter().add(HID, hid).add(GAME_ID, gameID));
}

void CClientRequests::listSavedGames(const QString &hid, int ownerID)
{
    postJson(S::MSG_LIST_SAVED_GAMES, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID));
}

void CClientRequests::restoreGame(const QString &hid, int ownerID, int gameID)
{
    postJson(S::MSG_RESTORE_GAME, CJsonWriter().add(HID, hid).add(OWNER_ID, ownerID).add(GAME_ID, gameID));
}

// The length of the list is fixed by RATING_LIMIT; a caller cannot ask for more or fewer.
void CClientRequests::ratingList(const QString &hid)
{
    postJson(S::MSG_RATING_LIST, CJsonWriter().add(HID, hid).add("limit", RATING_LIMIT));
}

// The message is sent as given, even when empty, and with debug logging on it appears in the log
// unmasked.
void CClientRequests::chatMessage(const QString &hid, int userID, int gameID, const QString &msg)
{
    postJson(S::MSG_CHAT_MESSAGE,
        CJsonWriter().add(HID, hid).add(USER_ID, userID).add(GAME_ID, gameID).add("msg", msg));
}

void CClientRequests::chatMessages(const QString &hid, int gameID)
{
    postJson(S::MSG_CHAT_MESSAGES, CJsonWriter().add(HID, hid).add(GAME_ID, gameID));
}

// The amount is the constant REMUNERATION, not a parameter, so every request of this kind names
// the same sum.
void CClientRequests::remuneration(const QString &hid, int userID)
{
    postJson(S::MSG_REMUNERATION,
        CJsonWriter().add(HID, hid).add(USER_ID, userID).add("remuneration", REMUNERATION));
}
