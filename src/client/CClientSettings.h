#pragma once

#include "CGameNetworkDef.h"

#include <QString>

// The choices of the client engine kept in the settings store between runs: the card back
// and the network the client connects to.
struct CClientSettings
{
    int backsideIndex = 0;
    int networkID = CGameNetworkDef::NETWORK_SERVER;
    QString localAddress = CGameNetworkDef::DEFAULT_LOCAL_ADDRESS;
    int localPort = CGameNetworkDef::DEFAULT_LOCAL_PORT;
    QString remoteAddress;
    int remotePort = CGameNetworkDef::DEFAULT_LOCAL_PORT;
    QString remoteWebServer;

    // Reads each key that the store holds; absent keys keep the values above.
    void read();
};
