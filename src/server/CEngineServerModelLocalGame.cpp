#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"

// The card game: dealing, drawing, moves, suits and the computer opponents' turns.

void CEngineServerModelLocal::doRequestCardsDistribution(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doRequestCard(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doCall(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doSetSuit(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doRequestCallNPC(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doRequestSuitNPC(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doResetTrigger(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_NONE, false, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}
