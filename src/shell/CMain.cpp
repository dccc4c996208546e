/*
 * Brings the application up, keeps its global switches and takes it down again. Construction sets
 * up the hub, the container and the splash; entering a scene then leads, through two timer steps,
 * to resource loading and the engines. Placement, resources and the backside each set a bit in
 * _initCount, and a repeating timer waits until all are there before it binds the shared pictures
 * and posts the first request. Functions supplied through the services create the engines and
 * views, so they must be set before the main object is constructed. Failures show a text and end
 * the program through the exit hook after a delay.
 */
#include "CMain.h"

#include "CApplication.h"
#include "CAvatarImageFactory.h"
#include "CCookie.h"
#include "CEngine.h"
#include "CImage.h"
#include "CMessageHub.h"
#include "CResourceLoader.h"
#include "CResourceNames.h"
#include "CResourcePackage.h"
#include "CServerMessage.h"
#include "CSplashScreen.h"
#include "CTimer.h"
#include "CTypeMessage.h"
#include "LANG.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QPainterPath>
#include <QStandardPaths>
#include <QTextDocument>
#include <QThread>

#include <cmath>
#include <stdexcept>

// One pointer per thread: code running in the worker does not see the main object of the display
// thread. The switches below are plain statics, one value for the whole process.
thread_local CMain *CMain::_instance = nullptr;
bool CMain::_soundMute = false;
bool CMain::_musicMute = false;
QDateTime CMain::_timeRunApp;

namespace {

// The static inside the function is built on first use, so the slot is ready even for a caller
// that runs during static initialisation. The exit hook below is kept the same way.
CMain::Services &servicesSlot()
{
    static CMain::Services services;
    return services;
}

CMain::ExitHook &exitHookSlot()
{
    static CMain::ExitHook hook = [](int code) { QCoreApplication::exit(code); };
    return hook;
}

// The container of every screen: nothing outside the design space is drawn.
class CContainer : public QGraphicsObject
{
public:
    explicit CContainer(QGraphicsItem *parent)
        : QGraphicsObject(parent)
    {
        setFlag(ItemClipsChildrenToShape);
    }
    QRectF boundingRect() const override { return { 0, 0, CMain::WIDTH, CMain::HEIGHT }; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }
};

// The text box of an uncaught error: 740 x 390, whatever the length of the text.
class CErrorText : public QGraphicsTextItem
{
public:
    static constexpr int WIDTH = 740;
    static constexpr int HEIGHT = 390;

    explicit CErrorText(QGraphicsItem *parent)
        : QGraphicsTextItem(parent)
    {
        // Clipping follows shape(), which is overridden with the fixed rectangle: long lines wrap
        // at 740, and whatever runs below 390 is cut off.
        setFlag(ItemClipsToShape);
        setTextWidth(WIDTH);
    }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(0, 0, WIDTH, HEIGHT);
        return path;
    }
};

// The main object owns the engines of its side.
CEngine *adopt(CEngine *engine, QObject *owner)
{
    // An engine that already has a parent keeps it, and null passes through, so callers can wrap a
    // factory's result without checking it.
    if (engine && !engine->parent())
        engine->setParent(owner);
    return engine;
}

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

// ---- Resource classes ---------------------------------------------------------------------

QString CResourceClass::path() const
{
    return CResourcePackage::path(_name);
}

QImage CResourceClass::newImage() const
{
    return CResourcePackage::image(_name);
}

QByteArray CResourceClass::newData() const
{
    return CResourcePackage::data(_name);
}

// ---- Construction -------------------------------------------------------------------------

void CMain::setServices(const Services &services)
{
    servicesSlot() = services;
    // Pictures cache under the same storage folder as everything else (empty: the default).
    CImage::setStorageDirectory(services.storagePath);
}

const CMain::Services &CMain::services()
{
    return servicesSlot();
}

void CMain::setExitHook(ExitHook hook)
{
    exitHookSlot() = std::move(hook);
}

CMain::CMain(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    // The first object in the thread stays the registered one; a later one does not replace it.
    if (!_instance)
        _instance = this;
    _hub = new CMessageHub(this);
    _multithreading = !CCookie::cookie().boolValue(KEY_ONE_THREAD, false);

    // The stored switches take effect silently: nothing is raised, nothing written.
    const CCookie &cookie = CCookie::cookie();
    // Without a stored key the static keeps its present value, so the contains test matters: an
    // absent key must not count as "off". Writing the static directly, not through setSoundMute,
    // is what avoids the event and the write.
    if (cookie.contains(CCookie::KEY_MUTE))
        _soundMute = cookie.mute();
    if (cookie.contains(CCookie::KEY_MUSIC))
        _musicMute = cookie.music();

    _container = new CContainer(this);
    if (services().createFrameRateMeter)
        services().createFrameRateMeter(this); // a child of this item

    // Must come before the getString call further down, which needs the splash's own texts; the
    // larger built-in table is stored only after placement.
    LANG::storeSplashTexts();
    CSplashScreen *splash = CSplashScreen::instance();
    if (splash)
        splash->setParentItem(_container);

    _initTimer = new CTimer(INIT_TIMER_INTERVAL, 0, this);
    connect(_initTimer, &CTimer::timer, this, &CMain::onInitTimer);
    // Ticks begin long before anything is ready; onInitTimer ignores them until the last condition
    // is marked.
    _initTimer->start();
    if (splash)
        splash->setText(LANG::getString(QStringLiteral("L_APP_START")));

    // The handler captures nothing and asks for the instance when an error arrives, so it holds no
    // pointer that could outlive the object.
    CApplication::setFatalErrorHandler([](const QString &text) {
        if (CMain *main = CMain::instance())
            main->fatalError(text);
    });
}

CMain::~CMain()
{
    // Only the registered object clears the pointer and the handler; destroying a second one
    // leaves the first in service.
    if (_instance == this) {
        _instance = nullptr;
        CApplication::setFatalErrorHandler({});
    }
}

QRectF CMain::boundingRect() const
{
    return QRectF(0, 0, APP_LAND_WIDTH, APP_LAND_HEIGHT);
}

void CMain::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

QString CMain::fullVersion()
{
    return CAppVersion::fullVersion();
}

QString CMain::AUTHOR_WWW()
{
    return CCookie::cookie().stringValue(KEY_AUTHOR_WWW, DEFAULT_AUTHOR_WWW);
}

QString CMain::storagePath()
{
    QString path = services().storagePath;
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(path);
    return path;
}

// ---- Message hub ------------------------------------------------------------------------

void CMain::postMessage(int msgID, int msgType, const QVariant &msg)
{
    postMessage(CMessage{ msgID, msgType, msg, 0 });
}

void CMain::postMessage(const CMessage &message)
{
    if (CMessageHub *hub = CMessageHub::current())
        hub->post(message);
}

// ---- Placement and creation ---------------------------------------------------------------

QVariant CMain::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The same change is also reported with a null scene when the item is removed, hence the test
    // of the value. _placed keeps the start-up from running again if the item later moves to
    // another scene.
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene *>() && !_placed) {
        _placed = true;
        // Placement is handled from the event loop, once the scene is in its view.
        CTimer::singleShot(0, this, [this] { onAddedToStage(); });
    }
    return QGraphicsObject::itemChange(change, value);
}

void CMain::onAddedToStage()
{
    markInit(INIT_PLACED);
    // From here on switch changes are written to the settings; writeSwitch drops them while
    // _active is false.
    _active = true;
    commonPreInit();
    CTimer::singleShot(CREATE_DELAY, this, [this] { create(); });
}

void CMain::commonPreInit()
{
    // Landscape orientation and a display that stays awake mean nothing on the desktop.
    LANG::storeBuiltInTexts();
}

void CMain::create()
{
    // Comes before the engines are created: it sets _resources, without which resourceClass
    // reports that resources are not loaded at all.
    startResourceLoading();
    if (_multithreading) {
        // The setting is used up here and the outcome is kept in _multithreadingChosen, which
        // multithreading() returns; before this point that accessor gives false.
        _multithreading = false;
        _multithreadingChosen = true;
        twoWorkerInit();
    } else {
        standaloneInit();
    }
}

void CMain::twoWorkerInit()
{
    // Connected before the worker starts, so that the ready notice cannot be missed; without
    // INIT_BACKSIDE the start-up would wait forever.
    connect(_hub, &CMessageHub::backsideReadyChanged, this, [this] { markInit(INIT_BACKSIDE); });
    if (services().createFrontageInstance)
        _frontage = adopt(services().createFrontageInstance(_container), this);
    // The backside is passed as null because it is created later, by the function given to
    // startWorker.
    _hub->setEngines(_frontage, nullptr);
    // This function can run in the worker or, as the fallback, in the main thread, so it captures
    // nothing and chooses its factory by the thread it finds itself in.
    _hub->startWorker([]() -> CEngine * {
        const Services &s = services();
        if (onMainThread()) // the fallback: this thread keeps its client engine as instance
            return s.createBackside ? s.createBackside() : nullptr;
        // The worker's own start: its string table, then its backside engine.
        LANG::storeSplashTexts();
        LANG::storeBuiltInTexts();
        return s.createBacksideInstance ? s.createBacksideInstance() : nullptr;
    });
}

void CMain::standaloneInit()
{
    CEngine *backside = services().createBackside ? adopt(services().createBackside(), this) : nullptr;
    if (services().createFrontage)
        _frontage = adopt(services().createFrontage(_container), this);
    _hub->setEngines(_frontage, backside);
    // Both engines exist by now in this same thread, so the condition is marked at once instead of
    // through a signal.
    markInit(INIT_BACKSIDE);
}

// ---- Resource package ---------------------------------------------------------------------

void CMain::startResourceLoading()
{
    QString path = services().resourcePath;
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath() + QStringLiteral("/resources.bin");
    _resources = new CResourceLoader(this);
    connect(_resources, &CResourceLoader::progress, this, &CMain::onResourcesProgress);
    connect(_resources, &CResourceLoader::completed, this, &CMain::onResourcesCompleted);
    connect(_resources, &CResourceLoader::failed, this, &CMain::onResourcesFailed);
    // Called last, after the three connections, so that a result reported during the call still
    // reaches its handler.
    _resources->load(path);
}

void CMain::onResourcesProgress(qint64 loaded, qint64 total)
{
    // The factor 100.0 keeps the division in floating point: 2 of 3 bytes give 66.67, rounded to
    // 67. An unknown or zero total shows 0 instead of dividing by it.
    showLoadingPercent(total > 0 ? static_cast<int>(std::lround(100.0 * double(loaded) / double(total))) : 0);
}

void CMain::showLoadingPercent(int percent)
{
    if (CSplashScreen *splash = CSplashScreen::instance())
        splash->setText(
            LANG::getString(QStringLiteral("L_RESOURCES_LOADING")) + QStringLiteral(" (%1%)").arg(percent));
}

void CMain::onResourcesCompleted()
{
    // Cuts every signal from the loader to this object, so late progress can no longer overwrite
    // the splash text.
    _resources->disconnect(this);
    // A package without either font ends the program, like any missing resource.
    for (const QString &font : { CResourceNames::FONT_LAURELS, CResourceNames::FONT_MARCK_SCRIPT })
        QFontDatabase::addApplicationFontFromData(resourceClass(font).newData());
    // Marked only after both fonts were found: resourceClass throws for a missing one, and then
    // the start-up never counts its resources as ready.
    markInit(INIT_RESOURCES);
    showLoadingPercent(100);
}

void CMain::onResourcesFailed()
{
    _resources->disconnect(this);
    // The loader is still emitting the signal that led here, so it is deleted later from the event
    // loop. With the pointer null, resourceClass again answers "Resources not loaded", and as
    // INIT_RESOURCES stays unset, init never runs.
    _resources->deleteLater();
    _resources = nullptr;
    showStartFailure(LANG::getString(QStringLiteral("L_APP_INIT_FAIL")));
    exitLater(EXIT_DELAY_RESOURCES, 1);
}

void CMain::showStartFailure(const QString &text)
{
    if (CSplashScreen *splash = CSplashScreen::instance()) {
        splash->setPause(true);
        splash->setText(text);
    }
}

CResourceClass CMain::resourceClass(const QString &name)
{
    const CMain *main = _instance;
    // Without a main object in this thread, a package that a tool or a test loaded
    // itself serves the lookups.
    if (main ? !main->_resources : !CResourcePackage::isLoaded())
        throw std::runtime_error("ERROR! Resources not loaded.");
    // Once loading has started, a name that cannot be found is missing, whether the
    // package is still on its way or lacks it.
    if (!CResourcePackage::isLoaded() || !CResourcePackage::contains(name))
        throw std::runtime_error(("ERROR! Requested resource " + name + " not exists.").toStdString());
    return CResourceClass(name);
}

// ---- Start-up timer and the first request ---------------------------------------------------

void CMain::onInitTimer()
{
    // INIT_ALL is 1 | 2 | 4 = 7. With placement and resources done the count is 3, and the tick
    // passes without effect until the backside adds 4. The conditions may arrive in any order.
    if (_initCount != INIT_ALL || _inited)
        return;
    _inited = true;
    if (CSplashScreen *splash = CSplashScreen::instance())
        splash->setText(LANG::getString(QStringLiteral("L_APP_INIT")));
    _initTimer->stop();
    // This runs inside the timer's own signal, so the timer must not be deleted directly.
    _initTimer->deleteLater();
    _initTimer = nullptr;
    init();
}

// The pictures are bound before the first request goes out; if one is missing, the exception
// leaves here and neither the request nor the initialised signal follows.
void CMain::init()
{
    commonPostInit();
    postMessage(CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_OBJECT,
        QVariantMap{ { QStringLiteral("app"), storagePath() } });
    emit initialised();
}

void CMain::commonPostInit()
{
    const Services &s = services();
    CAvatarImageFactory::setNoImage(
        resourceClass(CResourceNames::localized(CResourceNames::NO_AVATAR, LANG::langID())).newImage());

    // Every name is looked up even where no view takes the picture yet: a package that
    // lacks one ends the program here, not later on some screen.
    const QString avatarMarks[]
        = { CResourceNames::AVATAR_FRAME, CResourceNames::NPC_MARK, CResourceNames::CHECKIN_MARK };
    // The index doubles as the kind passed to the service, so the order of the array above is part
    // of the contract.
    for (int kind = 0; kind < 3; ++kind) {
        const CResourceClass picture = resourceClass(avatarMarks[kind]);
        if (s.setAvatarBitmap)
            s.setAvatarBitmap(kind, picture.newImage());
    }
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = CResourceNames::CARD_FIRST_RANK; rank <= CResourceNames::CARD_LAST_RANK; ++rank) {
            const CResourceClass picture = resourceClass(CResourceNames::cardFace(suit, rank));
            if (s.setCardImage)
                s.setCardImage(rank, suit, picture.newImage());
        }
    }
    // Back index 0 is the first back; the saved choice is in force from here on.
    for (int back = 1; back <= CResourceNames::CARD_BACKSIDES; ++back) {
        // The names count from 1 while the service only appends, so package number 1 becomes back
        // index 0. Changing the order of the loop would change what a saved index means.
        const CResourceClass picture = resourceClass(CResourceNames::cardBackside(back));
        if (s.addCardBackside)
            s.addCardBackside(picture.newImage());
    }
    for (int frame = 1; frame <= CResourceNames::SHUFFLING_FRAMES; ++frame) {
        const CResourceClass picture = resourceClass(CResourceNames::shufflingFrame(frame));
        if (s.addShufflingFrame)
            s.addShufflingFrame(picture.newImage());
    }
    // The cast gives null when only a QCoreApplication runs; then there is no foreground to follow
    // and the connection is left out.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Every state other than active counts as leaving the foreground. Going through
            // several of them in a row does no harm, as deactivate returns at once when already
            // inactive.
            if (state == Qt::ApplicationActive)
                activate();
            else
                deactivate();
        });
    }
}

// ---- Switches -------------------------------------------------------------------------------

void CMain::setSoundMute(bool mute)
{
    // An unchanged value raises no event and writes nothing. Without a main object in this thread
    // only the static changes. setMusicMute follows the same pattern.
    if (mute == _soundMute)
        return;
    _soundMute = mute;
    if (_instance) {
        _instance->writeSwitch(CCookie::KEY_MUTE, mute);
        _instance->raiseSwitch(CEngineEvent::SOUND_MUTE, QStringLiteral("soundMute"), mute);
    }
}

void CMain::setMusicMute(bool mute)
{
    if (mute == _musicMute)
        return;
    _musicMute = mute;
    if (_instance) {
        _instance->writeSwitch(CCookie::KEY_MUSIC, mute);
        _instance->raiseSwitch(CEngineEvent::MUSIC_MUTE, QStringLiteral("musicMute"), mute);
    }
}

void CMain::writeSwitch(const QString &key, bool value)
{
    if (!_active)
        return;
    CCookie::cookie().setValue(key, value);
    // Flushed at once, so the choice does not wait for the next deactivation to be stored.
    CCookie::cookie().flush();
}

void CMain::raiseSwitch(const QString &type, const QString &field, bool value)
{
    emit engineEvent(CEngineEvent(type, QVariantMap{ { field, value } }));
}

void CMain::deactivate()
{
    if (!_active)
        return;
    CCookie::cookie().flush();
    // Cleared before the switches are forced on: writeSwitch then skips the settings, and the
    // user's own choice stays stored. With sound on, _soundMuteA keeps false, listeners get a
    // soundMute event with true, and the stored key is untouched.
    _active = false;
    _soundMuteA = _soundMute;
    _musicMuteA = _musicMute;
    setMusicMute(true);
    setSoundMute(true);
}

void CMain::activate()
{
    if (_active)
        return;
    // Restored while _active is still false, so the events go out but nothing is written. A switch
    // changed while inactive is overwritten by the value saved in deactivate.
    setMusicMute(_musicMuteA);
    setSoundMute(_soundMuteA);
    _active = true;
}

// ---- Frame rate and busy spinner ------------------------------------------------------------

int CMain::frameRate()
{
    const int rate = services().frameRate ? services().frameRate() : 60;
    // Never below 1, so callers can divide by the rate.
    return rate < 1 ? 1 : rate;
}

void CMain::setPreloader(bool visible, bool transparent, double transparentAlpha)
{
    CMain *main = _instance;
    if (!main)
        return;
    // Created on the first call, even one that only hides it, and the picture lookup throws if the
    // package is not loaded yet. _preloader is a QPointer: if the item is destroyed elsewhere, it
    // reads null and the next call creates a new one.
    if (!main->_preloader && services().createPreloader) {
        main->_preloader
            = services().createPreloader(main, resourceClass(CResourceNames::PRELOADER_ITEM).newImage());
        if (main->_preloader)
            main->_preloader->setPos(WIDTH / 2.0, HEIGHT / 2.0);
    }
    if (!main->_preloader)
        return;
    // Repeated on each call, so the spinner also rises above anything raised since it was last
    // shown.
    main->raiseToTop(main->_preloader);
    if (services().setPreloader)
        services().setPreloader(main->_preloader, visible, transparent, transparentAlpha);
    else
        main->_preloader->setVisible(visible);
}

// ---- Ways out -------------------------------------------------------------------------------

void CMain::fatalError(const QString &text)
{
    // The first error stays on screen; later ones neither replace its text nor start another
    // countdown.
    if (_errorText)
        return;
    // Hides every screen at once, the splash included when it sits in the container; the error
    // text is a child of this object and stays visible.
    _container->hide();
    _errorText = new CErrorText(this);
    raiseToTop(_errorText);
    _errorText->setPos(30, 30);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12); // design units, like every size of the display
    _errorText->setFont(font);
    _errorText->setDefaultTextColor(QColor(0x00FF00));
    _errorText->setPlainText(text);
    _errorText->setAcceptedMouseButtons(Qt::NoButton);
    _errorText->setTextInteractionFlags(Qt::NoTextInteraction);
    exitLater(EXIT_DELAY_FATAL, 1);
}

void CMain::raiseToTop(QGraphicsItem *item)
{
    // Children of equal z stack in the order they were added; the latest raised wins.
    _topZ += 1;
    // The first item raised gets z 1, the next 2, and so on. The container keeps the default z of
    // 0 and so lies beneath them all.
    item->setZValue(_topZ);
}

void CMain::exitLater(int ms, int code)
{
    // The hook is looked up when the delay is over, not now, so one installed in the meantime is
    // the one called.
    CTimer::singleShot(ms, _instance, [code] { endProgram(code); });
}

void CMain::endProgram(int code)
{
    exitHookSlot()(code);
}
