#pragma once

#include "CEngineServerCustom.h"
#include "CTransportSink.h"

class CClientRequestQueue;
class CEngineServerModelWebProxy;

// Endpoint 2, the web client: the request queue of the LAN client, sending its head
// through the request dispatcher to the web-API model. Every send is a new web request.
class CEngineClientWeb : public CEngineServerCustom
{
    Q_OBJECT
public:
    explicit CEngineClientWeb(CMessageSink sink = {}, QObject *parent = nullptr);
    ~CEngineClientWeb() override;

    void parseMessage(const CMessage &message) override;
    // Every answer of the web-API model, and of the dispatcher itself.
    void postMessage(const CMessage &message) override;

    static int frameCounter() { return _frameID; }
    CClientRequestQueue &queue() { return *_frames; }
    CEngineServerModelWebProxy *webModel() const { return _webModel; }

private slots:
    void onWatchdogTimerEvent();

private:
    void enqueue(const CMessage &request);
    void sendFrame();

    static thread_local int _frameID;

    CMessageSink _sink;
    CClientRequestQueue *_frames;
    CEngineServerModelWebProxy *_webModel;
};
