#pragma once

#include "CClientContext.h"
#include "CClientSettings.h"
#include "CEngine.h"
#include "CGameModel.h"

#include <QHash>
#include <QJsonValue>
#include <QPointer>

#include <functional>
#include <memory>

class CAdMob;
class CReplyText;
class CAdsArea;
class CAuthManager;
class CChatArea;
class CClientDisplay;
class CEngineEvent;
class CEntryFlow;
class CGameScreenObject;
class CLobbyCourse;
class CMusicManager;
class CNavigation;
class CNetworkExit;
class COptionsMusic;
class CPollTimers;
class CTableCourse;
class QGraphicsItem;

// The client engine of the main side: the face of the client. It becomes ready on the
// first successful engine-inited reply, builds the whole interface once into the display
// container, connects to the saved server, and from then on turns every reply into screen
// updates and every report of a screen, dialog, menu or timer into requests, switches
// and dialogs.
//
// Behind the face, replies go through one table from reply id to handler, screen reports
// through one table from event code to reaction, and each part of the game's course lives
// in a small class of its own: entry and login, the lobby, the table, chat, options and
// music, ads, network and exit, and the moves between screens.
class CEngineFrontage : public CEngine
{
    Q_OBJECT
public:
    explicit CEngineFrontage(QGraphicsItem *container);
    ~CEngineFrontage() override;

    // Constructs a client engine and always makes it this thread's instance.
    static CEngineFrontage *createInstance(QGraphicsItem *container);

    bool ready() const override { return _ready; }
    void setReady(bool ready) override;
    void parseMessage(const CMessage &message) override;
    void postMessage(const CMessage &message) override;

    static constexpr int EXIT_DELAY = 1000;
    static constexpr int EXIT_DELAY_AFTER_AD = 500;

    // Reads the costs reply's result into the entrance-fee table, the balance address and
    // the server's time (CMain::timeRunApp).
    void doSetCostGames(const QString &result);

    // The way out: hides the interface, tells the backside to clean up, leaves the game
    // and ends the program 1 s later, or 0.5 s after an interstitial that was loaded has
    // closed.
    void doApplicationExit();
    bool exiting() const;

    int networkID() const { return _settings.networkID; }
    int backsideIndex() const { return _settings.backsideIndex; }
    const CGameModel &game() const { return _ctx.game; }

    // The parts built at readiness; null before.
    CClientDisplay *display() const { return _ctx.display; }
    CAuthManager *auth() const { return _ctx.auth; }
    CPollTimers *polls() const { return _ctx.polls; }
    CMusicManager *music() const { return _ctx.music; }
    CAdMob *admob() const { return _ctx.admob; }

signals:
    // Raised once, when the engine became ready and connected.
    void readyChanged();

private:
    struct Reply
    {
        bool jsonOnly = true;
        std::function<void(const CMessage &message, const QJsonValue &result)> handle;
    };
    using ScreenReaction = std::function<void(CGameScreenObject *screen)>;

    void init();
    void connect();
    void setApplicationTitle();
    void takeOverExitRequest();
    void fillReplyTable();
    void fillScreenTable();
    void buildAreas();

    void onEngineInited(const CReplyText &reply);
    void doInitNPC(const QJsonValue &result);
    void onServerError(const CMessage &message);
    void onMessageBoxChangeEvent();
    void onGameScreenChangeEvent(CGameScreenObject *screen);
    void onGameScreenReady(CGameScreenObject *screen);
    void onTopMenuChangeEvent();
    void onTimerManagerChangeEvent();
    void onApplicationExitEvent();
    void onHome();

    QGraphicsItem *_container = nullptr;
    bool _inited = false;
    bool _ready = false;
    bool _exitRequestTaken = false;
    CClientSettings _settings;
    CClientContext _ctx;
    QHash<int, Reply> _replies;
    QHash<int, ScreenReaction> _screenEvents;

    CEntryFlow *_entry = nullptr;
    CLobbyCourse *_lobby = nullptr;
    CTableCourse *_table = nullptr;
    CNavigation *_navigation = nullptr;
    CChatArea *_chat = nullptr;
    COptionsMusic *_options = nullptr;
    CAdsArea *_ads = nullptr;
    CNetworkExit *_network = nullptr;
};
