#pragma once

#include <QObject>
#include <QString>

class CAdsArea;
class CClientContext;
class QGraphicsItem;
struct CClientSettings;

// The network and the way out: the connect step, the check of the network screen's
// settings with the reconnect, the exit dialog's log-out and the exit sequence.
class CNetworkExit : public QObject
{
    Q_OBJECT
public:
    CNetworkExit(CClientContext &context, CClientSettings &settings, CAdsArea &ads, QGraphicsItem *container,
        QObject *parent = nullptr);

    // Chooses the saved endpoint, initialises it and asks for the entry fees.
    void connectStep();

    // What the network screen's settings come to.
    struct Input
    {
        int networkID = 0;
        QString localAddress;
        qint64 localPort = 0;
        QString remoteAddress;
        qint64 remotePort = 0;
        QString remoteWebServer;
    };
    struct Verdict
    {
        int error = 0; // CEngineError code; 0 when the settings hold
        bool changed = false; // valid and different from the settings in use
    };
    // Checks the settings; valid ones are stored and written (flushed), invalid ones change
    // nothing.
    Verdict validateNetwork(const Input &input);
    // The network screen's OK.
    void onNetworkEvent();

    void onDialogExitChangeEvent();
    // The exit sequence; it runs once.
    void doApplicationExit();
    bool exiting() const { return _exiting; }

    static bool isIPv4(const QString &address);
    static bool isPort(qint64 port);
    static bool isWebApiBase(const QString &address);

private:
    void logOut();
    void endProgramLater(int ms);

    CClientContext &_ctx;
    CClientSettings &_settings;
    CAdsArea &_ads;
    QGraphicsItem *_container = nullptr;
    bool _exiting = false;
    bool _ending = false;
};
