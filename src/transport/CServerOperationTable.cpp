/*
 * Describes the server operations as data, so that reading a request and posting to the web server
 * follow one table instead of code for each operation. A row ties an interface method to the
 * request that starts it, the rules that turn the payload into named arguments, and the web call
 * with the form fields filled from those arguments. The table is built on first use and then only
 * read; lookups by request, web name or method scan it in order, and the set of integer argument
 * names is derived from it.
 */
#include "CServerOperationTable.h"

#include "CClientMessage.h"
#include "CServerMessage.h"

#include <QSet>
#include <QString>

namespace {

using Table = CServerOperationTable;
using Rule = Table::Rule;
using Payload = Table::Payload;
using RequestField = Table::RequestField;
using FormField = Table::FormField;
using S = CServerMessage;

// The operation's name and member together, so that the two cannot drift apart.
#define KESTRUM_OPERATION(name) #name, &IEngineServerModel::name

// An argument with no source of its own: the argument and the request's field share one name.
RequestField text(const char *name)
{
    return { name, Rule::Text };
}
// Give source when the request's field is named differently from the argument. For the list of
// available games, a request's userID 7 becomes the argument ownerID 7, and the form then sends
// ownerID under the web name userID, again 7.
RequestField integer(const char *name, const char *source = nullptr)
{
    return { name, Rule::Int, source };
}
// The argument's value comes from the table and not from the request, so the null source only
// fills the place before value.
RequestField constant(const char *name, const QVariant &value)
{
    return { name, Rule::Constant, nullptr, value };
}

// These shared fields are copied into the rows when operations() first runs, so that must not
// happen from another file's static initialiser, which could run before they are set.
const RequestField kHid = text("hid");
const RequestField kUserID = integer("userID");
const RequestField kOwnerID = integer("ownerID");
const RequestField kGameID = integer("gameID");

// Form fields sent under the argument's own name. A row that needs another web name writes the
// pair out, web name first, as in { "name", "fullName" }.
const FormField fHid{ "hid" };
const FormField fUserID{ "userID" };
const FormField fOwnerID{ "ownerID" };
const FormField fGameID{ "gameID" };

} // namespace

// The rows live until the program ends and never change, so the pointers and references the
// lookups return stay valid. A request ID or web name must not appear in two rows: the lookups
// stop at the first match and the later row would never be found.
const std::vector<CServerOperationTable::Operation> &CServerOperationTable::operations()
{
    // MSG_ENGINE_INIT and MSG_COST_GAMES have payload rules of their own; every other
    // request needs a JSON payload. No request reaches doGetListMyPlayingGames, and the
    // web-API model answers init itself.
    static const std::vector<Operation> rows{
        { KESTRUM_OPERATION(init), S::MSG_ENGINE_INIT, Payload::StoragePath, {}, nullptr, {} },
        { KESTRUM_OPERATION(doCheckAuth), S::MSG_CHECK_AUTH, Payload::Json,
            { { "hid", Rule::HidFromAuth, "auth" } }, "checkAuth", { fHid } },
        { KESTRUM_OPERATION(doRegistry), S::MSG_REGISTRATION, Payload::Json,
            { text("login"), text("password"), text("fullName") }, "register",
            { { "login" }, { "password" }, { "name", "fullName" } } },
        { KESTRUM_OPERATION(doSignUp), S::MSG_SIGNUP, Payload::Json, { text("login"), text("password") },
            "signUp", { { "login" }, { "password" } } },
        { KESTRUM_OPERATION(doLogout), S::MSG_LOGOUT, Payload::Json, { kHid, kUserID }, "logout",
            { fHid, fUserID } },
        { KESTRUM_OPERATION(doSaveProfile), S::MSG_SAVE_PROFILE, Payload::Json,
            { kHid, kUserID, text("userName"), text("avatar") }, "saveProfile",
            { fHid, fUserID, { "avatar", nullptr, FormValue::Avatar }, { "name", "userName" } } },
        { KESTRUM_OPERATION(doDeleteProfile), S::MSG_DELETE_PROFILE, Payload::Json, { kHid, kUserID },
            "deleteProfile", { fHid, fUserID } },
        { KESTRUM_OPERATION(doRemunerate), S::MSG_REMUNERATION, Payload::Json,
            { kHid, kUserID, integer("remuneration") }, "remunerate", { fHid, fUserID, { "remuneration" } } },
        { KESTRUM_OPERATION(doGetGameSnapshot), S::MSG_GAME_SNAPSHOT, Payload::Json,
            { kHid, kUserID, kGameID }, "gameSnapshot", { fHid, fUserID, fGameID } },
        // The list's filter and reply id are fixed on this road; the web server knows its own.
        { KESTRUM_OPERATION(doGetListInvitingGames), S::MSG_LIST_INVITING_GAMES, Payload::Json,
            { kHid, kOwnerID, constant("excludeOwner", false), { "gameID", Rule::IntOrZero },
                constant("msgID", CClientMessage::MSG_LIST_INVITING_GAMES) },
            "listInvitingGames", { fHid, fOwnerID } },
        { KESTRUM_OPERATION(doGetListAvailableGames), S::MSG_LIST_AVAILABLE_GAMES, Payload::Json,
            { kHid, integer("ownerID", "userID"),
                constant("msgID", CClientMessage::MSG_LIST_AVAILABLE_GAMES) },
            "listAvailableGames", { fHid, { "userID", "ownerID" } } },
        { KESTRUM_OPERATION(doCreateGame), S::MSG_CREATE_GAME, Payload::Json, { kHid, kOwnerID },
            "createGame", { fHid, fOwnerID } },
        { KESTRUM_OPERATION(doRemoveGame), S::MSG_REMOVE_GAME, Payload::Json, { kHid, kOwnerID, kGameID },
            "removeGame", { fHid, fOwnerID, fGameID } },
        { KESTRUM_OPERATION(doInvitePlayer), S::MSG_INVITE_PLAYER, Payload::Json,
            { kHid, kOwnerID, kGameID, kUserID }, "invitePlayer", { fHid, fOwnerID, fGameID, fUserID } },
        { KESTRUM_OPERATION(doRemovePlayer), S::MSG_REMOVE_PLAYER, Payload::Json,
            { kHid, kOwnerID, kGameID, kUserID }, "removePlayer", { fHid, fOwnerID, fGameID, fUserID } },
        { KESTRUM_OPERATION(doLeftGame), S::MSG_LEFT_GAME, Payload::Json, { kHid, kGameID, kUserID },
            "leftGame", { fHid, fUserID, fGameID } },
        { KESTRUM_OPERATION(doGetListMyPlayingGames), std::nullopt, Payload::Json, {}, "listMyPlayingGames",
            { fHid, fOwnerID } },
        { KESTRUM_OPERATION(doJoinGame), S::MSG_JOIN_GAME, Payload::Json, { kHid, kGameID, kUserID },
            "joinGame", { fHid, fGameID, fUserID } },
        { KESTRUM_OPERATION(doStartGame), S::MSG_START_GAME, Payload::Json, { kHid, kOwnerID, kGameID },
            "startGame", { fHid, fOwnerID, fGameID } },
        { KESTRUM_OPERATION(doRequestCardsDistribution), S::MSG_REQUEST_DISTRIBUTION, Payload::Json,
            { kHid, kOwnerID, kGameID }, "distributionCards", { fHid, fOwnerID, fGameID } },
        { KESTRUM_OPERATION(doRequestCard), S::MSG_REQUEST_CARD, Payload::Json,
            { kHid, kOwnerID, kGameID, kUserID }, "requestCard", { fHid, fOwnerID, fGameID, fUserID } },
        { KESTRUM_OPERATION(doCall), S::MSG_CALL, Payload::Json, { kHid, kGameID, kUserID, integer("card") },
            "gameCall", { fHid, fGameID, fUserID, { "card" } } },
        { KESTRUM_OPERATION(doSetSuit), S::MSG_SET_SUIT, Payload::Json,
            { kHid, kGameID, kUserID, integer("suit") }, "gameSetSuit",
            { fHid, fGameID, fUserID, { "suit" } } },
        { KESTRUM_OPERATION(doRequestCallNPC), S::MSG_REQUEST_CALL_NPC, Payload::Json,
            { kHid, kOwnerID, kGameID, kUserID }, "callNPC", { fHid, fOwnerID, fGameID, fUserID } },
        { KESTRUM_OPERATION(doRequestSuitNPC), S::MSG_REQUEST_SUIT_NPC, Payload::Json,
            { kHid, kOwnerID, kGameID, kUserID }, "suitNPC", { fHid, fOwnerID, fGameID, fUserID } },
        { KESTRUM_OPERATION(doGetRatingList), S::MSG_RATING_LIST, Payload::Json, { kHid, integer("limit") },
            "ratingList", { fHid, { "limit" } } },
        { KESTRUM_OPERATION(doResetTrigger), S::MSG_TRIGGER_RESET, Payload::Json, { kHid, kGameID },
            "resetTrigger", { fHid, fGameID } },
        { KESTRUM_OPERATION(getCostGames), S::MSG_COST_GAMES, Payload::Ignored, {}, "costGames", {} },
        { KESTRUM_OPERATION(doGetListSavedGames), S::MSG_LIST_SAVED_GAMES, Payload::Json, { kHid, kOwnerID },
            "listSavedGames", { fHid, { "userID", "ownerID" } } },
        { KESTRUM_OPERATION(doRestoreGame), S::MSG_RESTORE_GAME, Payload::Json, { kHid, kOwnerID, kGameID },
            "restoreGame", { fHid, fOwnerID, fGameID } },
        // No limit: the model's own default applies.
        { KESTRUM_OPERATION(doAddMessage), S::MSG_CHAT_MESSAGE, Payload::Json,
            { kHid, kUserID, kGameID, text("msg") }, "sendMessage", { fHid, fUserID, fGameID, { "msg" } } },
        { KESTRUM_OPERATION(doGetMessages), S::MSG_CHAT_MESSAGES, Payload::Json, { kHid, kGameID },
            "chatMessages", { fHid, fGameID } },
    };
    return rows;
}

#undef KESTRUM_OPERATION

// Null for an unknown ID, which the caller must check. A row whose requestID is std::nullopt
// compares unequal to every int, so doGetListMyPlayingGames cannot be reached this way.
const CServerOperationTable::Operation *CServerOperationTable::forRequest(int msgID)
{
    for (const Operation &op : operations()) {
        if (op.requestID == msgID)
            return &op;
    }
    return nullptr;
}

// The match is exact, including case: "signUp" finds doSignUp, "signup" gives null.
const CServerOperationTable::Operation *CServerOperationTable::forWebName(const QString &webName)
{
    for (const Operation &op : operations()) {
        // The init row has a null webName, which must be ruled out first: as a QLatin1String it
        // would be empty and equal to an empty webName.
        if (op.webName && webName == QLatin1String(op.webName))
            return &op;
    }
    return nullptr;
}

// Returns a reference, so there is no "not found" answer: passing a method without a row is
// undefined behaviour. Add the row before using a new method here.
const CServerOperationTable::Operation &CServerOperationTable::of(Method method)
{
    for (const Operation &op : operations()) {
        if (op.method == method)
            return op;
    }
    // Every operation of the interface has its row: a missing one is a build fault.
    Q_UNREACHABLE();
}

// Answers for the name alone, not for one operation: a name that is an integer in some row counts
// as one everywhere, so a new row must not reuse it for text.
bool CServerOperationTable::isIntegerArgument(const QString &name)
{
    // Built once, on the first call, so new rows are picked up without a second list to maintain.
    static const QSet<QString> names = [] {
        QSet<QString> ints;
        for (const Operation &op : operations()) {
            for (const RequestField &field : op.request) {
                // It is the argument's name that goes in, not its source. Constants are left out
                // whatever their value, so msgID gives false, while gameID and card give true.
                if (field.rule == Rule::Int || field.rule == Rule::IntOrZero)
                    ints.insert(QLatin1String(field.name));
            }
        }
        return ints;
    }();
    return names.contains(name);
}
