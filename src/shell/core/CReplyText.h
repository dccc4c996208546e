#pragma once

#include "CEngineError.h"
#include "CMessage.h"

#include <QJsonValue>
#include <QString>

// The reply text every server model answers with: {result, errorMessage, errorID}.
class CReplyText
{
public:
    CReplyText() = default;
    CReplyText(const QJsonValue &result, const QString &errorMessage = QString(),
        int errorID = CEngineError::ERROR_NONE);

    const QJsonValue &result() const { return _result; }
    const QString &errorMessage() const { return _errorMessage; }
    int errorID() const { return _errorID; }
    bool isSuccess() const { return _errorID == CEngineError::ERROR_NONE; }
    // False when the text read was not a JSON object.
    bool isValid() const { return _valid; }

    // The compact text, keys in the order result, errorMessage, errorID.
    QString text() const;
    static QString make(const QJsonValue &result, const QString &errorMessage = QString(),
        int errorID = CEngineError::ERROR_NONE);

    // Reads a reply text; missing fields keep their defaults ("" and 400).
    static CReplyText read(const QString &text);
    static CReplyText read(const QVariant &msg) { return read(msg.toString()); }

    // The errorID of a MSG_SERVER_ERROR notice: a JSON payload holding errorID gives it,
    // a payload of any other kind (or JSON without one) counts as 402 "L_SERVER_ERROR".
    static CReplyText readServerError(const CMessage &message);

private:
    QJsonValue _result;
    QString _errorMessage;
    int _errorID = CEngineError::ERROR_NONE;
    bool _valid = true;
};
