#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"

// The lobby: creating, listing, inviting, joining, starting and leaving games.

void CEngineServerModelLocal::doCreateGame(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_GAME_CREATED, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doRemoveGame(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_GAME_REMOVED, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doGetListInvitingGames(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_LIST_INVITING_GAMES, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doGetListAvailableGames(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_LIST_AVAILABLE_GAMES, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doGetListMyPlayingGames(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_LIST_MYPLAYING_GAMES, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doInvitePlayer(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_INVITED_PLAYER, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doRemovePlayer(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_REMOVED_PLAYER, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doGetGameSnapshot(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_GAME_SNAPSHOT, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doJoinGame(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_JOINED_GAME, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doStartGame(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_STARTED_GAME, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}

void CEngineServerModelLocal::doLeftGame(const QVariantMap &data)
{
    const RequestScope scope(this);
    response(CClientMessage::MSG_LEFT_GAME, QJsonValue::Null, frameIDOf(data), QStringLiteral("L_SERVER_ERROR"), CEngineError::ERROR_SERVER);
}
