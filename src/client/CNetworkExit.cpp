/*
 * Takes the client onto a server, off it and out of the program. Network input is validated and
 * saved to the settings and the cookie store, and a real change signs the user out, reconnects and
 * returns to the welcome screen. Log-out and exit both use the running polls to tell whether the
 * user has a joined or created game to give up. Exit is a one-way sequence guarded by two flags:
 * _exiting for the shutdown steps, _ending for the timer that ends the program, which may have to
 * wait for an advertisement to close.
 */
#include "CNetworkExit.h"

#include "CAdsArea.h"
#include "CAuthManager.h"
#include "CClientContext.h"
#include "CClientDisplay.h"
#include "CClientRequests.h"
#include "CClientSettings.h"
#include "CCookie.h"
#include "CEngineError.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CGameNetworkDef.h"
#include "CGameScreenObject.h"
#include "CMain.h"
#include "CMusicManager.h"
#include "CPollTimers.h"
#include "CScreenNames.h"
#include "CTimer.h"
#include "ClientTimings.h"

#include <QDir>
#include <QGraphicsItem>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace {
using N = CScreenNames;
constexpr int MIN_PORT = 100;
constexpr int MAX_PORT = 65535;
} // namespace

CNetworkExit::CNetworkExit(CClientContext &context, CClientSettings &settings, CAdsArea &ads,
    QGraphicsItem *container, QObject *parent)
    : QObject(parent)
    , _ctx(context)
    , _settings(settings)
    , _ads(ads)
    , _container(container)
{
    // An interstitial can also close outside an exit; the flag keeps that from ending the program.
    connect(&_ads, &CAdsArea::interstitialClosed, this, [this] {
        if (_exiting)
            endProgramLater(ClientTimings::EXIT_DELAY_AFTER_AD_MS);
    });
}

// The endpoint must be chosen before engineInit and costGames, since both are meant for the new
// server.
void CNetworkExit::connectStep()
{
    // A new server: the chat starts over.
    if (_ctx.display)
        _ctx.display->chatReset();
    switch (_settings.networkID) {
    case CGameNetworkDef::NETWORK_SERVER:
        CClientRequests::setEngine(_settings.networkID, _settings.localAddress, _settings.localPort);
        break;
    case CGameNetworkDef::NETWORK_CLIENT:
        CClientRequests::setEngine(_settings.networkID, _settings.remoteAddress, _settings.remotePort);
        break;
    case CGameNetworkDef::NETWORK_WEB:
        CClientRequests::setEngineWeb(_settings.remoteWebServer);
        break;
    default:
        break; // an unknown kind chooses no endpoint: the current one stays
    }
    CClientRequests::engineInit(QDir::toNativeSeparators(CMain::storagePath()));
    CClientRequests::costGames();
}

bool CNetworkExit::isIPv4(const QString &address)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = form.match(address);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (match.captured(i).toInt() > 255)
            return false;
    return true;
}

// Both ends count: 99 is refused, 100 and 65535 pass. The wide type lets an oversized input be
// refused here, before validateNetwork narrows it to int.
bool CNetworkExit::isPort(qint64 port)
{
    return port >= MIN_PORT && port <= MAX_PORT;
}

bool CNetworkExit::isWebApiBase(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http only to this machine itself.
    const QHostAddress host(url.host());
    return scheme == QLatin1String("http")
        && (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host.isLoopback());
}

// Does more than check: accepted input is written to the settings and the cookie store, even when
// nothing changed. An error returns before anything is written, so the previous settings stay
// whole.
CNetworkExit::Verdict CNetworkExit::validateNetwork(const Input &in)
{
    CCookie &cookie = CCookie::cookie();
    Verdict v;
    switch (in.networkID) {
    case CGameNetworkDef::NETWORK_SERVER:
        if (in.localAddress.trimmed().isEmpty())
            return { CEngineError::ERROR_EMPTY_LOCAL_ADDRESS, false };
        if (!isIPv4(in.localAddress))
            return { CEngineError::ERROR_LOCAL_ADDRESS, false };
        if (!isPort(in.localPort))
            return { CEngineError::ERROR_LOCAL_PORT, false };
        // Compared before the settings are overwritten; afterwards the two sides would be equal.
        // With port 8000 saved, entering 8001 gives true, and so does switching the network kind
        // with the same address.
        v.changed = in.networkID != _settings.networkID || in.localAddress != _settings.localAddress
            || in.localPort != _settings.localPort;
        _settings.localAddress = in.localAddress;
        _settings.localPort = int(in.localPort);
        cookie.setValue(CCookie::KEY_LOCAL_ADDRESS, _settings.localAddress);
        cookie.setValue(CCookie::KEY_LOCAL_PORT, _settings.localPort);
        break;
    case CGameNetworkDef::NETWORK_CLIENT:
        // Only emptiness is tested here, so a host name is accepted as well as a numeric address.
        if (in.remoteAddress.trimmed().isEmpty())
            return { CEngineError::ERROR_EMPTY_REMOTE_ADDRESS, false };
        if (!isPort(in.remotePort))
            return { CEngineError::ERROR_REMOTE_PORT, false };
        v.changed = in.networkID != _settings.networkID || in.remoteAddress != _settings.remoteAddress
            || in.remotePort != _settings.remotePort;
        _settings.remoteAddress = in.remoteAddress;
        _settings.remotePort = int(in.remotePort);
        cookie.setValue(CCookie::KEY_REMOTE_ADDRESS, _settings.remoteAddress);
        cookie.setValue(CCookie::KEY_REMOTE_PORT, _settings.remotePort);
        break;
    case CGameNetworkDef::NETWORK_WEB:
        if (in.remoteWebServer.trimmed().isEmpty() || !isWebApiBase(in.remoteWebServer))
            return { CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, false };
        v.changed = in.networkID != _settings.networkID || in.remoteWebServer != _settings.remoteWebServer;
        _settings.remoteWebServer = in.remoteWebServer;
        cookie.setValue(CCookie::KEY_REMOTE_WEB_SERVER, _settings.remoteWebServer);
        break;
    default:
        return { CEngineError::ERROR_NETWORK_ID, false };
    }
    // Stored after the switch because each branch compares the new kind with the old one.
    _settings.networkID = in.networkID;
    cookie.setValue(CCookie::KEY_NETWORK_ID, _settings.networkID);
    cookie.flush();
    return v;
}

void CNetworkExit::onNetworkEvent()
{
    const auto screen = _ctx.display->network();
    if (!screen)
        return;
    // The fields are passed by position, so their order must match the members of Input.
    const Verdict v = validateNetwork({ screen->networkID, screen->localAddress, screen->localPort,
        screen->remoteAddress, screen->remotePort, screen->remoteWebServer });
    CGameScreenObject *network = _ctx.display->screen(N::GAME_SCREEN_NETWORK);
    if (v.error) {
        _ctx.showMessage(v.error);
        return;
    }
    // Nothing to reconnect, so the screen simply closes to where it was opened from. With an empty
    // stack it stays open.
    if (!v.changed) {
        if (network && !network->stack().isEmpty())
            _ctx.changeScreen(network->stack().takeLast());
        return;
    }
    // The old server hears the sign-out before the client moves on.
    _ctx.auth->setSignUp(false);
    CClientContext::showSpinner(false);
    // The settings already hold the new address, but the endpoint changes only in this call.
    connectStep();
    // The remembered origins belong to the session just ended; the way on leads through the
    // welcome screen.
    if (network)
        network->stack().clear();
    _ctx.changeScreen(N::GAME_SCREEN_WELCOME);
}

void CNetworkExit::logOut()
{
    // The user's game goes first, then nothing of the session asks any more, then the
    // log-out requests, both with the same token.
    if (_ctx.polls->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT)
        || _ctx.polls->running(CGameDef::ID_TIMER_POLL_INVITING_GAMES)) {
        for (int poll : { CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT, CGameDef::ID_TIMER_POLL_INVITING_GAMES })
            _ctx.polls->stop(poll);
        CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), 0);
    }
    // Running has to be asked before the poll is stopped, since it is the sign that a created game
    // exists. The same holds for the two polls above.
    if (_ctx.polls->running(CGameDef::ID_TIMER_POLL_CREATED_GAME)) {
        _ctx.polls->stop(CGameDef::ID_TIMER_POLL_CREATED_GAME);
        CClientRequests::removeGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
    }
    for (int poll :
        { CGameDef::ID_TIMER_POLL_RATING, CGameDef::ID_TIMER_POLL_CHAT, CGameDef::ID_TIMER_POLL_BALANCE })
        _ctx.polls->stop(poll);
    CClientRequests::logout(_ctx.hid(), _ctx.userID());
    // Its reaction sends the log-out once more and forgets the token.
    _ctx.auth->setSignUp(false);
    _ctx.auth->forgetToken();
    _ctx.changeScreen(N::GAME_SCREEN_WELCOME);
}

void CNetworkExit::onDialogExitChangeEvent()
{
    _ctx.display->hideExitDialog();
    switch (_ctx.display->exitDialogEventID()) {
    case CGameEvent::EVENT_LOGOUT:
        logOut();
        break;
    case CGameEvent::EVENT_EXIT:
        doApplicationExit();
        break;
    default:
        break; // cancel
    }
}

// The first caller sets the delay; later calls are ignored, so a single timer is started.
void CNetworkExit::endProgramLater(int ms)
{
    if (_ending)
        return;
    _ending = true;
    CTimer::singleShot(ms, this, [] { CMain::endProgram(0); });
}

void CNetworkExit::doApplicationExit()
{
    if (_exiting)
        return; // one way only: a second close adds nothing
    _exiting = true;
    // The null checks here and below allow an exit before the interface is built, when the
    // context's parts are still null.
    if (CGameScreenObject *current = _ctx.display ? _ctx.display->current() : nullptr) {
        current->setEnabled(false);
        current->hide();
    }
    if (_container)
        _container->setAcceptedMouseButtons(Qt::NoButton);
    if (_ctx.music)
        _ctx.music->stop(true);
    // Held, not stopped: the running() tests further down still have to tell which game is to be
    // given up.
    for (int poll : { CGameDef::ID_TIMER_POLL_BALANCE, CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT,
             CGameDef::ID_TIMER_POLL_INVITING_GAMES, CGameDef::ID_TIMER_POLL_CREATED_GAME })
        if (_ctx.polls)
            _ctx.polls->hold(poll);
    // The cleanup goes first, so the LAN and web clients drop what they still had queued;
    // the leave and remove requests after it are sent.
    CClientRequests::engineCleanup();
    if (_ctx.polls) {
        if (_ctx.polls->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT)
            || _ctx.polls->running(CGameDef::ID_TIMER_POLL_INVITING_GAMES))
            CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), 0);
        if (_ctx.polls->running(CGameDef::ID_TIMER_POLL_CREATED_GAME))
            CClientRequests::removeGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
    }
    if (_container)
        _container->hide();
    // A token saved at sign-in must survive the restart.
    CCookie::cookie().flush();
    // With an advertisement on show, the timer starts only when interstitialClosed arrives in the
    // constructor's handler. Without one it starts right here.
    if (_ads.interstitialReady())
        _ads.showInterstitial();
    else
        endProgramLater(ClientTimings::EXIT_DELAY_MS);
}
