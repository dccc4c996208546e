#include "PlayedApp.h"

#include "CApplicationServices.h"
#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CClientMessage.h"
#include "CClock.h"
#include "CCookie.h"
#include "CEngineFrontage.h"
#include "CEngineServerModelLocal.h"
#include "CFrameClock.h"
#include "CGameScreenManager.h"
#include "CGameScreenObject.h"
#include "CGameView.h"
#include "CImage.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CResourcePackage.h"
#include "CServerMessage.h"
#include "CServerShared.h"
#include "CTimer.h"
#include "CTypeMessage.h"

#include "common/WorkerGone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <atomic>

namespace {

const QString kPackage = QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin");

} // namespace

const QString PlayedApp::DEVICE_ID = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

PlayedApp::PlayedApp(const QString &storageDir, const QString &deviceID)
    : _storageDir(storageDir)
    , _scene(0, 0, CMain::WIDTH, CMain::HEIGHT)
{
    qputenv("KESTRUM_DEVICE_ID", deviceID.toUtf8());
    CAuthManager::resetDeviceID();
    CCookie::setDirectory(_storageDir);
    // The LAN host of the connect step listens on loopback only, on a port the OS picks.
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_ADDRESS, QStringLiteral("127.0.0.1"));
    CCookie::cookie().setValue(CCookie::KEY_LOCAL_PORT, 0);
    CCookie::cookie().flush();
    // The executable's folder, as for the application: the roster and its pictures.
    CEngineServerModelLocal::setApplicationDir(QStringLiteral(KESTRUM_OUTPUT_DIR));
    CImage::setApplicationDirectory(QStringLiteral(KESTRUM_OUTPUT_DIR));
    CEngineServerModelLocal::setQuitHook([](int) {});
    CTimer::useVirtualTime(true);
    CFrameClock::instance()->stop();
    CMain::setExitHook([this](int) {
        // The program's end: the window goes, as the process would.
        if (_view)
            _view->hide();
    });
}

PlayedApp::~PlayedApp()
{
    stop();
    CFrameClock::instance()->stop();
    CTimer::useVirtualTime(false);
    qunsetenv("KESTRUM_DEVICE_ID");
    CAuthManager::resetDeviceID();
}

void PlayedApp::useRealTime()
{
    CTimer::useVirtualTime(false);
    CFrameClock::instance()->start();
}

bool PlayedApp::packageBuilt()
{
    return QFile::exists(kPackage);
}

bool PlayedApp::start(bool oneThread)
{
    _oneThread = oneThread;
    _screensShown.clear();
    CMain::Services services = CApplicationServices::create();
    auto worker = services.createBacksideInstance;
    services.createBacksideInstance = [worker] {
        WorkerGone::arm();
        return worker();
    };
    services.resourcePath = kPackage;
    services.storagePath = _storageDir + QStringLiteral("/storage");
    CMain::setServices(services);
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, oneThread);

    _view = std::make_unique<CGameView>(&_scene);
    _main = new CMain();
    _scene.addItem(_main);
    QObject::connect(CFrameClock::instance(), &CFrameClock::frame, _main, &CMain::frame);
    // The window at the design size: the person's presses land where the design places
    // things, and each frame paints no more pixels than the design has.
    _view->resize(CMain::WIDTH, CMain::HEIGHT);
    _view->show();
    QApplication::setActiveWindow(_view.get());
    installTap();
    if (!oneThread) {
        if (!runUntil([this] { return _main->hub()->workerMode(); }, 2 * CMain::CREATE_DELAY))
            return false;
        // The worker answers the greeting on real time; the hub counts its wait in virtual time.
        QElapsedTimer real;
        real.start();
        while (!_main->hub()->backsideReady() && real.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!_main->hub()->backsideReady())
            return false;
    }
    return runUntil([this] { return engine() && engine()->ready(); })
        && waitForScreen(QStringLiteral("GAME_SCREEN_WELCOME"));
}

void PlayedApp::installTap()
{
    if (CMessageHub *hub = _main->hub())
        hub->setTap([this](const CMessage &m) { _log.append({ m.msgID, m.msgType, m.msg.toString() }); });
}

void PlayedApp::stop()
{
    if (!_main)
        return;
    delete _main; // ends the worker thread, if any
    _main = nullptr;
    _view.reset();
    WorkerGone::awaitAll();
    CServerShared::get().reset();
    CResourcePackage::unload();
}

CEngineFrontage *PlayedApp::engine() const
{
    return _main ? qobject_cast<CEngineFrontage *>(_main->frontage()) : nullptr;
}

CAuthManager *PlayedApp::auth() const
{
    return engine() ? engine()->auth() : nullptr;
}

CClientDisplay *PlayedApp::display() const
{
    return engine() ? engine()->display() : nullptr;
}

bool PlayedApp::runUntil(const std::function<bool()> &done, int virtualMs)
{
    QElapsedTimer real;
    real.start();
    // On the real clock (switched on after construction, with the frame clock running on
    // its own) each step is 50 real milliseconds of the event loop.
    const bool onVirtualTime = CTimer::virtualTime();
    for (int t = 0; t <= virtualMs && real.elapsed() < 60000; t += 50) {
        // One turn of the event loop, then a frame and the next step of virtual time.
        QEventLoop loop;
        QTimer::singleShot(onVirtualTime ? 0 : 50, &loop, &QEventLoop::quit);
        loop.exec();
        // On virtual time the worker's answers are all in before the frame, as in
        // one-thread mode, where they come within the request's own call: settling waits
        // for the worker, where a few real milliseconds would now and then miss a reply
        // and let it land a frame later.
        if (onVirtualTime)
            CClock::settle();
        if (done())
            return true;
        if (onVirtualTime)
            CFrameClock::instance()->step();
        if (const QString name = currentScreen();
            !name.isEmpty() && (_screensShown.isEmpty() || _screensShown.last() != name))
            _screensShown << name;
        if (_stepHook)
            _stepHook();
        if (done())
            return true;
        if (onVirtualTime)
            CTimer::advanceVirtualTime(50);
    }
    QCoreApplication::processEvents();
    return done();
}

void PlayedApp::advance(int virtualMs)
{
    runUntil([] { return false; }, virtualMs);
}

bool PlayedApp::waitForScreen(const QString &name, int virtualMs)
{
    return runUntil(
        [this, name] {
            const CClientDisplay *d = display();
            return d && d->currentName() == name && d->switcher()->idle();
        },
        virtualMs);
}

QString PlayedApp::currentScreen() const
{
    const CClientDisplay *d = display();
    return d ? d->currentName() : QString();
}

CGameScreenObject *PlayedApp::screen(const QString &name) const
{
    const CClientDisplay *d = display();
    return d ? d->screen(name) : nullptr;
}

QJsonObject PlayedApp::Entry::body() const
{
    return QJsonDocument::fromJson(msg.toUtf8()).object();
}

int PlayedApp::Entry::errorID() const
{
    return body().value(QStringLiteral("errorID")).toInt(400);
}

bool PlayedApp::isPoll(int msgID)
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

QList<int> PlayedApp::requestIDs(bool skipPolls) const
{
    QList<int> ids;
    for (const Entry &e : _log)
        if (e.isRequest() && !(skipPolls && isPoll(e.msgID)))
            ids << e.msgID;
    return ids;
}

QList<int> PlayedApp::authReplies() const
{
    QList<int> codes;
    for (const Entry &e : _log)
        if (e.msgID == CClientMessage::MSG_AUTH_RESPONSE)
            codes << e.errorID();
    return codes;
}

QStringList PlayedApp::comparableRequests() const
{
    // Tokens and passwords differ from run to run: each distinct one is named by the order
    // in which it first appears, so equal texts stay equal and different ones different.
    QHash<QString, int> secrets;
    QStringList out;
    for (const Entry &e : _log) {
        if (!e.isRequest() || isPoll(e.msgID) || e.msgID == CServerMessage::MSG_SET_ENGINE
            || e.msgID == CServerMessage::MSG_ENGINE_INIT)
            continue;
        if (e.msgType != CTypeMessage::MSG_TYPE_JSON) {
            out << QStringLiteral("%1 %2").arg(e.msgID).arg(e.msg);
            continue;
        }
        QJsonObject body = e.body();
        for (const char *key : { "hid", "password", "auth" }) {
            const QString k = QLatin1String(key);
            if (!body.contains(k))
                continue;
            const QString value = body.value(k).toString();
            if (!secrets.contains(value))
                secrets.insert(value, int(secrets.size()) + 1);
            body.insert(k, QStringLiteral("secret-%1").arg(secrets.value(value)));
        }
        out << QStringLiteral("%1 %2").arg(e.msgID).arg(
            QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    return out;
}

QString PlayedApp::databasePath() const
{
    return _storageDir + QStringLiteral("/storage/dbKestrum.db");
}

QStringList PlayedApp::databaseRows(const QStringList &queries) const
{
    QStringList rows;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("playedAppRows"));
        db.setDatabaseName(databasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            for (const QString &query : queries) {
                QSqlQuery q(query, db);
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    rows << cells.join(QLatin1Char('|'));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("playedAppRows"));
    return rows;
}
