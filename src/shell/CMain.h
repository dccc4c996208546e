#pragma once

#include "CAppVersion.h"
#include "CEngineEvent.h"
#include "CMessage.h"
#include "ShellTimings.h"

#include <QDateTime>
#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QVariant>

#include <functional>

class CEngine;
class CMessageHub;
class CResourceLoader;
class CTimer;
class QGraphicsTextItem;

// What a named resource of the package gives: a new picture, sound data or font each time.
class CResourceClass
{
public:
    explicit CResourceClass(const QString &name)
        : _name(name)
    {
    }

    const QString &name() const { return _name; }
    QString path() const;
    QImage newImage() const;
    QByteArray newData() const;

private:
    QString _name;
};

// The main object of the application: the root of the display in the 800 x 450 design
// space, the owner of the message hub of its thread and of the start-up: splash, string
// table, resource package, the choice of one-thread or two-worker mode, the engines, the
// start-up conditions and the first request. It also keeps the global sound and music
// switches, answers for activation and deactivation, and shows uncaught errors.
class CMain : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr int VERSION_MAJOR = CAppVersion::MAJOR;
    static constexpr int VERSION_MINOR = CAppVersion::MINOR;
    static constexpr int VERSION_RELEASE = CAppVersion::RELEASE;
    static constexpr int VERSION_BUILD = CAppVersion::BUILD;
    static constexpr int APP_LAND_WIDTH = 800;
    static constexpr int APP_LAND_HEIGHT = 450;
    static constexpr int WIDTH = APP_LAND_WIDTH;
    static constexpr int HEIGHT = APP_LAND_HEIGHT;
    static inline const QString LICENSE = QStringLiteral("GPL-3.0-or-later");

    static constexpr int INIT_TIMER_INTERVAL = ShellTimings::INIT_TIMER_INTERVAL_MS;
    static constexpr int CREATE_DELAY = ShellTimings::CREATE_DELAY_MS;
    static constexpr int EXIT_DELAY_RESOURCES = ShellTimings::EXIT_DELAY_RESOURCES_MS;
    static constexpr int EXIT_DELAY_FATAL = ShellTimings::EXIT_DELAY_FATAL_MS;

    // Start-up conditions, a bit set.
    static constexpr int INIT_PLACED = 1;
    static constexpr int INIT_RESOURCES = 2;
    static constexpr int INIT_BACKSIDE = 4;
    static constexpr int INIT_ALL = INIT_PLACED | INIT_RESOURCES | INIT_BACKSIDE;

    // The settings key that chooses one-thread mode (absent: two-worker mode).
    static inline const QString KEY_ONE_THREAD = QStringLiteral("oneThread");
    static inline const QString KEY_AUTHOR_WWW = QStringLiteral("authorWWW");
    static inline const QString DEFAULT_AUTHOR_WWW = QStringLiteral("https://kestrum.example.com/");

    // The parts that live in libraries built on top of this one. The application fills
    // them in before constructing the main object; a missing part is skipped.
    struct Services
    {
        std::function<CEngine *()> createBackside; // one-thread mode
        std::function<CEngine *()> createBacksideInstance; // in the worker
        std::function<CEngine *(QGraphicsItem *container)> createFrontage; // one-thread mode
        std::function<CEngine *(QGraphicsItem *container)> createFrontageInstance; // two-worker mode
        std::function<QGraphicsObject *(QGraphicsItem *parent)> createFrameRateMeter;
        std::function<int()> frameRate;
        std::function<QGraphicsObject *(QGraphicsItem *parent, const QImage &picture)> createPreloader;
        std::function<void(QGraphicsObject *preloader, bool visible, bool transparent, double alpha)>
            setPreloader;
        // Where the pictures that every avatar, card and shuffling view shares are bound.
        // The start-up looks each one up in the package whether or not its view exists,
        // so a package that lacks one ends the program the same way in every build.
        std::function<void(int kind, const QImage &picture)> setAvatarBitmap; // 0 frame, 1 mark, 2 check-in
        std::function<void(int rank, int suit, const QImage &picture)> setCardImage;
        std::function<void(const QImage &picture)> addCardBackside;
        std::function<void(const QImage &picture)> addShufflingFrame;
        QString resourcePath; // default: "resources.bin" in the application directory
        QString storagePath; // default: the application storage directory
    };
    static void setServices(const Services &services);
    static const Services &services();

    // Ends the program; tests replace it.
    using ExitHook = std::function<void(int code)>;
    static void setExitHook(ExitHook hook);
    // Ends the program through the hook: the ways out of the start-up and the client
    // engine's exit sequence.
    static void endProgram(int code);

    explicit CMain(QGraphicsItem *parent = nullptr);
    ~CMain() override;

    // The first main object constructed in this thread.
    static CMain *instance() { return _instance; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    static QString fullVersion();
    static QString AUTHOR_WWW();
    static QString storagePath();

    // ---- Message hub ----------------------------------------------------------------
    // Every engine, endpoint and the login state send through here. Ids below 20000 go
    // to the client engine, the rest to the backside engine; the frame identifier never
    // crosses. Before this thread has a hub, nothing happens.
    static void postMessage(int msgID, int msgType, const QVariant &msg);
    static void postMessage(const CMessage &message);

    CMessageHub *hub() const { return _hub; }

    // ---- Resources ----------------------------------------------------------------------
    // Throws std::runtime_error "ERROR! Requested resource <name> not exists." for a name
    // that cannot be found once loading has started (the package lacks it, or it has not
    // loaded yet), "ERROR! Resources not loaded." before loading started or after it
    // failed. Callers do not catch it: a missing resource ends the program.
    static CResourceClass resourceClass(const QString &name);

    // ---- Switches -----------------------------------------------------------------------
    static bool soundMute() { return _soundMute; }
    static void setSoundMute(bool mute);
    static bool musicMute() { return _musicMute; }
    static void setMusicMute(bool mute);

    static int frameRate();
    static void setPreloader(bool visible, bool transparent = true, double transparentAlpha = 0.1);
    static void debugLog(const QVariant &) { }

    static QDateTime timeRunApp() { return _timeRunApp; }
    static void setTimeRunApp(const QDateTime &time) { _timeRunApp = time; }

    // ---- Lifecycle ----------------------------------------------------------------------
    QGraphicsObject *container() const { return _container; }
    int initCount() const { return _initCount; }
    bool isActive() const { return _active; }
    bool multithreading() const { return _multithreadingChosen; }
    CEngine *frontage() const { return _frontage; }

    // The application lost, or came back to, the foreground.
    void deactivate();
    void activate();
    // Shows an uncaught error's text and ends the program 5 s later.
    void fatalError(const QString &text);
    // The start-up cannot go on (the game server cannot open its database): the splash
    // shows why, without its running dots, until the program ends.
    void showStartFailure(const QString &text);

signals:
    // The switch notices (CEngineEvent::SOUND_MUTE / MUSIC_MUTE).
    void engineEvent(const CEngineEvent &event);
    // Every frame of the display.
    void frame();
    // The first request went out: the application reached its initialised state.
    void initialised();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void onAddedToStage();
    void commonPreInit();
    void create();
    void twoWorkerInit();
    void standaloneInit();
    void startResourceLoading();
    void onResourcesProgress(qint64 loaded, qint64 total);
    void showLoadingPercent(int percent);
    void onResourcesCompleted();
    void onResourcesFailed();
    void onInitTimer();
    void init();
    void commonPostInit();
    void markInit(int condition) { _initCount |= condition; }
    void writeSwitch(const QString &key, bool value);
    void raiseSwitch(const QString &type, const QString &field, bool value);
    void raiseToTop(QGraphicsItem *item);
    static void exitLater(int ms, int code);

    static thread_local CMain *_instance;
    static bool _soundMute;
    static bool _musicMute;
    static QDateTime _timeRunApp;

    CMessageHub *_hub = nullptr;
    QGraphicsObject *_container = nullptr;
    QPointer<QGraphicsObject> _preloader;
    CResourceLoader *_resources = nullptr;
    CTimer *_initTimer = nullptr;
    QGraphicsTextItem *_errorText = nullptr;
    CEngine *_frontage = nullptr;
    int _initCount = 0;
    bool _placed = false;
    bool _active = false;
    bool _multithreading = true;
    bool _multithreadingChosen = false;
    bool _inited = false;
    bool _soundMuteA = false;
    bool _musicMuteA = false;
    qreal _topZ = 0;
};
