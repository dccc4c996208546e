#pragma once

#include <QString>

// Network kinds: also the indexes of the backside engine's endpoints.
class CGameNetworkDef
{
public:
    CGameNetworkDef() = delete;

    static constexpr int NETWORK_SERVER = 0;
    static constexpr int NETWORK_CLIENT = 1;
    static constexpr int NETWORK_WEB = 2;

    static constexpr int DEFAULT_LOCAL_PORT = 9545;
    static inline const QString DEFAULT_LOCAL_ADDRESS = QStringLiteral("0.0.0.0");
};
