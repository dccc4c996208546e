#include "CEngineServerCustom.h"

#include "CClientMessage.h"
#include "CEngineError.h"
#include "CJsonWriter.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"

#include <QJsonDocument>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "CAuthModel.h"
#include "LANG.h"

namespace {

using Operation = void (IEngineServerModel::*)(const QVariantMap &);

// How one named field of an operation's argument is made from the payload P.
enum class Rule
{
    Text, // P.source copied unchanged; absent stays absent
    Int, // P.source as an integer; absent when it is not one
    IntOrZero, // the same, 0 when absent
    Constant, // a fixed value
    HidFromAuth // the session token inside the login text P.auth
};

struct Field
{
    const char *name;
    Rule rule = Rule::Text;
    const char *source = nullptr; // defaults to name
    int constant = 0;
};

struct Row
{
    int msgID;
    Operation operation;
    std::vector<Field> fields;
};

constexpr Field text(const char *name)
{
    return { name, Rule::Text };
}
constexpr Field integer(const char *name, const char *source = nullptr)
{
    return { name, Rule::Int, source };
}

const Field kHid = text("hid");
const Field kUserID = integer("userID");
const Field kOwnerID = integer("ownerID");
const Field kGameID = integer("gameID");

// The request table: 31 requests onto 31 of the 32 operations (no request reaches
// doGetListMyPlayingGames). MSG_ENGINE_INIT and MSG_COST_GAMES have payload rules of
// their own; every other row needs a JSON payload.
const std::array<Row, 31> &requestTable()
{
    using S = CServerMessage;
    using M = IEngineServerModel;
    static const std::array<Row, 31> rows{ {
        { S::MSG_ENGINE_INIT, &M::init, {} },
        { S::MSG_CHECK_AUTH, &M::doCheckAuth, { { "hid", Rule::HidFromAuth, "auth" } } },
        { S::MSG_REGISTRATION, &M::doRegistry, { text("login"), text("password"), text("fullName") } },
        { S::MSG_SIGNUP, &M::doSignUp, { text("login"), text("password") } },
        { S::MSG_LOGOUT, &M::doLogout, { kHid, kUserID } },
        { S::MSG_SAVE_PROFILE, &M::doSaveProfile, { kHid, kUserID, text("userName"), text("avatar") } },
        { S::MSG_DELETE_PROFILE, &M::doDeleteProfile, { kHid, kUserID } },
        { S::MSG_COST_GAMES, &M::getCostGames, {} },
        { S::MSG_CREATE_GAME, &M::doCreateGame, { kHid, kOwnerID } },
        { S::MSG_REMOVE_GAME, &M::doRemoveGame, { kHid, kOwnerID, kGameID } },
        { S::MSG_LIST_INVITING_GAMES, &M::doGetListInvitingGames,
            { kHid, kOwnerID, { "excludeOwner", Rule::Constant, nullptr, 0 }, { "gameID", Rule::IntOrZero },
                { "msgID", Rule::Constant, nullptr, CClientMessage::MSG_LIST_INVITING_GAMES } } },
        { S::MSG_LIST_AVAILABLE_GAMES, &M::doGetListAvailableGames,
            { kHid, integer("ownerID", "userID"),
                { "msgID", Rule::Constant, nullptr, CClientMessage::MSG_LIST_AVAILABLE_GAMES } } },
        { S::MSG_INVITE_PLAYER, &M::doInvitePlayer, { kHid, kOwnerID, kGameID, kUserID } },
        { S::MSG_REMOVE_PLAYER, &M::doRemovePlayer, { kHid, kOwnerID, kGameID, kUserID } },
        { S::MSG_JOIN_GAME, &M::doJoinGame, { kHid, kGameID, kUserID } },
        { S::MSG_LEFT_GAME, &M::doLeftGame, { kHid, kGameID, kUserID } },
        { S::MSG_START_GAME, &M::doStartGame, { kHid, kOwnerID, kGameID } },
        { S::MSG_GAME_SNAPSHOT, &M::doGetGameSnapshot, { kHid, kUserID, kGameID } },
        { S::MSG_REQUEST_DISTRIBUTION, &M::doRequestCardsDistribution, { kHid, kOwnerID, kGameID } },
        { S::MSG_REQUEST_CARD, &M::doRequestCard, { kHid, kOwnerID, kGameID, kUserID } },
        { S::MSG_CALL, &M::doCall, { kHid, kGameID, kUserID, integer("card") } },
        { S::MSG_SET_SUIT, &M::doSetSuit, { kHid, kGameID, kUserID, integer("suit") } },
        { S::MSG_REQUEST_CALL_NPC, &M::doRequestCallNPC, { kHid, kOwnerID, kGameID, kUserID } },
        { S::MSG_REQUEST_SUIT_NPC, &M::doRequestSuitNPC, { kHid, kOwnerID, kGameID, kUserID } },
        { S::MSG_TRIGGER_RESET, &M::doResetTrigger, { kHid, kGameID } },
        { S::MSG_LIST_SAVED_GAMES, &M::doGetListSavedGames, { kHid, kOwnerID } },
        { S::MSG_RESTORE_GAME, &M::doRestoreGame, { kHid, kOwnerID, kGameID } },
        { S::MSG_RATING_LIST, &M::doGetRatingList, { kHid, integer("limit") } },
        // No limit: the model's own default applies.
        { S::MSG_CHAT_MESSAGE, &M::doAddMessage, { kHid, kUserID, kGameID, text("msg") } },
        { S::MSG_CHAT_MESSAGES, &M::doGetMessages, { kHid, kGameID } },
        { S::MSG_REMUNERATION, &M::doRemunerate, { kHid, kUserID, integer("remuneration") } },
    } };
    return rows;
}

const Row *findRow(int msgID)
{
    for (const Row &row : requestTable()) {
        if (row.msgID == msgID)
            return &row;
    }
    return nullptr;
}

// The token of the login record restored from a login text: the empty token when the
// text cannot be read.
QString hidOfLoginText(const QJsonValue &auth)
{
    return CAuthModel::createFromString(auth.toString()).hid;
}

void fill(QVariantMap &args, const Field &field, const QJsonObject &payload)
{
    const QString name = QLatin1String(field.name);
    const QString source = field.source ? QLatin1String(field.source) : name;
    const QJsonValue value = payload.value(source);
    switch (field.rule) {
    case Rule::Text:
        if (!value.isUndefined())
            args.insert(name, value.toVariant());
        break;
    case Rule::Int:
        if (const auto n = CEngineServerCustom::intValue(value))
            args.insert(name, *n);
        break;
    case Rule::IntOrZero:
        args.insert(name, CEngineServerCustom::intValue(value).value_or(0));
        break;
    case Rule::Constant:
        if (name == QLatin1String("excludeOwner"))
            args.insert(name, field.constant != 0);
        else
            args.insert(name, field.constant);
        break;
    case Rule::HidFromAuth:
        args.insert(name, hidOfLoginText(value));
        break;
    }
}

QString serverErrorText()
{
    return LANG::getString(QStringLiteral("L_SERVER_ERROR"));
}

} // namespace

CEngineServerCustom::CEngineServerCustom(QObject *parent)
    : QObject(parent)
{
}

CEngineServerCustom::~CEngineServerCustom() = default;

void CEngineServerCustom::setModel(std::unique_ptr<IEngineServerModel> model)
{
    _ownedModel = std::move(model);
    _model = _ownedModel.get();
}

QString CEngineServerCustom::serverErrorReply()
{
    return CReplyText::make(QJsonValue::Null, QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

std::optional<int> CEngineServerCustom::intValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

std::optional<int> CEngineServerCustom::portValue(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    return intValue(value);
}

std::optional<QVariantMap> CEngineServerCustom::argumentsFor(const CMessage &message)
{
    const Row *row = findRow(message.msgID);
    if (!row)
        return std::nullopt;
    QVariantMap args;
    args.insert(QStringLiteral("frameID"), message.frameID);

    if (message.msgID == CServerMessage::MSG_COST_GAMES)
        return args;
    if (message.msgID == CServerMessage::MSG_ENGINE_INIT) {
        if (message.msgType == CTypeMessage::MSG_TYPE_STRING)
            args.insert(QStringLiteral("pathLocalStorage"), message.msg.toString());
        else if (message.msgType == CTypeMessage::MSG_TYPE_OBJECT) {
            // An object without app gives an absent path, like any field a payload lacks.
            const QVariantMap object = message.msg.toMap();
            if (object.contains(QStringLiteral("app")))
                args.insert(QStringLiteral("pathLocalStorage"), object.value(QStringLiteral("app")));
        } else
            return std::nullopt;
        return args;
    }
    if (message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(message.msg.toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject payload = doc.object();
    for (const Field &field : row->fields)
        fill(args, field, payload);
    return args;
}

CEngineServerCustom::Dispatch CEngineServerCustom::dispatch(const CMessage &message)
{
    const int frameID = message.frameID;
    if (!_model) {
        const QString text = CJsonWriter()
                                 .add("errorMessage", serverErrorText())
                                 .add("errorID", CEngineError::ERROR_SERVER)
                                 .text();
        postMessage(CMessage{ CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON, text, frameID });
        return Dispatch::Answered;
    }
    const Row *row = findRow(message.msgID);
    if (!row) {
        postMessage(CMessage{ CClientMessage::MSG_NONE, CTypeMessage::MSG_TYPE_OBJECT, QVariant(), frameID });
        return Dispatch::Answered;
    }
    const auto args = argumentsFor(message);
    if (!args) {
        const bool jsonRow = message.msgID != CServerMessage::MSG_ENGINE_INIT;
        return jsonRow && message.msgType == CTypeMessage::MSG_TYPE_JSON ? Dispatch::Malformed
                                                                         : Dispatch::Dropped;
    }
    (_model->*(row->operation))(*args);
    return Dispatch::Called;
}
