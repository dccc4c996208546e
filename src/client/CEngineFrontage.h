#pragma once

#include "CEngine.h"
#include "CGameModel.h"
#include "CGameNetworkDef.h"

#include <QDateTime>
#include <QPointer>

class CAdMob;
class QGraphicsItem;
class QGraphicsObject;

// The client engine of the main side. It takes every reply and notice from the hub and
// sends its requests through it. This build holds its start-up duties: it becomes ready
// on the first successful engine-inited reply, preloads the computer opponents'
// avatars, takes over the display container and the platform's exit request, and
// connects to the saved game server.
// The screens are built on top of this once they exist.
class CEngineFrontage : public CEngine
{
    Q_OBJECT
public:
    explicit CEngineFrontage(QGraphicsItem *container);
    ~CEngineFrontage() override;

    // Constructs a client engine and always makes it this thread's instance.
    static CEngineFrontage *createInstance(QGraphicsItem *container);

    bool ready() const override { return _ready; }
    void parseMessage(const CMessage &message) override;
    void postMessage(const CMessage &message) override;

    static constexpr int EXIT_DELAY = 1000;
    static constexpr int EXIT_DELAY_AFTER_AD = 500;

    // Reads the costs reply's result into the entrance-fee table, the balance address and
    // the server's time (CMain::timeRunApp).
    void doSetCostGames(const QString &result);

    // The way out: hides the interface, tells the backside to clean up and ends the
    // program 1 s later, or 0.5 s after an interstitial that was loaded has closed.
    void doApplicationExit();
    bool exiting() const { return _exiting; }

    int networkID() const { return _networkID; }
    int backsideIndex() const { return _backsideIndex; }
    const CGameModel &game() const { return _game; }

signals:
    // Raised once, when the engine became ready and connected.
    void readyChanged();

private:
    void readSettings();
    void onEngineInited(const CMessage &message);
    void buildInterface();
    void connectServer();
    void setWindowTitles();
    void takeOverExitRequest();
    void onApplicationExitEvent();

    QGraphicsItem *_container = nullptr;
    QPointer<QGraphicsObject> _statusView;
    bool _inited = false;
    bool _ready = false;
    bool _exitRequestTaken = false;
    bool _exiting = false;
    CGameModel _game;
    CAdMob *_ads = nullptr;
    QString _localAddress = CGameNetworkDef::DEFAULT_LOCAL_ADDRESS;
    int _localPort = CGameNetworkDef::DEFAULT_LOCAL_PORT;
    QString _remoteAddress;
    int _remotePort = CGameNetworkDef::DEFAULT_LOCAL_PORT;
    QString _remoteWebServer;
    int _networkID = CGameNetworkDef::NETWORK_SERVER;
    int _backsideIndex = 0;
};
