#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The device's addresses that a hosting game server can listen on: the IPv4 addresses of
// every running interface that has an address and an MTU above 0 or a hardware address,
// in the order the system lists them. Tests install their own list of interfaces.
class CLocalAddresses
{
public:
    CLocalAddresses() = delete;

    struct Interface
    {
        bool active = false;
        int mtu = 0;
        QString hardwareAddress;
        QList<QHostAddress> addresses;
    };
    using Provider = std::function<QList<Interface>()>;

    // The interfaces as QNetworkInterface reports them, or as the installed provider does.
    static QList<Interface> interfaces();
    // An empty provider brings the system's list back.
    static void setProvider(Provider provider);

    static QStringList ipv4(const QList<Interface> &interfaces);
    static QStringList ipv4() { return ipv4(interfaces()); }
};
