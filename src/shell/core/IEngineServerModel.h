/*
 * Sets the contract between whatever drives a game server and the model that carries out its
 * operations. The operations are pure virtual and return nothing, so neither a result nor a
 * refusal can be read from the call itself. A caller must not take the work as finished when the
 * call returns. The interface keeps no state of its own.
 */
#pragma once

#include <QVariantMap>

// The operations of a game server, in their declaration order. Each takes one object of
// named fields, always including frameID (0 when the request has none), and answers
// through the model's engine, within the call or later.
class IEngineServerModel
{
public:
    // Virtual, so that deleting a model through a pointer to this interface runs the destructor of
    // the real class.
    virtual ~IEngineServerModel() = default;

    // An operation added here as pure virtual must be overridden in each concrete model, which
    // otherwise stays abstract and cannot be created. The map comes by const reference, so a model
    // that answers after the call has returned needs its own copy of the fields.
    virtual void init(const QVariantMap &data) = 0;
    virtual void doCheckAuth(const QVariantMap &data) = 0;
    virtual void doRegistry(const QVariantMap &data) = 0;
    virtual void doSignUp(const QVariantMap &data) = 0;
    virtual void doLogout(const QVariantMap &data) = 0;
    virtual void doSaveProfile(const QVariantMap &data) = 0;
    virtual void doDeleteProfile(const QVariantMap &data) = 0;
    virtual void doRemunerate(const QVariantMap &data) = 0;
    virtual void doGetGameSnapshot(const QVariantMap &data) = 0;
    virtual void doGetListInvitingGames(const QVariantMap &data) = 0;
    virtual void doGetListAvailableGames(const QVariantMap &data) = 0;
    virtual void doCreateGame(const QVariantMap &data) = 0;
    virtual void doRemoveGame(const QVariantMap &data) = 0;
    virtual void doInvitePlayer(const QVariantMap &data) = 0;
    virtual void doRemovePlayer(const QVariantMap &data) = 0;
    virtual void doLeftGame(const QVariantMap &data) = 0;
    virtual void doGetListMyPlayingGames(const QVariantMap &data) = 0;
    virtual void doJoinGame(const QVariantMap &data) = 0;
    virtual void doStartGame(const QVariantMap &data) = 0;
    virtual void doRequestCardsDistribution(const QVariantMap &data) = 0;
    virtual void doRequestCard(const QVariantMap &data) = 0;
    virtual void doCall(const QVariantMap &data) = 0;
    virtual void doSetSuit(const QVariantMap &data) = 0;
    virtual void doRequestCallNPC(const QVariantMap &data) = 0;
    virtual void doRequestSuitNPC(const QVariantMap &data) = 0;
    virtual void doGetRatingList(const QVariantMap &data) = 0;
    virtual void doResetTrigger(const QVariantMap &data) = 0;
    virtual void getCostGames(const QVariantMap &data) = 0;
    virtual void doGetListSavedGames(const QVariantMap &data) = 0;
    virtual void doRestoreGame(const QVariantMap &data) = 0;
    virtual void doAddMessage(const QVariantMap &data) = 0;
    virtual void doGetMessages(const QVariantMap &data) = 0;
};
