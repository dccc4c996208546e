/*
 * Keeps the way back between screens and the top menu's item states. Each side screen carries its
 * own stack of origins: rememberOrigin pushes the previous screen's name on arrival and goBack
 * pops it. The profile methods work on the user record in the auth manager and send requests from
 * it. Web addresses pass isWebPage before they reach the system browser.
 */
#include "CNavigation.h"

#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CGameDef.h"
#include "CGameScreenObject.h"
#include "CScreenNames.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
using N = CScreenNames;
} // namespace

CNavigation::CNavigation(CClientContext &context, QObject *parent)
    : QObject(parent)
    , _ctx(context)
{
}

void CNavigation::updateMenuItems(const QString &screen)
{
    CClientDisplay &d = *_ctx.display;
    // Network settings change only on the welcome screen, the profile only from the menus.
    d.setMenuItemEnabled(CGameDef::ID_MENUITEM_NETWORK, screen == N::GAME_SCREEN_WELCOME);
    d.setMenuItemEnabled(CGameDef::ID_MENUITEM_PROFILE,
        screen == N::GAME_SCREEN_MAIN_MENU || screen == N::GAME_SCREEN_SELECT_GAME);
    d.setMenuItemEnabled(CGameDef::ID_MENUITEM_CHAT, _ctx.signedIn());
    // The rules item is set on these two screens only; elsewhere it keeps its last state.
    if (screen == N::GAME_SCREEN_MAIN_MENU)
        d.setMenuItemEnabled(CGameDef::ID_MENUITEM_RULES, true);
    else if (screen == N::GAME_SCREEN_WELCOME)
        d.setMenuItemEnabled(CGameDef::ID_MENUITEM_RULES, false);
}

void CNavigation::rememberOrigin(CGameScreenObject *screen)
{
    const QString name = screen->objectName();
    // Other screens need no way back; their arrival just refreshes the title, if a callback is
    // set.
    if (!N::sideScreens().contains(name)) {
        if (_ctx.setTitle)
            _ctx.setTitle();
        return;
    }
    const QString prev = _ctx.display->prevName();
    // Coming from another side screen keeps the way back that is already there.
    if (N::sideScreens().contains(prev) && !screen->stack().isEmpty())
        return;
    // From the main menu to the profile, "main menu" goes on the profile's stack. If the player
    // card opened from there leads back to the profile, the stack is not touched again.
    screen->stack().append(prev);
}

void CNavigation::goBack(CGameScreenObject *screen)
{
    if (!screen || screen->stack().isEmpty())
        return;
    _ctx.changeScreen(screen->stack().takeLast());
}

void CNavigation::showPlayerCard(CGameScreenObject *from)
{
    const QString name = from->objectName();
    // On the card itself the same event closes it.
    if (name == N::GAME_SCREEN_INFO) {
        goBack(from);
        return;
    }
    if (name == N::GAME_SCREEN_PROFILE) {
        _ctx.display->setInfoPlayer(_ctx.auth->user());
    } else if (name == N::GAME_SCREEN_RATING || name == N::GAME_SCREEN_JOIN_GAME) {
        // With no player selected, the card keeps what it showed before.
        if (const auto player = _ctx.display->selectedPlayer(name))
            _ctx.display->setInfoPlayer(*player);
    }
    _ctx.changeScreen(N::GAME_SCREEN_INFO);
}

void CNavigation::openProfile()
{
    const CAuthModel &user = _ctx.auth->user();
    _ctx.display->setProfile(user.avatar, user.name, user.balance);
    _ctx.changeScreen(N::GAME_SCREEN_PROFILE);
}

void CNavigation::saveProfile()
{
    CAuthModel &user = _ctx.auth->user();
    // The local record changes at once, without waiting for the server's reply.
    user.avatar = _ctx.display->profileAvatarFullSource();
    user.name = _ctx.display->profileUserName();
    CClientRequests::saveProfile(user.hid, user.id, user.name, user.avatar);
}

void CNavigation::deleteProfile()
{
    // Sent first, while the token and user ID are still in the record; the sign-out follows.
    CClientRequests::deleteProfile(_ctx.hid(), _ctx.userID());
    _ctx.auth->setSignUp(false);
    _ctx.changeScreen(N::GAME_SCREEN_WELCOME);
}

bool CNavigation::isWebPage(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool CNavigation::openWebPage(const QString &address)
{
    if (!isWebPage(address))
        return false;
    // The result of openUrl is not passed on: true means the address was handed over, not that a
    // page opened.
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    return true;
}
