#include "CServerErrorPolicy.h"

#include "CEngineError.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CScreenNames.h"

CServerErrorPolicy::Reaction CServerErrorPolicy::decide(const Situation &s)
{
    using N = CScreenNames;
    const bool onNetwork = s.current == N::GAME_SCREEN_NETWORK;
    if (s.errorID != CEngineError::ERROR_SERVER_UNAVAILABLE) {
        if (s.entryPending && !onNetwork)
            return { CGameEvent::EVENT_SERVER_ERROR, 0, true };
        return {};
    }
    // The network screen stays usable, so the settings can be mended.
    if (s.entryPending)
        return onNetwork ? Reaction{} : Reaction{ CGameEvent::EVENT_SERVER_UNAVAILABLE, 0, true };
    if (s.pollGame && s.current == N::GAME_SCREEN_GAME)
        return { CGameEvent::EVENT_SERVER_UNAVAILABLE, CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT, true };
    if (s.pollJoin && s.current == N::GAME_SCREEN_JOIN_GAME) {
        // With no game shown the list simply asks again on its next tick.
        if (s.joinShowsGame)
            return { CGameEvent::EVENT_SERVER_UNAVAILABLE, CGameDef::ID_TIMER_POLL_INVITING_GAMES, true };
        return { 0, 0, true };
    }
    if (s.pollCreated && s.current == N::GAME_SCREEN_RECRUIT)
        return { CGameEvent::EVENT_SERVER_UNAVAILABLE, CGameDef::ID_TIMER_POLL_CREATED_GAME, true };
    return {};
}
