/*
 * Drives sign-in as a chain of reactions: a screen or a reply prompts the auth manager held in the
 * shared context, and the event ID it then reports picks the next screen, message or request.
 * Replies enter through onAuthResponse, which has them parsed and reopens the balance poll's gate;
 * the outcome is handled in onAuthManagerChangeEvent. The balance poll doubles as the session
 * check, because its request is checkAuth. It starts on authorization and is stopped by log-out,
 * refusal and failed sign-in or registration.
 */
#include "CEntryFlow.h"

#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CEngineError.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CPollTimers.h"
#include "CScreenNames.h"

namespace {
constexpr int POLL_BALANCE = CGameDef::ID_TIMER_POLL_BALANCE;
using N = CScreenNames;
} // namespace

CEntryFlow::CEntryFlow(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
    _ctx.polls->setRequest(POLL_BALANCE, [this] { _ctx.auth->checkAuth(true); });
}

void CEntryFlow::entry(const QString &from)
{
    // Coming from the recruit screen gives up the user's own game, and coming from the join list
    // gives up a joined one. From other screens nothing is withdrawn.
    if (from == N::GAME_SCREEN_RECRUIT)
        CClientRequests::removeGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
    else if (from == N::GAME_SCREEN_JOIN_GAME)
        CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), 0);
    _ctx.auth->tag = true;
    // A signed-in user gets the menu without waiting for the check below. Anyone else stays on the
    // present screen until onAuthorized moves them on.
    if (_ctx.signedIn())
        _ctx.changeScreen(N::GAME_SCREEN_MAIN_MENU);
    _ctx.auth->checkAuth();
}

void CEntryFlow::signIn()
{
    _ctx.auth->doSignUp(_ctx.display->signUpLogin(), _ctx.display->signUpPassword());
}

void CEntryFlow::registerUser()
{
    const CClientDisplay &d = *_ctx.display;
    _ctx.auth->doRegister(d.registrationLogin(), d.registrationPassword(), d.registrationFullName());
}

void CEntryFlow::onAuthResponse(const QString &reply)
{
    _ctx.auth->parseAuthResponse(reply);
    if (_ctx.currentName() == N::GAME_SCREEN_PROFILE)
        _ctx.display->setProfileBalance(_ctx.auth->user().balance);
    _ctx.polls->open(POLL_BALANCE);
}

void CEntryFlow::stopBalancePoll()
{
    _ctx.polls->stop(POLL_BALANCE);
}

void CEntryFlow::onAuthManagerChangeEvent()
{
    switch (_ctx.auth->eventID()) {
    // The device ID serves as login and its MD5 hex text as password, so no screen is needed.
    // Without an ID the user has to type both on the sign-in screen.
    case CGameEvent::EVENT_LOGIN: {
        const QString device = CAuthManager::deviceID();
        if (device.isEmpty())
            _ctx.changeScreen(N::GAME_SCREEN_SIGNUP);
        else
            _ctx.auth->doSignUp(device, CAuthManager::md5Hex(device));
        break;
    }
    case CGameEvent::EVENT_LOGOUT:
        onLogout();
        break;
    case CGameEvent::EVENT_USER_NOT_AUTHORIZATED:
        onNotAuthorized();
        break;
    case CGameEvent::EVENT_USER_AUTHORIZATED:
        onAuthorized();
        break;
    case CGameEvent::EVENT_AUTH_DATA_CORRUPT:
    case CGameEvent::EVENT_ERROR_USER_REGISTRATION:
        stopBalancePoll();
        _ctx.showMessage(_ctx.auth->eventID());
        break;
    case CGameEvent::EVENT_USER_ALREADY_REGISTERED:
        _ctx.showMessage(_ctx.auth->eventID());
        break;
    case CGameEvent::EVENT_ERROR_USER_SIGNUP:
        stopBalancePoll();
        // No account for this device yet: the registration screen asks only for a name.
        if (!CAuthManager::deviceID().isEmpty())
            _ctx.changeScreen(N::GAME_SCREEN_REGISTRATION);
        else
            _ctx.showMessage(CGameEvent::EVENT_ERROR_USER_SIGNUP);
        break;
    default:
        break;
    }
}

void CEntryFlow::onLogout()
{
    _ctx.display->setMenuItemEnabled(CGameDef::ID_MENUITEM_PROFILE, false);
    // Nothing of the old session asks the server any more.
    for (int poll : { CGameDef::ID_TIMER_POLL_RATING, CGameDef::ID_TIMER_POLL_CHAT, POLL_BALANCE })
        _ctx.polls->stop(poll);
    // The token still in the record goes out with the log-out; after it, it is forgotten.
    CClientRequests::logout(_ctx.hid());
    _ctx.auth->forgetToken();
    _ctx.display->clearPasswords();
}

void CEntryFlow::onNotAuthorized()
{
    if (_ctx.polls->running(POLL_BALANCE))
        stopBalancePoll();
    // Worked out before the user ID and token are cleared below. All three conditions must hold: a
    // signed-in user, a token present and this very error. Otherwise the event just asks for a
    // sign-in.
    const bool tokenRefused = _ctx.signedIn() && !_ctx.hid().isEmpty()
        && _ctx.auth->lastErrorID() == CEngineError::ERROR_USER_NOT_AUTHORIZATED;
    if (!tokenRefused) {
        _ctx.auth->setSignUp(true);
        return;
    }
    // The session was taken over elsewhere: sign out here too, with nothing left running,
    // and start again from the welcome screen, whose entry signs in anew.
    _ctx.auth->user().id = 0;
    _ctx.auth->forgetToken();
    _ctx.polls->stopAll();
    _ctx.display->setMenuItemEnabled(CGameDef::ID_MENUITEM_PROFILE, false);
    _ctx.changeScreen(N::GAME_SCREEN_WELCOME);
}

void CEntryFlow::onAuthorized()
{
    // Read once, before the screen may change. Coming from the sign-in screen, the profile item is
    // switched off here and comes on when the main menu arrives and CNavigation::updateMenuItems
    // runs.
    const QString current = _ctx.currentName();
    _ctx.display->setMenuItemEnabled(CGameDef::ID_MENUITEM_PROFILE,
        current == N::GAME_SCREEN_MAIN_MENU || current == N::GAME_SCREEN_SELECT_GAME);
    _ctx.display->setMainMenuPlayEnabled(true);
    _ctx.display->clearPasswords();
    if (current == N::GAME_SCREEN_INTRO || current == N::GAME_SCREEN_SIGNUP
        || current == N::GAME_SCREEN_REGISTRATION)
        _ctx.changeScreen(N::GAME_SCREEN_MAIN_MENU);
    // A poll already running is left alone, so a repeated event does not restart it.
    if (!_ctx.polls->running(POLL_BALANCE))
        _ctx.polls->startKeepingGate(POLL_BALANCE);
}
