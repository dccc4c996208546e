/*
 * Gives every server operation the same body: look up the operation's row by its member pointer,
 * then hand the row and the arguments to perform(). The row is a function-local static reference,
 * so the lookup waits for the operation's first call, and the table entry must outlive the model.
 */
#include "CEngineServerModelRouted.h"

// Each operation finds its row once.
#define KESTRUM_ROUTE(name)                                                                                  \
    void CEngineServerModelRouted::name(const QVariantMap &data)                                             \
    {                                                                                                        \
        static const CServerOperationTable::Operation &row                                                   \
            = CServerOperationTable::of(&IEngineServerModel::name);                                          \
        perform(row, data);                                                                                  \
    }

// The list goes with the overrides in the header: a line without a declaration does not compile,
// and a declared override without a line has no definition to link.
KESTRUM_ROUTE(init)
KESTRUM_ROUTE(doCheckAuth)
KESTRUM_ROUTE(doRegistry)
KESTRUM_ROUTE(doSignUp)
KESTRUM_ROUTE(doLogout)
KESTRUM_ROUTE(doSaveProfile)
KESTRUM_ROUTE(doDeleteProfile)
KESTRUM_ROUTE(doRemunerate)
KESTRUM_ROUTE(doGetGameSnapshot)
KESTRUM_ROUTE(doGetListInvitingGames)
KESTRUM_ROUTE(doGetListAvailableGames)
KESTRUM_ROUTE(doCreateGame)
KESTRUM_ROUTE(doRemoveGame)
KESTRUM_ROUTE(doInvitePlayer)
KESTRUM_ROUTE(doRemovePlayer)
KESTRUM_ROUTE(doLeftGame)
KESTRUM_ROUTE(doGetListMyPlayingGames)
KESTRUM_ROUTE(doJoinGame)
KESTRUM_ROUTE(doStartGame)
KESTRUM_ROUTE(doRequestCardsDistribution)
KESTRUM_ROUTE(doRequestCard)
KESTRUM_ROUTE(doCall)
KESTRUM_ROUTE(doSetSuit)
KESTRUM_ROUTE(doRequestCallNPC)
KESTRUM_ROUTE(doRequestSuitNPC)
KESTRUM_ROUTE(doGetRatingList)
KESTRUM_ROUTE(doResetTrigger)
KESTRUM_ROUTE(getCostGames)
KESTRUM_ROUTE(doGetListSavedGames)
KESTRUM_ROUTE(doRestoreGame)
KESTRUM_ROUTE(doAddMessage)
KESTRUM_ROUTE(doGetMessages)

#undef KESTRUM_ROUTE
