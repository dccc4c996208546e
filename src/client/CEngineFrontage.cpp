/*
 * Receives server replies, screen reports, menu choices and timer ticks, and passes each to the
 * area object that acts on it. Two tables do most of the routing: replies are looked up by message
 * id, screen reports by event id. The reply table is filled in the constructor, but the display
 * and most areas come into being only when a successful engine-inited reply leads through
 * setReady() to init(). The areas share one context, _ctx, which holds the display, the login
 * manager, the music and the poll timers. Code that can run before init() therefore tests these
 * pointers first.
 */
#include "CEngineFrontage.h"

#include "CAdMob.h"
#include "CAdsArea.h"
#include "CApplication.h"
#include "CAuthManager.h"
#include "CAvatarImageFactory.h"
#include "CChatArea.h"
#include "CClientDisplay.h"
#include "CClientMessage.h"
#include "CClientRequests.h"
#include "CDateUtils.h"
#include "CEngineError.h"
#include "CEngineEvent.h"
#include "CEntryFlow.h"
#include "CGameDef.h"
#include "CGameEvent.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CGameScreenRegistration.h"
#include "CGameTools.h"
#include "CLobbyCourse.h"
#include "CMain.h"
#include "CMusicManager.h"
#include "CNavigation.h"
#include "CNetworkExit.h"
#include "COptionsMusic.h"
#include "CPollTimers.h"
#include "CPullMenu.h"
#include "CReplyText.h"
#include "CScreenNames.h"
#include "CServerErrorPolicy.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CTableCourse.h"
#include "CTimerManager.h"
#include "CTypeMessage.h"
#include "LANG.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include "CGamePlayingCardView.h"

namespace {
using N = CScreenNames;
using E = CGameEvent;
using M = CClientMessage;
} // namespace

CEngineFrontage::CEngineFrontage(QGraphicsItem *container)
    : _container(container)
{
    takeInstanceIfEmpty(this);
    // The web-API base default comes with the settings; the ad network starts on its own.
    _ctx.admob = new CAdMob(QString(), this);
    // The ads area is made here, ahead of the other areas, so that it is already listening when
    // init() on the next lines starts the ad network.
    _ads = new CAdsArea(_ctx, this);
    QObject::connect(_ctx.admob, &CAdMob::changed, _ads, &CAdsArea::onAdMobChangeEvent);
    _ctx.admob->init();
    // The settings are read once here; init() later passes the same values to the display, the
    // options area and the network area.
    _settings.read();
    CGamePlayingCardView::setBacksideIndex(_settings.backsideIndex);
    // Areas hold only the context, so this callback lets them refresh the window titles without
    // knowing this class.
    _ctx.setTitle = [this] { setApplicationTitle(); };
    // This must happen before any screen exists, because the engine-inited reply that triggers the
    // build is itself dispatched through this table.
    fillReplyTable();
}

CEngineFrontage::~CEngineFrontage()
{
    // The exit handler and the quit flag belong to the whole application, so they are put back
    // only if this engine changed them.
    if (_exitRequestTaken) {
        CApplication::setExitRequestHandler({});
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
}

CEngineFrontage *CEngineFrontage::createInstance(QGraphicsItem *container)
{
    auto *engine = new CEngineFrontage(container);
    setInstance(engine);
    return engine;
}

// ---- Messages ---------------------------------------------------------------------------

void CEngineFrontage::postMessage(const CMessage &message)
{
    CMain::postMessage(message.msgID, message.msgType, message.msg);
}

// Each row pairs a message id with a handler and a flag. With the flag true, parseMessage() drops
// a reply of that id whose type is not JSON. Inserting an id a second time replaces its earlier
// row.
void CEngineFrontage::fillReplyTable()
{
    const auto reply = [this](int id, bool jsonOnly, auto handler) {
        _replies.insert(id, Reply{ jsonOnly, handler });
    };
    // Marks an id that belongs to the protocol but needs no reaction on the client.
    const auto none = [](const CMessage &, const QJsonValue &) {};
    reply(M::MSG_NONE, false, none);
    // The flag is false because the handler takes the whole message and reads it itself, whatever
    // its type.
    reply(M::MSG_SERVER_ERROR, false, [this](const CMessage &m, const QJsonValue &) { onServerError(m); });
    reply(M::MSG_ENGINE_INITED, true,
        [this](const CMessage &m, const QJsonValue &) { onEngineInited(CReplyText::read(m.msg)); });
    // The entry flow gets the raw text of the message, not the parsed result, and gets it for
    // plain string messages too.
    reply(M::MSG_AUTH_RESPONSE, false, [this](const CMessage &m, const QJsonValue &) {
        if (_entry)
            _entry->onAuthResponse(m.msg.toString());
    });
    reply(M::MSG_LOGOUTED, false, none);
    reply(M::MSG_PROFILE_SAVED, false, none);
    reply(M::MSG_PROFILE_DELETED, false, none);
    reply(M::MSG_COST_GAMES, true, [this](const CMessage &, const QJsonValue &result) {
        doSetCostGames(CClientContext::resultText(result));
    });
    // Turns a member function of the lobby into a table handler. The pointer _lobby is read when a
    // reply arrives, not when the row is made, so rows can be filled before the area exists; a
    // reply that comes too early is dropped. The table helper below works the same way.
    const auto lobby = [this](void (CLobbyCourse::*handler)(const QJsonValue &)) {
        return [this, handler](const CMessage &, const QJsonValue &result) {
            if (_lobby)
                (_lobby->*handler)(result);
        };
    };
    const auto table = [this](void (CTableCourse::*handler)(const QJsonValue &)) {
        return [this, handler](const CMessage &, const QJsonValue &result) {
            if (_table)
                (_table->*handler)(result);
        };
    };
    reply(M::MSG_LIST_INVITING_GAMES, true, lobby(&CLobbyCourse::onPolledCreatedGame));
    reply(M::MSG_LIST_AVAILABLE_GAMES, true, lobby(&CLobbyCourse::onListAvailableGames));
    reply(M::MSG_LIST_MYPLAYING_GAMES, false, none);
    reply(M::MSG_GAME_CREATED, true, lobby(&CLobbyCourse::onCreatedGame));
    reply(M::MSG_GAME_REMOVED, false, none);
    // Inviting and removing a player answer through the same handler as the regular poll, so all
    // three update the created game along one path.
    reply(M::MSG_INVITED_PLAYER, true, lobby(&CLobbyCourse::onPolledCreatedGame));
    reply(M::MSG_REMOVED_PLAYER, true, lobby(&CLobbyCourse::onPolledCreatedGame));
    reply(M::MSG_JOINED_GAME, false, none);
    reply(M::MSG_STARTED_GAME, true, table(&CTableCourse::onStartedGame));
    reply(M::MSG_LEFT_GAME, false, none);
    reply(M::MSG_LEFT_ALL_GAMES, false, none);
    reply(M::MSG_GAME_SNAPSHOT, true, table(&CTableCourse::onGameSnapshot));
    reply(M::MSG_LIST_SAVING_GAMES, true, lobby(&CLobbyCourse::onListSavingGames));
    // A restored game enters the table exactly as a newly started one does.
    reply(M::MSG_RESTORED_GAME, true, table(&CTableCourse::onStartedGame));
    reply(M::MSG_LIST_RATINGS, true, lobby(&CLobbyCourse::onRatingList));
    reply(M::MSG_CHAT_MESSAGES, true, [this](const CMessage &, const QJsonValue &result) {
        if (_chat)
            _chat->onChatMessages(result);
    });
}

// Finds the row for the message id, checks the type if the row demands JSON, and parses the body
// once for the handler. Unknown ids and wrong types end here silently.
void CEngineFrontage::parseMessage(const CMessage &message)
{
    const auto found = _replies.constFind(message.msgID);
    if (found == _replies.constEnd())
        return; // not a reply of this protocol
    if (found->jsonOnly && message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return;
    const CReplyText reply = CReplyText::read(message.msg);
    // Copied: a handler may run another reply re-entrantly in one-thread mode.
    const auto handle = found->handle;
    handle(message, reply.result());
}

// ---- Readiness and the build ------------------------------------------------------------

void CEngineFrontage::onEngineInited(const CReplyText &reply)
{
    // An unreadable reply changes nothing: the engine stays as it was and a later valid reply can
    // still start it.
    if (!reply.isValid())
        return;
    if (!reply.isSuccess()) {
        // The game server cannot open its database and the program is about to end: the
        // person sees why instead of a start-up that stops without a word.
        if (!_ready && CMain::instance())
            CMain::instance()->showStartFailure(LANG::getString(reply.errorMessage()));
        return;
    }
    const QJsonValue result = reply.result();
    // The pictures are requested before setReady(), which builds the screens.
    doInitNPC(result);
    setReady(true);
}

void CEngineFrontage::doInitNPC(const QJsonValue &result)
{
    // The factory loads and caches each picture; a later reply asks for nothing new.
    for (const QString &source :
        CGameTools::splitList(CClientContext::resultText(result), CGameTools::SEPARATOR_GAMES))
        CAvatarImageFactory::getImage(source);
}

// The title is refreshed on every call, the rest runs only when the state changes. The order
// matters: build the screens, take over the exit request, connect, then tell the listeners.
void CEngineFrontage::setReady(bool ready)
{
    setApplicationTitle();
    if (ready == _ready)
        return;
    // Set first: in one-thread mode the replies to the connect step arrive inside it.
    _ready = ready;
    // The hub drops what a reply handler throws; a resource missing from the package must
    // still end the program through the uncaught-error path.
    CApplication::guarded([this] { init(); });
    // The exit handler ends in _network, which init() creates. Installed earlier, it would claim a
    // close request that nothing could carry out.
    takeOverExitRequest();
    connect();
    // The display is missing if init() found no container to build in.
    if (_ctx.display) {
        _ctx.display->setWelcomeReady(true);
        _ctx.display->setMenuItemEnabled(CGameDef::ID_MENUITEM_HOME, true);
        _ctx.display->raiseTopMenu();
    }
    // Emitted last, so a listener finds the screens built and the connect step already run.
    emit readyChanged();
}

void CEngineFrontage::setApplicationTitle()
{
    const QString title = LANG::getString(QStringLiteral("L_GAME_TITLE"));
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setWindowTitle(title);
}

// By default Qt quits when the last window closes. With that turned off, closing goes through the
// handler, which leaves the way out to the network area. The flag _exitRequestTaken makes this
// happen once and tells the destructor what to restore.
void CEngineFrontage::takeOverExitRequest()
{
    if (_exitRequestTaken)
        return;
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The handler is stored outside the engine and may outlive it. The guarded pointer becomes
    // null when the engine is destroyed, and the handler then reports false, meaning it did not
    // take the request.
    CApplication::setExitRequestHandler([self = QPointer<CEngineFrontage>(this)] {
        if (!self)
            return false;
        self->onApplicationExitEvent();
        return true;
    });
    _exitRequestTaken = true;
}

// Builds the whole client side once. Things are created before whatever connects to them: the
// display, then login, music and polls, then the areas, and the first screen change last.
void CEngineFrontage::init()
{
    if (_inited)
        return;
    // Set before the work starts, so a nested call returns at once. Without a container it stays
    // set too, and the display and the areas remain unset.
    _inited = true;
    if (!_container)
        return;
    // Clearing the container removes the splash.
    const QList<QGraphicsItem *> children = _container->childItems();
    // The loop runs over a copy of the child list, because deleting a child also removes it from
    // the container's own list.
    for (QGraphicsItem *child : children)
        delete child;

    // The registration screen reads at its build whether the device has an identifier.
    CGameScreenRegistration::setDeviceIDProvider([] { return CAuthManager::deviceID(); });
    auto *display = new CClientDisplay(this);
    _ctx.display = display;
    display->buildScreens(_container);
    // The screen table is still empty at this point, so a report that arrives before buildAreas()
    // has finished finds no row and is ignored.
    QObject::connect(display, &CClientDisplay::screenReport, this, &CEngineFrontage::onGameScreenChangeEvent);
    display->buildMessageBox(_container);
    QObject::connect(
        display, &CClientDisplay::messageBoxReport, this, &CEngineFrontage::onMessageBoxChangeEvent);
    display->buildChat(_container);

    _ctx.auth = new CAuthManager(this);
    // onServerError() reads this tag: true while nobody is signed in means an entry attempt is
    // pending. It starts as false, with no attempt under way.
    _ctx.auth->tag = false;

    display->buildTopMenu(_container);
    QObject::connect(display, &CClientDisplay::topMenuReport, this, &CEngineFrontage::onTopMenuChangeEvent);
    display->buildDialogs(_container);

    // Music must exist before buildAreas(), which connects to its signal and sets it up.
    _ctx.music = new CMusicManager(this);
    _ctx.music->setApplicationDirectory(QCoreApplication::applicationDirPath());
    _ctx.polls = new CPollTimers(this);
    QObject::connect(
        _ctx.polls->manager(), &CTimerManager::changed, this, &CEngineFrontage::onTimerManagerChangeEvent);

    buildAreas();

    // Comes after buildAreas(), because _options is the receiver and is created there.
    if (CMain *main = CMain::instance())
        QObject::connect(main, &CMain::engineEvent, _options, &COptionsMusic::onEngineEvent);

    display->buildSwitcher();
    // The port is joined to the shown remote address only when it differs from the default:
    // address "host" with a non-default port 5000 gives "host:5000", while with the default port
    // it stays "host". The bare address and port are passed separately as well.
    display->setNetwork({ _settings.networkID, _settings.localAddress, _settings.localPort,
        _settings.remotePort == CGameNetworkDef::DEFAULT_LOCAL_PORT
            ? _settings.remoteAddress
            : QStringLiteral("%1:%2").arg(_settings.remoteAddress).arg(_settings.remotePort),
        _settings.remoteAddress, _settings.remotePort, _settings.remoteWebServer });
    // Must stay last: the ready report of this screen leads to onGameScreenReady(), which uses the
    // areas and the polls without testing them.
    display->changeScreen(N::GAME_SCREEN_WELCOME);
}

// Needs the display, login manager and music manager already in the context. Each area is created
// before the connections that name it.
void CEngineFrontage::buildAreas()
{
    CClientDisplay *display = _ctx.display;
    _entry = new CEntryFlow(_ctx, this);
    QObject::connect(_ctx.auth, &CAuthManager::changed, _entry, &CEntryFlow::onAuthManagerChangeEvent);
    _lobby = new CLobbyCourse(_ctx, this);
    _table = new CTableCourse(_ctx, this);
    // The lobby hands a joined game to the table, and the table asks the lobby for the rating, by
    // signals alone; neither needs a pointer to the other.
    QObject::connect(_lobby, &CLobbyCourse::joinedGameBegun, _table, &CTableCourse::beginJoinedGame);
    QObject::connect(_table, &CTableCourse::ratingWanted, _lobby, &CLobbyCourse::openRating);
    QObject::connect(
        display, &CClientDisplay::paymentReport, _lobby, &CLobbyCourse::onDialogPaymentChangeEvent);
    _navigation = new CNavigation(_ctx, this);
    _chat = new CChatArea(_ctx, this);
    QObject::connect(display, &CClientDisplay::chatReport, _chat, &CChatArea::onGameChatChangeEvent);
    QObject::connect(display, &CClientDisplay::badgeClicked, _chat, &CChatArea::onChatNoticeMouseClickEvent);
    _options = new COptionsMusic(_ctx, _settings, this);
    // Runs before the connection below, so changes signalled during the set-up do not reach
    // onMusicManagerChangeEvent().
    _options->setUpMusic();
    QObject::connect(
        _ctx.music, &CMusicManager::changed, _options, &COptionsMusic::onMusicManagerChangeEvent);
    QObject::connect(display, &CClientDisplay::adsOfferReport, _ads, &CAdsArea::onAdsOfferChangeEvent);
    // The ads area is passed by reference, so it has to exist already; the constructor made it.
    _network = new CNetworkExit(_ctx, _settings, *_ads, _container, this);
    QObject::connect(
        display, &CClientDisplay::exitDialogReport, _network, &CNetworkExit::onDialogExitChangeEvent);
    // The rows use the area pointers without a null test, so the table is filled only once all of
    // them are set.
    fillScreenTable();
}

// This name hides QObject::connect inside the class, which is why signal connections here are
// written with the QObject:: prefix.
void CEngineFrontage::connect()
{
    if (_network)
        _network->connectStep();
}

// ---- Costs ----------------------------------------------------------------------------

void CEngineFrontage::doSetCostGames(const QString &result)
{
    // The result is a text that itself holds a JSON object. An empty object leaves the fees, the
    // address and the time as they were.
    const QJsonObject costs = CClientContext::resultObject(result);
    if (costs.isEmpty())
        return;
    // Part i is the fee of a game of i + 2 players; reading stops at the first part that is
    // not a whole number, and the fees set before it stay set.
    const QStringList fees
        = CGameTools::splitList(costs.value("costs").toString(), CGameTools::SEPARATOR_ITEMS);
    // Parts "5", "10", "x" set a fee of 5 for two players and 10 for three, then the method
    // returns, so the address and timestamp are not read either. A fourth part and later ones are
    // ignored.
    for (qsizetype i = 0; i < fees.size() && i < 3; ++i) {
        bool ok = false;
        const int fee = fees.at(i).trimmed().toInt(&ok);
        if (!ok)
            return;
        CGameModel::setCostGame(int(i) + 2, fee);
    }
    // An address that is not a plain web page counts as none: the offer serves instead.
    const QString url = costs.value("balanceURL").toString();
    CGameModel::setBalanceURL(CNavigation::isWebPage(url) ? url : QString());
    const QDateTime stamp = CDateUtils::fromDateText(costs.value("timestamp").toString());
    // A missing or unreadable timestamp keeps the time set before.
    if (stamp.isValid())
        CMain::setTimeRunApp(stamp);
}

// ---- Failures ---------------------------------------------------------------------------

void CEngineFrontage::onServerError(const CMessage &message)
{
    const CReplyText error = CReplyText::readServerError(message);
    // Whatever else happens, no spinner stays up and no screen stays disabled by a request.
    CClientContext::showSpinner(false);
    _ctx.enableAfterRequest();
    // An error that arrives before init() has no screen to appear on, so only the release above
    // takes effect.
    if (!_ctx.display || !_ctx.auth || !_ctx.polls)
        return;
    // The facts are gathered into a plain structure, decide() chooses from them alone, and the
    // effects are applied afterwards. A new rule belongs in the policy, a new fact here.
    CServerErrorPolicy::Situation s;
    s.errorID = error.errorID();
    s.entryPending = _ctx.auth->tag.toBool() && !_ctx.signedIn();
    s.current = _ctx.currentName();
    s.pollGame = _ctx.polls->running(CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT);
    s.pollJoin = _ctx.polls->running(CGameDef::ID_TIMER_POLL_INVITING_GAMES);
    s.pollCreated = _ctx.polls->running(CGameDef::ID_TIMER_POLL_CREATED_GAME);
    // Game id 0 means that the join screen shows no game.
    s.joinShowsGame = _ctx.display->joinCurrentGameID() != 0;
    const CServerErrorPolicy::Reaction r = CServerErrorPolicy::decide(s);
    // An empty field in the reaction means no action of that kind. The poll is held before the
    // message appears; closing a server-unavailable message opens it again.
    if (r.holdGate)
        _ctx.polls->hold(r.holdGate);
    if (r.preset)
        _ctx.showMessage(r.preset);
    if (r.cleanup)
        CClientRequests::engineCleanup();
}

// Runs when the person answers the message box. The event id is read after the box is hidden, so
// hideMessage() must leave it in place. Only a server-unavailable message has anything to undo.
void CEngineFrontage::onMessageBoxChangeEvent()
{
    CClientDisplay *display = _ctx.display;
    display->hideMessage();
    if (display->messageEventID() != E::EVENT_SERVER_UNAVAILABLE)
        return;
    // All five polls are opened, not just the one that was held, because the reaction that held it
    // is not remembered.
    for (int poll : { CGameDef::ID_TIMER_POLL_BALANCE, CGameDef::ID_TIMER_POLL_GAME_SNAPSHOT,
             CGameDef::ID_TIMER_POLL_INVITING_GAMES, CGameDef::ID_TIMER_POLL_CREATED_GAME,
             CGameDef::ID_TIMER_POLL_CHAT })
        _ctx.polls->open(poll);
    display->setCurrentEnabled(true);
}

// ---- Timers -----------------------------------------------------------------------------

void CEngineFrontage::onTimerManagerChangeEvent()
{
    // All polls report through one signal, so the id of the timer that fired is read back from the
    // manager.
    _ctx.polls->onTick(_ctx.polls->manager()->eventID());
}

// ---- Screens ----------------------------------------------------------------------------

void CEngineFrontage::fillScreenTable()
{
    // Gives every listed event code its own copy of the reaction. A code listed again in a later
    // row would replace the earlier one.
    const auto on = [this](std::initializer_list<int> codes, ScreenReaction reaction) {
        for (int code : codes)
            _screenEvents.insert(code, reaction);
    };
    // Going to sleep matters for the rating screen only; other screens fall through.
    on({ E::EVENT_GAME_SCREEN_SLEEP }, [this](CGameScreenObject *s) {
        if (s->objectName() == N::GAME_SCREEN_RATING)
            _lobby->onRatingSleep();
    });
    on({ E::EVENT_GAME_SCREEN_READY }, [this](CGameScreenObject *s) { onGameScreenReady(s); });
    // The screen's name goes along, so the entry flow knows where the request came from.
    on({ E::EVENT_MAIN_MENU, E::EVENT_MENUITEM_MAIN_MENU },
        [this](CGameScreenObject *s) { _entry->entry(s->objectName()); });
    on({ E::EVENT_MENUITEM_PLAY },
        [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_SELECT_GAME); });
    on({ E::EVENT_MENUITEM_OPTIONS }, [this](CGameScreenObject *) { _options->doGameScreenOptions(); });
    on({ E::EVENT_MENUITEM_RATING }, [this](CGameScreenObject *) { _lobby->openRating(); });
    on({ E::EVENT_MENUITEM_RULES }, [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_RULES); });
    // The names mislead here: EVENT_LOGIN only opens the sign-up screen, while EVENT_SIGNUP is
    // what runs signIn(). In the same way EVENT_REGISTRATION opens the form and EVENT_REGISTER
    // acts on it.
    on({ E::EVENT_LOGIN }, [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_SIGNUP); });
    on({ E::EVENT_SIGNUP }, [this](CGameScreenObject *) { _entry->signIn(); });
    on({ E::EVENT_REGISTRATION },
        [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_REGISTRATION); });
    on({ E::EVENT_REGISTER }, [this](CGameScreenObject *) { _entry->registerUser(); });
    on({ E::EVENT_MENUITEM_LOAD_GAME },
        [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_LOAD_GAME); });
    on({ E::EVENT_MENUITEM_CREATE_GAME }, [this](CGameScreenObject *) { _lobby->createGame(); });
    on({ E::EVENT_MENUITEM_JOIN_GAME }, [this](CGameScreenObject *) { _lobby->joinGame(); });
    // One event has three meanings, told apart by the screen that sent it: start the created game,
    // restore a saved one, or begin the next round. From another screen it does nothing.
    on({ E::EVENT_START_GAME }, [this](CGameScreenObject *s) {
        const QString name = s->objectName();
        if (name == N::GAME_SCREEN_RECRUIT)
            _lobby->startCreatedGame();
        else if (name == N::GAME_SCREEN_LOAD_GAME)
            _lobby->restoreSavedGame();
        else if (name == N::GAME_SCREEN_GAME)
            _table->startNextRound();
    });
    on({ E::EVENT_INVITE_PLAYER }, [this](CGameScreenObject *) { _lobby->invitePlayer(); });
    // The table receives the event id itself and tells the six turn events apart.
    on({ E::EVENT_PLAYER_CARD_GO, E::EVENT_PLAYER_CARD_REQUEST, E::EVENT_REQUEST_DISTRIBUTION,
           E::EVENT_REQUEST_CALL_NPC, E::EVENT_PLAYER_SELECTED_SUIT, E::EVENT_REQUEST_SET_SUIT_NPC },
        [this](CGameScreenObject *s) { _table->onTurnEvent(s->eventID()); });
    on({ E::EVENT_GAMEOVER, E::EVENT_GAMEBREAK }, [this](CGameScreenObject *) { _table->onGameEnd(); });
    on({ E::EVENT_CLOSED }, [this](CGameScreenObject *s) {
        // Only these four screens go back when closed; a close event from another screen is
        // ignored.
        static const QStringList closing{ N::GAME_SCREEN_RULES, N::GAME_SCREEN_HELP, N::GAME_SCREEN_CREDITS,
            N::GAME_SCREEN_PROFILE };
        if (closing.contains(s->objectName()))
            _navigation->goBack(s);
    });
    on({ E::EVENT_PLAYER_INFO }, [this](CGameScreenObject *s) { _navigation->showPlayerCard(s); });
    on({ E::EVENT_SELECT_JOIN_GAME }, [this](CGameScreenObject *) { _lobby->joinOrLeaveShownGame(); });
    on({ E::EVENT_NETWORK }, [this](CGameScreenObject *) { _network->onNetworkEvent(); });
    on({ E::EVENT_AVATAR_LOAD }, [this](CGameScreenObject *) { _ctx.display->profileLoadAvatar(); });
    on({ E::EVENT_PROFILE_SAVE }, [this](CGameScreenObject *) { _navigation->saveProfile(); });
    on({ E::EVENT_PROFILE_DELETE }, [this](CGameScreenObject *) { _navigation->deleteProfile(); });
    on({ E::EVENT_BALANCE }, [this](CGameScreenObject *) { _ads->onBalance(); });
    // The choices are handled before goBack() leaves the screen.
    on({ E::EVENT_PREFERENCE }, [this](CGameScreenObject *s) {
        _options->onPreference();
        _navigation->goBack(s);
    });
    on({ E::EVENT_SOUND }, [this](CGameScreenObject *) { _options->onSound(); });
    on({ E::EVENT_MUSIC }, [this](CGameScreenObject *) { _options->onMusic(); });
    on({ E::EVENT_INTRO }, [this](CGameScreenObject *) { _ctx.changeScreen(N::GAME_SCREEN_INTRO); });
    on({ E::EVENT_WWW }, [](CGameScreenObject *s) { CNavigation::openWebPage(s->www()); });
}

// Looks up the screen's current event and runs its reaction. Events without a row are ignored, so
// a screen may report more than the engine handles.
void CEngineFrontage::onGameScreenChangeEvent(CGameScreenObject *screen)
{
    if (!screen)
        return;
    const auto found = _screenEvents.constFind(screen->eventID());
    if (found == _screenEvents.constEnd())
        return;
    // Copied, as in parseMessage(), so the running reaction does not depend on its table entry.
    const ScreenReaction reaction = *found;
    reaction(screen);
}

// Brings menu, polls, music and the game areas into line with the screen that has just appeared.
// It runs for each ready screen, whichever route led there, so clean-up placed here need not be
// repeated by the callers.
void CEngineFrontage::onGameScreenReady(CGameScreenObject *screen)
{
    const QString name = screen->objectName();
    _navigation->updateMenuItems(name);
    if (name == N::GAME_SCREEN_MAIN_MENU) {
        _ctx.polls->start(CGameDef::ID_TIMER_POLL_CHAT);
        _ctx.polls->start(CGameDef::ID_TIMER_POLL_BALANCE);
    } else if (name == N::GAME_SCREEN_WELCOME) {
        // The welcome screen both closes and stops these two polls, then hides the chat; reaching
        // the main menu starts them again.
        for (int poll : { CGameDef::ID_TIMER_POLL_CHAT, CGameDef::ID_TIMER_POLL_BALANCE }) {
            _ctx.polls->close(poll);
            _ctx.polls->stop(poll);
        }
        _chat->hideAll();
    }
    _options->setFolderMusic(name);
    _navigation->rememberOrigin(screen);
    // Both screens lie outside a game, so arriving at either one ends what the lobby and the table
    // were doing.
    if (name == N::GAME_SCREEN_MAIN_MENU || name == N::GAME_SCREEN_WELCOME) {
        _lobby->leave();
        _table->leave();
    } else if (name == N::GAME_SCREEN_SELECT_GAME && _ctx.signedIn()) {
        // Asked for as the selection screen opens, and only when signed in, because the request
        // carries the user's token and id. The answer goes to onListSavingGames().
        CClientRequests::listSavedGames(_ctx.hid(), _ctx.userID());
    }
    _options->changeSongFor(name);
}

// ---- Top menu ---------------------------------------------------------------------------

void CEngineFrontage::onTopMenuChangeEvent()
{
    CPullMenu *menu = _ctx.display->topMenu();
    if (!menu)
        return;
    _ctx.display->hideTopMenu();
    if (!CMain::soundMute())
        CSoundChannel::create()->play(CSound::effect(QStringLiteral("RSoundClick")));
    switch (menu->eventTagID()) {
    case CGameDef::ID_MENUITEM_HOME:
        onHome();
        break;
    case CGameDef::ID_MENUITEM_NETWORK:
        // A request may still be waiting, and its spinner would otherwise stay up over the network
        // screen.
        CClientContext::showSpinner(false);
        _ctx.changeScreen(N::GAME_SCREEN_NETWORK);
        break;
    case CGameDef::ID_MENUITEM_OPTIONS:
        _options->doGameScreenOptions();
        break;
    case CGameDef::ID_MENUITEM_PROFILE:
        _navigation->openProfile();
        break;
    case CGameDef::ID_MENUITEM_CHAT:
        _chat->toggle();
        break;
    case CGameDef::ID_MENUITEM_RULES:
        _ctx.changeScreen(N::GAME_SCREEN_RULES);
        break;
    case CGameDef::ID_MENUITEM_HELP:
        _ctx.changeScreen(N::GAME_SCREEN_HELP);
        break;
    case CGameDef::ID_MENUITEM_INFO:
        _ctx.changeScreen(N::GAME_SCREEN_CREDITS);
        break;
    case CGameDef::ID_MENUITEM_EXIT:
        // A signed-in user is asked first, and the dialog's answer goes to the network area.
        // Closing the window takes the other route, onApplicationExitEvent(), and skips this
        // dialog.
        if (_ctx.signedIn())
            _ctx.display->showExitDialog();
        else
            doApplicationExit();
        break;
    default:
        break;
    }
}

// Leaves whatever game is shown and returns to the welcome screen. The owner on the recruit screen
// removes the game; a player who is joining or playing leaves with game id 0, which covers all
// games of that user.
void CEngineFrontage::onHome()
{
    const QString current = _ctx.currentName();
    // The server hears that the user left before the queues are emptied.
    if (current == N::GAME_SCREEN_RECRUIT)
        CClientRequests::removeGame(_ctx.hid(), _ctx.userID(), _ctx.gameID());
    else if (current == N::GAME_SCREEN_JOIN_GAME || current == N::GAME_SCREEN_GAME)
        CClientRequests::leftGame(_ctx.hid(), _ctx.userID(), 0);
    // Clearing the stack drops the screens remembered for going back.
    if (CGameScreenObject *screen = _ctx.display->current())
        screen->stack().clear();
    CClientContext::showSpinner(false);
    CClientRequests::engineCleanup();
    // When the welcome screen becomes ready, onGameScreenReady() stops the polls, hides the chat
    // and makes the lobby and the table leave, so none of that is done here.
    _ctx.changeScreen(N::GAME_SCREEN_WELCOME);
}

// ---- The way out ------------------------------------------------------------------------

void CEngineFrontage::onApplicationExitEvent()
{
    doApplicationExit();
}

// Does nothing until buildAreas() has created the network area, which carries out the actual exit.
void CEngineFrontage::doApplicationExit()
{
    if (_network)
        _network->doApplicationExit();
}

// False as long as the network area does not exist.
bool CEngineFrontage::exiting() const
{
    return _network && _network->exiting();
}
