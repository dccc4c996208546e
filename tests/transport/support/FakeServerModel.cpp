/*
 * Turns each routed server operation into a recorded call and a canned reply. A call is stored
 * first, then handed to the hook if one is set, or answered at once if that is enabled; otherwise
 * it waits for a later answer.
 */
#include "FakeServerModel.h"

#include "CReplyText.h"

#include <QHash>

int FakeServerModel::replyIdOf(const QString &op)
{
    static const QHash<QString, int> ids{
        { "init", 10002 },
        { "doCheckAuth", 10003 },
        { "doRegistry", 10003 },
        { "doSignUp", 10003 },
        { "doLogout", 10004 },
        { "doSaveProfile", 10005 },
        { "doDeleteProfile", 10006 },
        { "doRemunerate", 10003 },
        { "doGetGameSnapshot", 10019 },
        { "doGetListInvitingGames", 10008 },
        { "doGetListAvailableGames", 10009 },
        { "doCreateGame", 10011 },
        { "doRemoveGame", 10012 },
        { "doInvitePlayer", 10013 },
        { "doRemovePlayer", 10014 },
        { "doLeftGame", 10017 },
        { "doGetListMyPlayingGames", 10010 },
        { "doJoinGame", 10015 },
        { "doStartGame", 10016 },
        { "getCostGames", 10007 },
        { "doGetListSavedGames", 10020 },
        { "doRestoreGame", 10021 },
        { "doGetRatingList", 10022 },
        { "doGetMessages", 10023 },
    };
    return ids.value(op, 10000);
}

void FakeServerModel::answer(const Call &call, const QString &result)
{
    // An empty result falls back to the operation name, and a call without a frameID is answered
    // with frame 0.
    postReply(replyIdOf(call.op), CReplyText::make(result.isEmpty() ? call.op : result),
        call.args.value(QStringLiteral("frameID")).toInt());
}

void FakeServerModel::record(const QString &op, const QVariantMap &data)
{
    calls.append(Call{ op, data });
    // A copy, since a hook that triggers another call appends to the list and could invalidate a
    // reference into it.
    const Call call = calls.last();
    if (onCall)
        onCall(*this, call);
    else if (answerAtOnce)
        answer(call);
}
