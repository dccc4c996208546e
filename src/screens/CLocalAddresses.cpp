/*
 * Collects the network interfaces and picks the IPv4 addresses of the usable ones. interfaces()
 * asks the installed provider, or the system when there is none. ipv4() works on plain Interface
 * records, so the same filter applies to either source.
 */
#include "CLocalAddresses.h"

#include <QNetworkInterface>

namespace {

CLocalAddresses::Provider &providerSlot()
{
    static CLocalAddresses::Provider provider;
    return provider;
}

QList<CLocalAddresses::Interface> systemInterfaces()
{
    QList<CLocalAddresses::Interface> out;
    for (const QNetworkInterface &ni : QNetworkInterface::allInterfaces()) {
        CLocalAddresses::Interface i;
        const auto flags = ni.flags();
        // Both flags are needed: an interface can be switched up and still not be running, for
        // instance with no cable attached.
        i.active = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        i.mtu = ni.maximumTransmissionUnit();
        i.hardwareAddress = ni.hardwareAddress();
        for (const QNetworkAddressEntry &entry : ni.addressEntries())
            i.addresses << entry.ip();
        out << i;
    }
    return out;
}

} // namespace

QList<CLocalAddresses::Interface> CLocalAddresses::interfaces()
{
    return providerSlot() ? providerSlot()() : systemInterfaces();
}

void CLocalAddresses::setProvider(Provider provider)
{
    providerSlot() = std::move(provider);
}

QStringList CLocalAddresses::ipv4(const QList<Interface> &interfaces)
{
    QStringList out;
    for (const Interface &i : interfaces) {
        // An MTU of 0 does not rule an interface out by itself: with a hardware address it passes,
        // without one it is skipped.
        if (!i.active || i.addresses.isEmpty() || (i.mtu <= 0 && i.hardwareAddress.isEmpty()))
            continue;
        for (const QHostAddress &a : i.addresses) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                out << a.toString();
        }
    }
    return out;
}
