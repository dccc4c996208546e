#pragma once

#include "CEngine.h"
#include "CLocalModelFactory.h"
#include "CTransportSink.h"

#include <array>

class CEngineServerLAN;
class CEngineClientLAN;
class CEngineClientWeb;

// The engine on the server side of the hub. It owns one endpoint per network kind, keeps
// which one is current (the LAN host at start), handles MSG_SET_ENGINE itself and hands
// every other request to the current endpoint. Endpoints post their replies themselves.
class CEngineBackside : public CEngine
{
    Q_OBJECT
public:
    explicit CEngineBackside(
        CMessageSink sink = {}, CLocalModelFactoryFunction factory = {}, QObject *parent = nullptr);
    ~CEngineBackside() override;

    static CEngineBackside *createInstance();

    void parseMessage(const CMessage &message) override;
    void postMessage(const CMessage &message) override;

    int current() const { return _current; }
    IEngine *server(int kind) const;
    CEngineServerLAN *lanHost() const { return _host; }
    CEngineClientLAN *lanClient() const { return _client; }
    CEngineClientWeb *webClient() const { return _web; }

private:
    void setEngine(const CMessage &message);

    CMessageSink _sink;
    CEngineServerLAN *_host;
    CEngineClientLAN *_client;
    CEngineClientWeb *_web;
    std::array<IEngine *, 3> _servers;
    int _current = 0;
};
