// The client engine's reply handling under arbitrary replies: with the whole interface
// built offscreen, each input is cut into a sequence of messages (an id around the reply
// range, a payload kind and a payload that is raw text or a reply text whose result and
// code vary in kind and size) and handed to parseMessage, with poll ticks and frames in
// between. Every request the engine sends is caught at the hub, so no server answers.
#include "CClientMessage.h"
#include "CCookie.h"
#include "CEngineFrontage.h"
#include "CFrameClock.h"
#include "CJsonWriter.h"
#include "CMain.h"
#include "CMessageHub.h"
#include "CReplyText.h"
#include "CTimer.h"
#include "CTypeMessage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct World
{
    QTemporaryDir storage;
    QGraphicsScene scene{ 0, 0, CMain::WIDTH, CMain::HEIGHT };
    CMain *main = nullptr;
    CEngineFrontage *engine = nullptr;
};
World *g_world = nullptr;

// Reads the input front to back; past its end every read gives 0.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : _data(data)
        , _size(size)
    {
    }
    bool empty() const { return _pos >= _size; }
    uint8_t byte() { return _pos < _size ? _data[_pos++] : 0; }
    int number()
    {
        switch (byte() % 6) {
        case 0:
            return 400;
        case 1:
            return 400 + byte() % 24;
        case 2:
            return -int(byte()) * 100000;
        case 3:
            return 2147483647;
        case 4:
            return byte();
        default:
            return int(byte()) << 24 | byte() << 16 | byte() << 8 | byte();
        }
    }
    QString text()
    {
        const size_t n = std::min<size_t>(byte() * 4u, _size - std::min(_pos, _size));
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(_data + _pos), qsizetype(n));
        _pos += n;
        return t;
    }

private:
    const uint8_t *_data;
    size_t _size;
    size_t _pos = 0;
};

// A result of the kind the engine expects, of the other kind, or nothing at all.
QJsonValue result(Input &in)
{
    switch (in.byte() % 7) {
    case 0:
        return QJsonValue::Null;
    case 1:
        return in.text();
    case 2:
        return QJsonObject{ { "auth", in.text() }, { "expire", in.number() } };
    case 3:
        return QJsonObject{ { "costs", in.text() }, { "balanceURL", in.text() }, { "timestamp", in.text() } };
    case 4:
        return QJsonArray{ in.text(), in.number() };
    case 5:
        return in.number();
    default: {
        // A game text with some fields of the wrong kind.
        CJsonWriter game;
        game.add("gameID", in.number()).add("ownerID", in.number()).add("callerID", in.number());
        game.add("distributorID", in.number()).add("status", in.number() % 8).add("actionID", in.number());
        game.add("firstCall", bool(in.byte() & 1)).add("pack", in.text()).add("players", in.text());
        game.add("desktop", in.text());
        return game.text();
    }
    }
}

void setUp()
{
    static int argc = 1;
    static char name[] = "ReplyHandlingFuzz";
    static char *argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    g_world = new World;
    CCookie::setDirectory(g_world->storage.path());
    CCookie::cookie().setValue(CMain::KEY_ONE_THREAD, true);
    CMain::Services s;
    s.resourcePath = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/resources.bin");
    if (!QFile::exists(s.resourcePath))
        s.resourcePath
            = qEnvironmentVariable("KESTRUM_RESOURCES", QStringLiteral(KESTRUM_OUTPUT_DIR "/resources.bin"));
    s.storagePath = g_world->storage.path() + QStringLiteral("/storage");
    CMain::setServices(s);
    CMain::setExitHook([](int) {});
    CTimer::useVirtualTime(true);
    CFrameClock::instance()->stop();
    g_world->main = new CMain();
    g_world->scene.addItem(g_world->main);
    QElapsedTimer real;
    real.start();
    while (!(g_world->main->initCount() & CMain::INIT_RESOURCES) && real.elapsed() < 60000) {
        QCoreApplication::processEvents();
        CTimer::advanceVirtualTime(50);
    }
    if (!(g_world->main->initCount() & CMain::INIT_RESOURCES))
        std::abort(); // the package must be there: the screens are built from it
    // Nobody answers: the requests stop at the hub.
    g_world->main->hub()->setSink([](CMessageHub::Target, const CMessage &) {});
    auto *container = new QGraphicsRectItem(0, 0, CMain::WIDTH, CMain::HEIGHT, g_world->main->container());
    g_world->engine = new CEngineFrontage(container);
    g_world->engine->parseMessage({ CClientMessage::MSG_ENGINE_INITED, CTypeMessage::MSG_TYPE_JSON,
        CReplyText::make(QJsonValue::Null), 0 });
    if (!g_world->engine->ready())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!g_world)
        setUp();
    Input in(data, size);
    for (int i = 0; i < 16 && !in.empty(); ++i) {
        const uint8_t head = in.byte();
        const int msgID = CClientMessage::FIRST - 2 + head % 28;
        const int msgType = in.byte() % 8 ? CTypeMessage::MSG_TYPE_JSON : in.byte() % 7;
        QString msg;
        if (head & 0x80)
            msg = in.text();
        else
            msg = CReplyText::make(result(in), in.text(), in.number());
        g_world->engine->parseMessage({ msgID, msgType, msg, 0 });
        switch (in.byte() % 4) {
        case 0:
            CTimer::advanceVirtualTime(in.byte() * 50);
            break;
        case 1:
            CFrameClock::instance()->step();
            break;
        default:
            break;
        }
    }
    return 0;
}
