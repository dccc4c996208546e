// The local addresses a hosting server may listen on, from the device's interfaces.
#include "CLocalAddresses.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>

namespace {

using Interface = CLocalAddresses::Interface;

// Makes an interface from plain values, so each row can switch off one property at a time.
Interface iface(bool active, int mtu, const char *hw, QStringList addresses)
{
    Interface i;
    i.active = active;
    i.mtu = mtu;
    i.hardwareAddress = QString::fromLatin1(hw);
    for (const QString &a : addresses)
        i.addresses << QHostAddress(a);
    return i;
}

// An interface must be active and have either an MTU or a hardware address; one of the two is
// enough. IPv6 addresses drop out without changing the order of the others, and an address found
// on two interfaces is listed twice, not merged.
TEST(LocalAddresses, OffersIPv4OfRunningInterfacesInSystemOrder)
{
    const struct
    {
        const char *what;
        QList<Interface> interfaces;
        QStringList offered;
    } cases[] = {
        { "none", {}, {} },
        { "inactive", { iface(false, 1500, "aa:bb", { "10.0.0.2" }) }, {} },
        { "ipv6 only", { iface(true, 1500, "aa:bb", { "fe80::1" }) }, {} },
        { "no mtu and no hardware", { iface(true, 0, "", { "10.0.0.2" }) }, {} },
        { "mtu alone", { iface(true, 65536, "", { "127.0.0.1" }) }, { "127.0.0.1" } },
        { "hardware alone", { iface(true, 0, "aa:bb", { "10.0.0.2" }) }, { "10.0.0.2" } },
        { "mixed families in order", { iface(true, 1500, "aa:bb", { "fe80::1", "192.168.1.4", "10.1.1.1" }) },
            { "192.168.1.4", "10.1.1.1" } },
        { "same address twice",
            { iface(true, 1500, "aa", { "10.0.0.2" }), iface(true, 1500, "bb", { "10.0.0.2" }) },
            { "10.0.0.2", "10.0.0.2" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CLocalAddresses::ipv4(c.interfaces), c.offered) << c.what;
}

TEST(LocalAddresses, SystemListComesFromQNetworkInterface)
{
    // Loopback is up and running on every machine that runs the tests.
    EXPECT_TRUE(CLocalAddresses::ipv4().contains(QStringLiteral("127.0.0.1")));
    // The provider replaces the source that ipv4() reads when called without a list, so the result
    // no longer depends on the machine.
    CLocalAddresses::setProvider([] { return QList<Interface>{ iface(true, 1500, "aa", { "10.9.9.9" }) }; });
    EXPECT_EQ(CLocalAddresses::ipv4(), QStringList{ QStringLiteral("10.9.9.9") });
    CLocalAddresses::setProvider({});
}

} // namespace
