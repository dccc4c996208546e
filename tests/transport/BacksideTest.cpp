// The backside engine: endpoint choice and forwarding.
#include "CClientMessage.h"
#include "CClientRequestQueue.h"
#include "CEngineBackside.h"
#include "CEngineClientLAN.h"
#include "CEngineClientWeb.h"
#include "CEngineServerLAN.h"
#include "CEngineServerModelWebProxy.h"
#include "CManualClock.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"
#include "support/FakeServerModel.h"
#include "support/TransportTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Backside : public ::testing::Test
{
protected:
    void setEngine(
        std::initializer_list<std::pair<QString, QVariant>> fields, int kind = CTypeMessage::MSG_TYPE_JSON)
    {
        backside.parseMessage({ CServerMessage::MSG_SET_ENGINE, kind, json(fields), 0 });
    }
    CManualClock clock;
    MessageLog log;
    FakeModels models;
    CEngineBackside backside{ log.sink(), models.factory() };
};

} // namespace

TEST_F(Backside, TheLanHostIsCurrentAtStart)
{
    EXPECT_EQ(backside.current(), 0);
    backside.parseMessage(snapshot(1));
    ASSERT_EQ(models.made.size(), 1);
    EXPECT_EQ(models.made[0]->calls.size(), 1);
    EXPECT_EQ(log.ids(), QList<int>{ CClientMessage::MSG_GAME_SNAPSHOT });
    EXPECT_FALSE(backside.lanHost()->isListening());
}

TEST_F(Backside, SetEngineConnectsTheChosenEndpoint)
{
    // The LAN host listens at the address and port given.
    setEngine({ { "type", 0 }, { "host", "127.0.0.1" }, { "port", 0 } });
    EXPECT_TRUE(backside.lanHost()->isListening());
    EXPECT_EQ(backside.lanHost()->address(), "127.0.0.1");
    const quint16 first = backside.lanHost()->serverPort();
    // The same kind again: no disconnect, but it listens afresh.
    setEngine({ { "type", 0 }, { "host", "127.0.0.1" }, { "port", 0 } });
    EXPECT_TRUE(backside.lanHost()->isListening());
    Q_UNUSED(first);

    // The LAN client: without a port, or with port 0, the default port.
    for (const QVariant &port : { QVariant(), QVariant(0) }) {
        if (port.isValid())
            setEngine({ { "type", 1 }, { "host", "192.0.2.1" }, { "port", port } });
        else
            setEngine({ { "type", 1 }, { "host", "192.0.2.1" } });
        EXPECT_EQ(backside.current(), 1);
        EXPECT_EQ(backside.lanClient()->host(), "192.0.2.1");
        EXPECT_EQ(backside.lanClient()->port(), 9545);
    }
    // Leaving the host stops its listening.
    EXPECT_FALSE(backside.lanHost()->isListening());
    setEngine({ { "type", 1 }, { "host", "192.0.2.1" }, { "port", 6000 } });
    EXPECT_EQ(backside.lanClient()->port(), 6000);

    // The web client gets the base address alone; the LAN client is disconnected first.
    setEngine({ { "type", 2 }, { "host", "https://games.example.org/kestrum" }, { "port", 77 } });
    EXPECT_EQ(backside.current(), 2);
    EXPECT_EQ(backside.webClient()->webModel()->urlAPI(), "https://games.example.org/kestrum/");
    EXPECT_TRUE(backside.lanClient()->host().isEmpty());
    EXPECT_EQ(backside.lanClient()->port(), 0);
    EXPECT_TRUE(log.messages.isEmpty()); // none of this is answered
}

TEST_F(Backside, InvalidChoicesChangeNothing)
{
    setEngine({ { "type", 7 }, { "host", "x" } });
    setEngine({ { "type", 1.5 }, { "host", "x" } });
    setEngine({ { "type", 1 }, { "host", "x" } }, CTypeMessage::MSG_TYPE_STRING);
    EXPECT_EQ(backside.current(), 0);
    EXPECT_TRUE(backside.lanClient()->host().isEmpty());
    EXPECT_TRUE(log.messages.isEmpty());
    EXPECT_TRUE(models.made[0]->calls.isEmpty()); // never reaches an endpoint
}

TEST_F(Backside, SwitchingEndpointsWithRequestsQueued)
{
    setEngine({ { "type", 1 }, { "host", "127.0.0.1" }, { "port", 1 } });
    backside.parseMessage(snapshot(1));
    backside.parseMessage(snapshot(2));
    EXPECT_EQ(backside.lanClient()->queue().size(), 2);
    // To the web: the LAN client's queue goes with its disconnect.
    setEngine({ { "type", 2 }, { "host", "http://127.0.0.1:1/kestrum/" } });
    EXPECT_TRUE(backside.lanClient()->queue().isEmpty());
    log.messages.clear();
    backside.parseMessage(snapshot(3));
    EXPECT_EQ(backside.webClient()->queue().size(), 1);
    // Back to the host: the web client's queue is emptied, and requests reach the
    // device's own game server again.
    setEngine({ { "type", 0 }, { "host", "127.0.0.1" }, { "port", 0 } });
    EXPECT_TRUE(backside.webClient()->queue().isEmpty());
    backside.parseMessage(snapshot(4));
    EXPECT_EQ(models.made[0]->calls.size(), 1);
    EXPECT_EQ(models.made[0]->calls[0].args.value("gameID"), 4);
}
