/*
 * Writes the reply text and reads it back. text and make produce the JSON, and read restores the
 * three fields from it. readServerError turns an error notice of any payload into the same type,
 * so a caller handles both alike.
 */
#include "CReplyText.h"

#include "CJsonWriter.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

CReplyText::CReplyText(const QJsonValue &result, const QString &errorMessage, int errorID)
    : _result(result)
    , _errorMessage(errorMessage)
    , _errorID(errorID)
{
}

QString CReplyText::text() const
{
    return CJsonWriter()
        .add("result", _result)
        .add("errorMessage", _errorMessage)
        .add("errorID", _errorID)
        .text();
}

QString CReplyText::make(const QJsonValue &result, const QString &errorMessage, int errorID)
{
    return CReplyText(result, errorMessage, errorID).text();
}

CReplyText CReplyText::read(const QString &text)
{
    CReplyText reply;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        // Only isValid shows this case: errorID keeps its success default, so isSuccess still
        // returns true and a caller has to test both.
        reply._valid = false;
        return reply;
    }
    const QJsonObject o = doc.object();
    reply._result = o.value("result");
    // A missing result and an explicit null read the same from here on.
    if (reply._result.isUndefined())
        reply._result = QJsonValue::Null;
    if (o.value("errorMessage").isString())
        reply._errorMessage = o.value("errorMessage").toString();
    // An absent errorID means success; one that is there but not a whole number in int
    // range must not be mistaken for it (toInt gives the default for those).
    const QJsonValue errorID = o.value("errorID");
    if (!errorID.isUndefined())
        reply._errorID = errorID.toInt(CEngineError::ERROR_SERVER);
    return reply;
}

CReplyText CReplyText::readServerError(const CMessage &message)
{
    // Returned whenever the notice carries no numeric errorID, so the caller gets an error in
    // every such case.
    const CReplyText fallback(QJsonValue::Null, QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
    if (message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return fallback;
    const QJsonDocument doc = QJsonDocument::fromJson(message.msg.toString().toUtf8());
    if (!doc.isObject() || !doc.object().value("errorID").isDouble())
        return fallback;
    const QJsonObject o = doc.object();
    QString text = o.value("errorMessage").toString();
    // The text may come under either key; errorMsg counts only when errorMessage is missing, empty
    // or not a string.
    if (text.isEmpty())
        text = o.value("errorMsg").toString();
    // A number that is not whole, such as 402.5, becomes ERROR_SERVER but keeps the text that came
    // with it.
    return CReplyText(QJsonValue::Null, text, o.value("errorID").toInt(CEngineError::ERROR_SERVER));
}
