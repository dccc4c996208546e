#pragma once

#include "CEngineServerModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// A game server that records every call. By default it answers each call at once with
// the operation's reply id and the reply text {result: the operation name}.
class FakeServerModel : public CEngineServerModel
{
    Q_OBJECT
public:
    struct Call
    {
        QString op;
        QVariantMap args;
    };

    explicit FakeServerModel(IEngine *engine)
        : CEngineServerModel(engine)
    {
    }

    static int replyIdOf(const QString &op);

    QList<Call> calls;
    bool answerAtOnce = true;
    // Replaces the default answer when set.
    std::function<void(FakeServerModel &, const Call &)> onCall;

    // Answers a call later, as a slow server would.
    void answer(const Call &call, const QString &result = QString());
    void reply(int msgID, const QString &text, int frameID) { postReply(msgID, text, frameID); }

#define FAKE_OP(name)                                                                                        \
    void name(const QVariantMap &data) override                                                              \
    {                                                                                                        \
        record(QStringLiteral(#name), data);                                                                 \
    }
    FAKE_OP(init)
    FAKE_OP(doCheckAuth)
    FAKE_OP(doRegistry)
    FAKE_OP(doSignUp)
    FAKE_OP(doLogout)
    FAKE_OP(doSaveProfile)
    FAKE_OP(doDeleteProfile)
    FAKE_OP(doRemunerate)
    FAKE_OP(doGetGameSnapshot)
    FAKE_OP(doGetListInvitingGames)
    FAKE_OP(doGetListAvailableGames)
    FAKE_OP(doCreateGame)
    FAKE_OP(doRemoveGame)
    FAKE_OP(doInvitePlayer)
    FAKE_OP(doRemovePlayer)
    FAKE_OP(doLeftGame)
    FAKE_OP(doGetListMyPlayingGames)
    FAKE_OP(doJoinGame)
    FAKE_OP(doStartGame)
    FAKE_OP(doRequestCardsDistribution)
    FAKE_OP(doRequestCard)
    FAKE_OP(doCall)
    FAKE_OP(doSetSuit)
    FAKE_OP(doRequestCallNPC)
    FAKE_OP(doRequestSuitNPC)
    FAKE_OP(doGetRatingList)
    FAKE_OP(doResetTrigger)
    FAKE_OP(getCostGames)
    FAKE_OP(doGetListSavedGames)
    FAKE_OP(doRestoreGame)
    FAKE_OP(doAddMessage)
    FAKE_OP(doGetMessages)
#undef FAKE_OP

private:
    void record(const QString &op, const QVariantMap &data);
};
