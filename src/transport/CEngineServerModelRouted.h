/*
 * Funnels the separate virtual operations of the server model into the single function perform().
 * A caller still uses the ordinary interface, for instance through the member pointer of a table
 * row; the override adds the row that describes the operation, so a subclass can work from the
 * table's data instead of writing a body for each operation.
 */
#pragma once

#include "CEngineServerModel.h"
#include "CServerOperationTable.h"

// A server model that treats its operations alike: each of the 32 reaches perform() with
// its row of the operation table. The web-API model builds on it, and so do the tests'
// models that record what they are asked.
class CEngineServerModelRouted : public CEngineServerModel
{
    Q_OBJECT
public:
    using CEngineServerModel::CEngineServerModel;

    // Routed like the others, but a subclass may override it again: the web-API model does so to
    // take its address, and its init() then never reaches perform().
    void init(const QVariantMap &data) override;
    void doCheckAuth(const QVariantMap &data) override;
    void doRegistry(const QVariantMap &data) override;
    void doSignUp(const QVariantMap &data) override;
    void doLogout(const QVariantMap &data) override;
    void doSaveProfile(const QVariantMap &data) override;
    void doDeleteProfile(const QVariantMap &data) override;
    void doRemunerate(const QVariantMap &data) override;
    void doGetGameSnapshot(const QVariantMap &data) override;
    void doGetListInvitingGames(const QVariantMap &data) override;
    void doGetListAvailableGames(const QVariantMap &data) override;
    void doCreateGame(const QVariantMap &data) override;
    void doRemoveGame(const QVariantMap &data) override;
    void doInvitePlayer(const QVariantMap &data) override;
    void doRemovePlayer(const QVariantMap &data) override;
    void doLeftGame(const QVariantMap &data) override;
    void doGetListMyPlayingGames(const QVariantMap &data) override;
    void doJoinGame(const QVariantMap &data) override;
    void doStartGame(const QVariantMap &data) override;
    void doRequestCardsDistribution(const QVariantMap &data) override;
    void doRequestCard(const QVariantMap &data) override;
    void doCall(const QVariantMap &data) override;
    void doSetSuit(const QVariantMap &data) override;
    void doRequestCallNPC(const QVariantMap &data) override;
    void doRequestSuitNPC(const QVariantMap &data) override;
    void doGetRatingList(const QVariantMap &data) override;
    void doResetTrigger(const QVariantMap &data) override;
    void getCostGames(const QVariantMap &data) override;
    void doGetListSavedGames(const QVariantMap &data) override;
    void doRestoreGame(const QVariantMap &data) override;
    void doAddMessage(const QVariantMap &data) override;
    void doGetMessages(const QVariantMap &data) override;

protected:
    // Runs inside the operation's call, on the caller's thread. The arguments are keyed by name
    // and include frameID, which an answer has to carry back for the request queue to recognise
    // it. It is pure virtual, so a subclass must supply it.
    virtual void perform(const CServerOperationTable::Operation &operation, const QVariantMap &data) = 0;
};
