#include "CEngineFrontage.h"

#include "CAdMob.h"
#include "CApplication.h"
#include "CAvatarImageFactory.h"
#include "CClientMessage.h"
#include "CCookie.h"
#include "CDateUtils.h"
#include "CGameTools.h"
#include "CJsonWriter.h"
#include "CMain.h"
#include "CReplyText.h"
#include "CResourceNames.h"
#include "CTimer.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"
#include "LANG.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

#include <utility>

namespace {

// Until the screens are built on top of the engine, the container shows what state the
// application reached, so a person starting it sees that start-up went through.
class CStatusView : public QGraphicsObject
{
public:
    explicit CStatusView(QGraphicsItem *parent) : QGraphicsObject(parent)
    {
        // Six of clubs, eight of diamonds, queen of spades, king of clubs, ace of hearts.
        for (const auto &[suit, rank] : {std::pair{1, 6}, {2, 8}, {0, 12}, {1, 13}, {3, 14}})
            _fan << CMain::resourceClass(CResourceNames::cardFace(suit, rank)).newImage();
    }

    QRectF boundingRect() const override { return {0, 0, CMain::APP_LAND_WIDTH, CMain::APP_LAND_HEIGHT}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = boundingRect();
        QRadialGradient baize(r.center(), r.width() * 0.7);
        baize.setColorAt(0, QColor(0x2e, 0x7d, 0x46));
        baize.setColorAt(1, QColor(0x0f, 0x3d, 0x22));
        painter->fillRect(r, baize);
        paintFan(painter);
        painter->setPen(QColor(0xe8, 0xc5, 0x6a));
        QFont title(CResourceNames::FACE_LAURELS, 40);
        painter->setFont(title);
        painter->drawText(QRectF(0, 150, r.width(), 70), Qt::AlignCenter, QStringLiteral("Kestrum"));
        painter->setPen(QColor(0xf4, 0xec, 0xd8));
        QFont body(QStringLiteral("DejaVu Sans"), 13);
        painter->setFont(body);
        const bool ru = LANG::isRussian();
        const QString text = ru ? QStringLiteral("Приложение инициализировано: игровой сервер готов.\n"
                                                 "Экраны игры в эту сборку пока не входят.")
                                : QStringLiteral("The application is initialised: the game server is ready.\n"
                                                 "The game's screens are not part of this build yet.");
        painter->drawText(QRectF(40, 240, r.width() - 80, 120), Qt::AlignHCenter | Qt::AlignTop, text);
    }

private:
    // A hand of five, fanned around a point below the cards.
    void paintFan(QPainter *painter) const
    {
        const QSizeF card(60 * 1.2, 92 * 1.2);
        const QPointF pivot(CMain::WIDTH / 2.0, 190);
        for (qsizetype i = 0; i < _fan.size(); ++i) {
            painter->save();
            painter->translate(pivot);
            painter->rotate((double(i) - double(_fan.size() - 1) / 2) * 12);
            painter->drawImage(QRectF(-card.width() / 2, -card.height() - 40, card.width(), card.height()), _fan[i]);
            painter->restore();
        }
    }

    QList<QImage> _fan;
};

} // namespace

CEngineFrontage::CEngineFrontage(QGraphicsItem *container) : _container(container)
{
    takeInstanceIfEmpty(this);
    _ads = new CAdMob(QString(), this);
    _ads->init();
    readSettings();
}

CEngineFrontage::~CEngineFrontage()
{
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

void CEngineFrontage::readSettings()
{
    const CCookie &cookie = CCookie::cookie();
    _backsideIndex = cookie.shirt();
    _networkID = cookie.networkID();
    _localAddress = cookie.localAddress();
    _localPort = cookie.localPort();
    _remoteAddress = cookie.remoteAddress();
    _remotePort = cookie.remotePort();
    _remoteWebServer = cookie.remoteWebServer();
}

void CEngineFrontage::postMessage(const CMessage &message)
{
    CMain::postMessage(message.msgID, message.msgType, message.msg);
}

void CEngineFrontage::parseMessage(const CMessage &message)
{
    switch (message.msgID) {
    case CClientMessage::MSG_ENGINE_INITED: onEngineInited(message); break;
    case CClientMessage::MSG_COST_GAMES: {
        const CReplyText reply = CReplyText::read(message.msg);
        if (reply.isSuccess())
            doSetCostGames(reply.result().toString());
        break;
    }
    default: break; // MSG_NONE and everything the screens will handle
    }
}

void CEngineFrontage::onEngineInited(const CMessage &message)
{
    if (message.msgType != CTypeMessage::MSG_TYPE_JSON)
        return;
    const CReplyText reply = CReplyText::read(message.msg);
    if (!reply.isValid())
        return;
    if (!reply.isSuccess()) {
        // The game server cannot open its database and the program is about to end: the
        // person sees why instead of a start-up that stops without a word.
        if (!_ready && CMain::instance())
            CMain::instance()->showStartFailure(LANG::getString(reply.errorMessage()));
        return;
    }
    // The computer opponents' avatars load in the background while the interface is built;
    // the factory caches them, so a later reply asks for nothing new.
    const QStringList avatars =
        CGameTools::splitList(reply.result().toString(), CGameTools::SEPARATOR_GAMES);
    for (const QString &source : avatars)
        CAvatarImageFactory::getImage(source);
    setWindowTitles();
    if (_ready)
        return;
    // Set first: in one-thread mode the replies to the connect step arrive inside it.
    _ready = true;
    // The hub drops what a reply handler throws; a resource missing from the package must
    // still end the program through the uncaught-error path.
    CApplication::guarded([this] { buildInterface(); });
    takeOverExitRequest();
    connectServer();
    emit readyChanged();
}

void CEngineFrontage::setWindowTitles()
{
    const QString title = LANG::getString(QStringLiteral("L_GAME_TITLE"));
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setWindowTitle(title);
}

void CEngineFrontage::takeOverExitRequest()
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    CApplication::setExitRequestHandler([self = QPointer<CEngineFrontage>(this)] {
        if (!self)
            return false;
        self->onApplicationExitEvent();
        return true;
    });
    _exitRequestTaken = true;
}

void CEngineFrontage::onApplicationExitEvent() { doApplicationExit(); }

void CEngineFrontage::doApplicationExit()
{
    if (_exiting)
        return; // one way only: a second request changes nothing
    _exiting = true;
    if (_statusView) {
        _statusView->setEnabled(false);
        _statusView->hide();
    }
    if (_container)
        _container->setEnabled(false);
    // The cleanup goes first, so the LAN and web clients drop what they still had queued.
    postMessage({CServerMessage::MSG_ENGINE_CLEANUP, CTypeMessage::MSG_TYPE_STRING, QString()});
    if (_container)
        _container->hide();
    if (_ads->statusInterstitial().value(QStringLiteral("loaded")).toBool()) {
        connect(_ads, &CAdMob::changed, this, [this] {
            if (_ads->eventID() == CAdMob::EVENT_INTERSTITIAL_CLOSED)
                CTimer::singleShot(EXIT_DELAY_AFTER_AD, this, [] { CMain::endProgram(0); });
        });
        _ads->showInterstitial();
    } else {
        CTimer::singleShot(EXIT_DELAY, this, [] { CMain::endProgram(0); });
    }
}

void CEngineFrontage::buildInterface()
{
    if (_inited)
        return;
    _inited = true;
    if (!_container)
        return;
    // Clearing the container removes the splash.
    const QList<QGraphicsItem *> children = _container->childItems();
    for (QGraphicsItem *child : children)
        delete child;
    _statusView = new CStatusView(_container);
}

void CEngineFrontage::connectServer()
{
    CJsonWriter engine;
    engine.add("type", _networkID);
    bool known = true;
    switch (_networkID) {
    case CGameNetworkDef::NETWORK_SERVER: engine.add("host", _localAddress).add("port", _localPort); break;
    case CGameNetworkDef::NETWORK_CLIENT: engine.add("host", _remoteAddress).add("port", _remotePort); break;
    case CGameNetworkDef::NETWORK_WEB: engine.add("host", _remoteWebServer); break;
    default: known = false; break;
    }
    // A saved kind the backside does not know chooses no endpoint: the current one stays.
    if (known)
        postMessage({CServerMessage::MSG_SET_ENGINE, CTypeMessage::MSG_TYPE_JSON, engine.text()});
    postMessage({CServerMessage::MSG_ENGINE_INIT, CTypeMessage::MSG_TYPE_STRING,
                 QDir::toNativeSeparators(CMain::storagePath())});
    postMessage({CServerMessage::MSG_COST_GAMES, CTypeMessage::MSG_TYPE_STRING, QString()});
}

void CEngineFrontage::doSetCostGames(const QString &result)
{
    const QJsonDocument doc = QJsonDocument::fromJson(result.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject costs = doc.object();
    // Part i is the fee of a game of i + 2 players; reading stops at the first part that is
    // not a whole number, and the fees set before it stay set.
    const QStringList fees = CGameTools::splitList(costs.value("costs").toString(), CGameTools::SEPARATOR_ITEMS);
    for (qsizetype i = 0; i < fees.size() && i < 3; ++i) {
        bool ok = false;
        const int fee = fees.at(i).trimmed().toInt(&ok);
        if (!ok)
            return;
        CGameModel::setCostGame(int(i) + 2, fee);
    }
    CGameModel::setBalanceURL(costs.value("balanceURL").toString());
    const QDateTime stamp = CDateUtils::fromDateText(costs.value("timestamp").toString());
    if (stamp.isValid())
        CMain::setTimeRunApp(stamp);
}
