/*
 * Turns one request message into one call of the server model. dispatch() finds the request's row
 * in the operation table, argumentsFor() builds the named arguments that row asks for, and the
 * row's member pointer is called on the model. A request that cannot be turned into arguments
 * yields an outcome instead of a reply, and the endpoint decides what to tell its peer. The model
 * has to be set before dispatch() can reach an operation.
 */
#include "CEngineServerCustom.h"

#include "CClientMessage.h"
#include "CEngineError.h"
#include "CJsonWriter.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CServerOperationTable.h"
#include "CTypeMessage.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

#include "CAuthModel.h"
#include "LANG.h"

namespace {

using Table = CServerOperationTable;

// The token of the login record restored from a login text: the empty token when the
// text cannot be read.
QString hidOfLoginText(const QJsonValue &auth)
{
    return CAuthModel::createFromString(auth.toString()).hid;
}

void fill(QVariantMap &args, const Table::RequestField &field, const QJsonObject &payload)
{
    const QString name = QLatin1String(field.name);
    const QJsonValue value = payload.value(field.sourceName());
    switch (field.rule) {
    case Table::Rule::Text:
        // A key that is missing adds no argument, while a key holding JSON null adds a null
        // variant, so an operation can tell the two apart.
        if (!value.isUndefined())
            args.insert(name, value.toVariant());
        break;
    case Table::Rule::Int:
        if (const auto n = CEngineServerCustom::intValue(value))
            args.insert(name, *n);
        break;
    case Table::Rule::IntOrZero:
        // The argument is present whatever the payload holds: a missing field, the text "5" and
        // 2.5 each give 0.
        args.insert(name, CEngineServerCustom::intValue(value).value_or(0));
        break;
    case Table::Rule::Constant:
        args.insert(name, field.constant);
        break;
    case Table::Rule::HidFromAuth:
        // A missing field reads as an empty text here, so this argument is inserted in that case
        // too.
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
    // The range is checked before the cast, since converting a double outside the range of int is
    // undefined. 3.0 gives 3; 3.5 and 2147483648 give nothing.
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

std::optional<int> CEngineServerCustom::portValue(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        // " 8080 " gives 8080 and "80a" gives nothing. The range of ports is not checked here:
        // 70000 passes, and the caller has to test it.
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    return intValue(value);
}

std::optional<QVariantMap> CEngineServerCustom::argumentsFor(const CMessage &message)
{
    const Table::Operation *row = Table::forRequest(message.msgID);
    if (!row)
        return std::nullopt;
    QVariantMap args;
    // Every mapped request carries its frame, even one whose payload is ignored, because the
    // answer is matched to the request by it.
    args.insert(QStringLiteral("frameID"), message.frameID);

    switch (row->payload) {
    case Table::Payload::Ignored:
        return args;
    case Table::Payload::StoragePath:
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
    case Table::Payload::Json:
        break;
    }
    // The kind is tested before the text is parsed, so JSON sent under another payload kind is not
    // accepted.
    if (message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(message.msg.toString().toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject payload = doc.object();
    for (const Table::RequestField &field : row->request)
        fill(args, field, payload);
    return args;
}

CEngineServerCustom::Dispatch CEngineServerCustom::dispatch(const CMessage &message)
{
    const int frameID = message.frameID;
    if (!_model) {
        // This reply carries the text looked up through LANG and no result field, unlike
        // serverErrorReply(), which passes the key L_SERVER_ERROR to the reply builder.
        const QString text = CJsonWriter()
                                 .add("errorMessage", serverErrorText())
                                 .add("errorID", CEngineError::ERROR_SERVER)
                                 .text();
        postMessage(CMessage{ CClientMessage::MSG_SERVER_ERROR, CTypeMessage::MSG_TYPE_JSON, text, frameID });
        return Dispatch::Answered;
    }
    const Table::Operation *row = Table::forRequest(message.msgID);
    if (!row) {
        postMessage(CMessage{ CClientMessage::MSG_NONE, CTypeMessage::MSG_TYPE_OBJECT, QVariant(), frameID });
        return Dispatch::Answered;
    }
    const auto args = argumentsFor(message);
    if (!args) {
        const bool jsonRow = row->payload == Table::Payload::Json;
        // For a row that takes JSON, a payload "[1]" marked as JSON is Malformed, since an array
        // is no object; the same text marked as a string is Dropped.
        return jsonRow && message.msgType == CTypeMessage::MSG_TYPE_JSON ? Dispatch::Malformed
                                                                         : Dispatch::Dropped;
    }
    (_model->*(row->method))(*args);
    // Tells only that the operation was called: its answer may already have gone through
    // postMessage() or may come later.
    return Dispatch::Called;
}
