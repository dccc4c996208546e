/*
 * Runs the whole client inside a test, with a graphics view for pointer and key input, and holds
 * time still until a test moves it. The constructor prepares settings, hooks and virtual time,
 * start() builds the client on top of them, and stop() tears it down. Waiting goes through
 * runUntil(), which lets events, a frame and 50 virtual milliseconds pass per round. A tap on the
 * message hub fills one log, from which the request lists are read. The helpers for clicking,
 * typing and registering act on the screens as a user would.
 */
#include "ClientHarness.h"

#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CCookie.h"
#include "CEngineBackside.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelLocal.h"
#include "CFrameClock.h"
#include "CGameEvent.h"
#include "CGameScreenIntro.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CGameScreenRegistration.h"
#include "CGameScreenWelcome.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CResourcePackage.h"
#include "CScreenNames.h"
#include "CServerMessage.h"
#include "CServerShared.h"
#include "CSimpleButton.h"
#include "CSimpleEdit.h"
#include "CTimer.h"
#include "CTypeMessage.h"

#include "common/WorkerGone.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

const QString kPackage = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");

// Sorts by message ID alone, so a request a screen sends once on its own account, such as the
// first rating list, counts as a poll too.
bool isPoll(int msgID)
{
    switch (msgID) {
    case CServerMessage::MSG_GAME_SNAPSHOT:
    case CServerMessage::MSG_LIST_AVAILABLE_GAMES:
    case CServerMessage::MSG_LIST_INVITING_GAMES:
    case CServerMessage::MSG_RATING_LIST:
    case CServerMessage::MSG_CHAT_MESSAGES:
    case CServerMessage::MSG_CHECK_AUTH:
        return true;
    default:
        return false;
    }
}

} // namespace

const QString ClientHarness::DEVICE_ID = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");

// Virtual time is on and the frame clock stopped before start() makes the client, so its timers
// and frames move only when runUntil() steps them.
ClientHarness::ClientHarness()
    : _scene(0, 0, CMain::WIDTH, CMain::HEIGHT)
{
    _view.setScene(&_scene);
    _view.setFrameShape(QFrame::NoFrame);
    _view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _view.resize(CMain::WIDTH, CMain::HEIGHT);
    _view.show();
    QApplication::setActiveWindow(&_view);
    qputenv("KESTRUM_DEVICE_ID", DEVICE_ID.toUtf8());
    CAuthManager::resetDeviceID();
    CCookie::setDirectory(_storage.path());
    // The LAN host of the connect step listens on loopback only, on a port the OS picks.
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_ADDRESS, QStringLiteral("127.0.0.1"));
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_PORT, 0);
    CCookie::cookie().flush();
    CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_SOURCE_DIR "/assets"));
    CEngineServerModelLocal::setQuitHook([](int) {});
    CTimer::useVirtualTime(true);
    CFrameClock::instance()->stop();
    // The hook holds its own copy of the pointer and not this harness, because the destructor
    // leaves the hook in place.
    CMain::setExitHook([code = _exitCode](int c) { *code = c; });
}

// The client is stopped while virtual time is still on. The device variable goes before the ID is
// reset, so the reset does not meet this harness's value again.
ClientHarness::~ClientHarness()
{
    stop();
    CTimer::useVirtualTime(false);
    qunsetenv("KESTRUM_DEVICE_ID");
    CAuthManager::resetDeviceID();
}

bool ClientHarness::packageBuilt()
{
    return QFile::exists(kPackage);
}

// Services and the thread setting are in place before CMain is constructed. The tap needs the hub
// and so comes after it: messages passed during construction are not in the log. False means a
// wait ran out.
bool ClientHarness::start(bool oneThread)
{
    _oneThread = oneThread;
    CMain::Services s;
    s.createBackside = [] { return new CEngineBackside(); };
    s.createBacksideInstance = WorkerGone::armedBackside;
    s.createFrontage = [](QGraphicsItem *c) { return new CEngineFrontage(c); };
    s.createFrontageInstance = [](QGraphicsItem *c) { return CEngineFrontage::createInstance(c); };
    s.resourcePath = kPackage;
    s.storagePath = _storage.path() + QStringLiteral("/storage");
    CMain::setServices(s);
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, oneThread);
    _main = new CMain();
    _scene.addItem(_main);
    installTap();
    if (!oneThread) {
        if (!runUntil([this] { return _main->hub()->workerMode(); }, 2 * CMain::CREATE_DELAY))
            return false;
        // The worker answers the greeting on real time; the hub's wait counts virtual seconds.
        QElapsedTimer real;
        real.start();
        while (!_main->hub()->backsideReady() && real.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!_main->hub()->backsideReady())
            return false;
    }
    return runUntil([this] { return engine() && engine()->ready(); }) && waitForScreen("GAME_SCREEN_WELCOME");
}

// The tap captures this harness, and each entry keeps its own text, so the log can still be read
// after stop() has deleted the hub.
void ClientHarness::installTap()
{
    if (CMessageHub *hub = _main->hub()) {
        hub->setTap([this](const CMessage &m) { _log.append({ m.msgID, m.msgType, m.msg.toString() }); });
    }
}

// Does nothing without a client, so a test may call it before the destructor does. The shared
// server state and the package are released last, once awaitAll() has returned.
void ClientHarness::stop()
{
    if (!_main)
        return;
    delete _main; // ends the worker thread, if any
    _main = nullptr;
    WorkerGone::awaitAll();
    CServerShared::get().reset();
    CResourcePackage::unload();
}

// Null before start() and after stop(); auth(), screen() and currentScreen() pass that on as null
// or an empty name.
CEngineFrontage *ClientHarness::engine() const
{
    return _main ? qobject_cast<CEngineFrontage *>(_main->frontage()) : nullptr;
}

CAuthManager *ClientHarness::auth() const
{
    return engine() ? engine()->auth() : nullptr;
}

// The condition is checked after the events and again after the frame, so a round that meets it
// costs no virtual time. Time moves in whole steps: 200 ms takes four rounds, 10 ms still advances
// 50. Thirty real seconds end the wait early, whatever virtual time is left.
bool ClientHarness::runUntil(const std::function<bool()> &done, int virtualMs)
{
    QElapsedTimer real;
    real.start();
    for (int t = 0; t < virtualMs && real.elapsed() < 30000; t += 50) {
        // A few real milliseconds for the worker thread and the package loader, then a
        // frame and the next step of virtual time.
        QEventLoop loop;
        QTimer::singleShot(_oneThread ? 0 : 1, &loop, &QEventLoop::quit);
        loop.exec();
        if (done())
            return true;
        CFrameClock::instance()->step();
        // Notes a screen only when it differs from the last one noted, so A, A, B, A is kept as A,
        // B, A.
        if (const QString name = currentScreen();
            !name.isEmpty() && (_screensShown.isEmpty() || _screensShown.last() != name))
            _screensShown << name;
        if (done())
            return true;
        CTimer::advanceVirtualTime(50);
    }
    QCoreApplication::processEvents();
    return done();
}

void ClientHarness::advance(int virtualMs)
{
    runUntil([] { return false; }, virtualMs);
}

// The name alone is not enough: the switcher must be idle too, so input that follows does not land
// in the middle of a change. Waiting for the screen already showing returns in the first round.
bool ClientHarness::waitForScreen(const QString &name, int virtualMs)
{
    return runUntil(
        [this, name] {
            const CClientDisplay *d = engine() ? engine()->display() : nullptr;
            return d && d->currentName() == name && d->switcher()->idle();
        },
        virtualMs);
}

QString ClientHarness::currentScreen() const
{
    const CClientDisplay *d = engine() ? engine()->display() : nullptr;
    return d ? d->currentName() : QString();
}

CGameScreenObject *ClientHarness::screen(const QString &name) const
{
    const CClientDisplay *d = engine() ? engine()->display() : nullptr;
    return d ? d->screen(name) : nullptr;
}

// An unknown screen name is passed over silently and shows up only when a later wait fails.
void ClientHarness::report(const QString &name, int event)
{
    if (CGameScreenObject *s = screen(name))
        s->setEventID(event);
}

QJsonObject ClientHarness::Entry::body() const
{
    return QJsonDocument::fromJson(msg.toUtf8()).object();
}

// A missing or non-integer errorID reads as 400, and so does a text that is not a JSON object,
// since body() is then empty.
int ClientHarness::Entry::errorID() const
{
    return body().value(QStringLiteral("errorID")).toInt(400);
}

QList<ClientHarness::Entry> ClientHarness::requests() const
{
    QList<Entry> out;
    for (const Entry &e : _log)
        if (e.isRequest())
            out << e;
    return out;
}

QList<int> ClientHarness::requestIDs(bool skipPolls) const
{
    QList<int> ids;
    for (const Entry &e : _log)
        if (e.isRequest() && !(skipPolls && isPoll(e.msgID)))
            ids << e.msgID;
    return ids;
}

// Makes request lists of separate runs comparable as text, in the order sent and without polls and
// engine set-up.
QStringList ClientHarness::comparableRequests() const
{
    // Tokens and passwords differ from run to run: each distinct one is named by the order
    // in which it first appears.
    QHash<QString, int> secrets;
    QStringList out;
    for (const Entry &e : _log) {
        if (!e.isRequest() || isPoll(e.msgID) || e.msgID == CServerMessage::MSG_SET_ENGINE
            || e.msgID == CServerMessage::MSG_ENGINE_INIT)
            continue;
        QJsonObject body = e.body();
        for (const char *key : { "hid", "password", "auth" }) {
            const QString k = QLatin1String(key);
            if (!body.contains(k))
                continue;
            const QString value = body.value(k).toString();
            // One numbering serves all three keys, so a token sent first as hid and later as auth
            // is secret-1 both times, and the next new value becomes secret-2.
            if (!secrets.contains(value))
                secrets.insert(value, int(secrets.size()) + 1);
            body.insert(k, QStringLiteral("secret-%1").arg(secrets.value(value)));
        }
        // Writing the parsed object out again sorts its keys, so their order in the message makes
        // no difference. Messages of other types stay as they are.
        out << QStringLiteral("%1 %2").arg(e.msgID).arg(e.msgType == CTypeMessage::MSG_TYPE_JSON
                ? QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))
                : e.msg);
    }
    return out;
}

// Must agree with the storage path that start() gives the services.
QString ClientHarness::databasePath() const
{
    return _storage.path() + QStringLiteral("/storage/dbKestrum.db");
}

void ClientHarness::click(const QPointF &scenePos)
{
    const QPoint at = _view.mapFromScene(scenePos);
    QTest::mouseMove(_view.viewport(), at);
    QTest::mousePress(_view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(_view.viewport(), Qt::LeftButton, {}, at);
}

void ClientHarness::clickOn(const QGraphicsItem *item)
{
    click(item->mapToScene(item->boundingRect().center()));
}

// Text goes to whichever field has the focus, so click it first. The events carry characters
// without key codes, so editing keys such as Backspace cannot be sent this way.
void ClientHarness::type(const QString &text)
{
    // Keys reach the focused field only while the view's window is the active one.
    QApplication::setActiveWindow(&_view);
    _view.setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(_view.viewport(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(_view.viewport(), &release);
    }
}

// Needs the welcome screen to exist. It does not wait after leaving the intro, because the next
// screen depends on the device: registration for a new one, the main menu for a known one.
void ClientHarness::enter()
{
    auto *welcome = qobject_cast<CGameScreenWelcome *>(screen(CScreenNames::GAME_SCREEN_WELCOME));
    clickOn(welcome->buttonEnter());
    if (!waitForScreen(CScreenNames::GAME_SCREEN_INTRO))
        return;
    auto *intro = qobject_cast<CGameScreenIntro *>(screen(CScreenNames::GAME_SCREEN_INTRO));
    clickOn(intro->buttonExit());
}

// Gives up before typing if the form is not in device mode. The click on the name field gives it
// the focus that type() relies on.
bool ClientHarness::registerDevice(const QString &fullName)
{
    enter();
    if (!waitForScreen(CScreenNames::GAME_SCREEN_REGISTRATION))
        return false;
    auto *registration
        = qobject_cast<CGameScreenRegistration *>(screen(CScreenNames::GAME_SCREEN_REGISTRATION));
    if (!registration->deviceMode())
        return false;
    clickOn(registration->fullNameField());
    type(fullName);
    clickOn(registration->registerButton());
    return waitForScreen(CScreenNames::GAME_SCREEN_MAIN_MENU);
}

void ClientHarness::drag(const QPointF &from, const QPointF &to)
{
    const QPoint a = _view.mapFromScene(from);
    const QPoint b = _view.mapFromScene(to);
    QTest::mouseMove(_view.viewport(), a);
    QTest::mousePress(_view.viewport(), Qt::LeftButton, {}, a);
    // A first move 40 pixels straight up, with the button held, comes before the jump to the
    // target, so the item sees two moves: a press at (100, 500) passes (100, 460).
    QTest::mouseMove(_view.viewport(), a + QPoint(0, -40));
    QTest::mouseMove(_view.viewport(), b);
    QTest::mouseRelease(_view.viewport(), Qt::LeftButton, {}, b);
}
