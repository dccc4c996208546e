// The network screen, driven as a person does: its three pages, the device's addresses,
// ports and the remote server as typed, and the values the client engine writes into it.
#include "CGameEvent.h"
#include "CGameScreenNetwork.h"
#include "CInputView.h"
#include "CInputViewBox.h"
#include "CLocalAddresses.h"
#include "CMain.h"
#include "CScreenFields.h"
#include "CSimpleButton.h"
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "CSoftKeyboard.h"
#include "support/AccountStage.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using Interface = CLocalAddresses::Interface;

// Every interface made here is active and has both an MTU and a hardware address, so only the kind
// of address decides what is offered.
Interface running(QStringList addresses)
{
    Interface i;
    i.active = true;
    i.mtu = 1500;
    i.hardwareAddress = QStringLiteral("aa:bb:cc:dd:ee:ff");
    for (const QString &a : addresses)
        i.addresses << QHostAddress(a);
    return i;
}

QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

class NetworkScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMain::setSoundMute(false);
        // The provider must be set before the screen is made, because the screen fills its address
        // list on construction.
        CLocalAddresses::setProvider([] {
            return QList<Interface>{ running({ "fe80::1", "192.168.1.4" }), running({ "10.0.0.7" }) };
        });
        screen = std::make_unique<CGameScreenNetwork>();
        stage.show(screen.get());
        // The event id is read at the moment of the signal, so reports keeps each event in order,
        // even if a later one replaces it on the screen.
        QObject::connect(screen.get(), &CGameScreenObject::changed, [this] { reports << screen->eventID(); });
    }
    // The provider and the soft keyboard are shared by the whole process. Resetting them here also
    // covers a test that a failed ASSERT ended early.
    void TearDown() override
    {
        CLocalAddresses::setProvider({});
        CSoftKeyboard::instance()->setSupported(false);
    }
    // The click gives the field the focus, without which the keys would go elsewhere. What is
    // typed is added to the text already there, so tests that need an exact value clear the field
    // first.
    void typeInto(CSimpleEdit *field, const QString &text)
    {
        stage.click(centreOf(field));
        stage.type(text);
    }
    // Gives -1 when no page is visible. Two visible pages are recorded as a failure, and the
    // higher index is returned.
    int shownPage() const
    {
        int shown = -1;
        for (int k = 0; k < CGameScreenNetwork::PAGE_COUNT; ++k) {
            if (screen->page(k)->isVisible()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = k;
            }
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the screen goes before the stage that shows it.
    AccountStage stage;
    std::unique_ptr<CGameScreenNetwork> screen;
    QList<int> reports;
};

// The list has one fixed entry and then the device's addresses in their order: two interfaces give
// two IPv4 addresses, fe80::1 is left out, and the length is 3. An address is selected only if the
// list holds it.
TEST_F(NetworkScreen, LocalListOffersAnyAddressThenTheDeviceIPv4Addresses)
{
    CSimpleComboBox *list = screen->localAddressList();
    ASSERT_EQ(list->length(), 3);
    EXPECT_EQ(list->getItem(0)->label, QStringLiteral("Any address"));
    EXPECT_EQ(list->getItem(0)->data.toString(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(list->getItem(1)->data.toString(), QStringLiteral("192.168.1.4"));
    EXPECT_EQ(list->getItem(2)->data.toString(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(screen->localAddress(), QStringLiteral("0.0.0.0"));

    screen->setLocalAddress(QStringLiteral("10.0.0.7"));
    EXPECT_EQ(screen->localAddress(), QStringLiteral("10.0.0.7"));
    // A saved address the device no longer has changes nothing.
    screen->setLocalAddress(QStringLiteral("172.16.0.1"));
    EXPECT_EQ(screen->localAddress(), QStringLiteral("10.0.0.7"));

    CLocalAddresses::setProvider([] { return QList<Interface>{ running({ "fe80::2" }) }; });
    CGameScreenNetwork bare;
    EXPECT_EQ(bare.localAddressList()->length(), 1);
    bare.setLocalAddress(QStringLiteral("192.168.1.4"));
    EXPECT_EQ(bare.localAddress(), QStringLiteral("0.0.0.0"));
}

// The default 9545 is both the text the field starts with and the port given for a blank field.
// Other characters are dropped as they are typed, so "8a0/8" leaves 808. The field keeps all
// twenty digits of the longest row, while the port stops at the qint64 maximum.
TEST_F(NetworkScreen, PortFieldTakesDigitsOnlyAndNeverWrapsALongNumber)
{
    EXPECT_EQ(screen->portField()->text(), QStringLiteral("9545"));
    const struct
    {
        const char *typed;
        const char *field;
        qint64 port;
    } cases[] = {
        { "", "", 9545 },
        { "80", "80", 80 },
        { "8a0/8", "808", 808 },
        { "4294967376", "4294967376", 4294967376LL },
        { "99999999999999999999", "99999999999999999999", std::numeric_limits<qint64>::max() },
    };
    for (const auto &c : cases) {
        screen->portField()->setText(QString());
        typeInto(screen->portField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(screen->portField()->text(), QString::fromLatin1(c.field)) << c.typed;
        EXPECT_EQ(screen->localPort(), c.port) << c.typed;
    }
}

// The limits hold for a port written by code: 99 and 65536 are turned away just outside them. A
// typed port is not held to them when read, since 80 comes back as 80 in the test above.
TEST_F(NetworkScreen, WrittenPortMustLieFrom100To65535)
{
    const struct
    {
        int written;
        const char *field;
    } cases[] = {
        { 99, "7000" },
        { 65536, "7000" },
        { -1, "7000" },
        { 100, "100" },
        { 65535, "65535" },
    };
    for (const auto &c : cases) {
        // Each row starts from 7000, so a refused write shows as an unchanged field.
        screen->portField()->setText(QStringLiteral("7000"));
        screen->setLocalPort(c.written);
        EXPECT_EQ(screen->portField()->text(), QString::fromLatin1(c.field)) << c.written;
    }
    screen->portField()->setText(QString());
    screen->setLocalPort(9545);
    EXPECT_EQ(screen->portField()->text(), QStringLiteral("9545"));
}

// Text that does not parse as host and port is not lost: all of it becomes the host, and the port
// falls back to 9545. So "host:abc" gives the host "host:abc". The blank and the slash in "ho
// st/x" never enter the field.
TEST_F(NetworkScreen, RemoteServerGivesHostAndPort)
{
    // The remote field stands on page 1, and a hidden item takes no clicks, so the page has to be
    // shown before typing.
    screen->setNetworkID(1);
    const struct
    {
        const char *typed;
        const char *field;
        const char *host;
        qint64 port;
    } cases[] = {
        { "game-host", "game-host", "game-host", 9545 },
        { "192.168.1.5:7000", "192.168.1.5:7000", "192.168.1.5", 7000 },
        { "host:", "host:", "host:", 9545 },
        { "host:abc", "host:abc", "host:abc", 9545 },
        { "ho st/x", "hostx", "hostx", 9545 },
        { "", "", "", 9545 },
    };
    for (const auto &c : cases) {
        screen->remoteField()->setText(QString());
        typeInto(screen->remoteField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(screen->remoteField()->text(), QString::fromLatin1(c.field)) << c.typed;
        EXPECT_EQ(screen->remoteAddress(), QString::fromLatin1(c.host)) << c.typed;
        EXPECT_EQ(screen->remotePort(), c.port) << c.typed;
    }
    // A scheme can only be written, since the field takes no slash.
    screen->setRemoteServer(QStringLiteral("  tcp://game-host:7000"));
    // The server text keeps its scheme and loses only the blanks around it; the scheme goes when
    // the address is read from it.
    EXPECT_EQ(screen->remoteServer(), QStringLiteral("tcp://game-host:7000"));
    EXPECT_EQ(screen->remoteAddress(), QStringLiteral("game-host"));
    EXPECT_EQ(screen->remotePort(), 7000);

    screen->setRemoteWebServer(QStringLiteral(" https://cards.example.org/api/"));
    EXPECT_EQ(screen->remoteWebServer(), QStringLiteral("https://cards.example.org/api/"));
    EXPECT_FALSE(screen->webField()->hint().isEmpty());
}

// A press on another radio button costs one click sound and changes page, id and ticks together.
// None of this is an event for the screen's owner, who hears only of OK.
TEST_F(NetworkScreen, PagesSwitchByRadioWithOneClickAndReportNothing)
{
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(screen->networkID(), 0);

    // The page on show: nothing, not even a click.
    stage.click(centreOf(screen->radio(0)));
    EXPECT_EQ(stage.clicks(), 0);

    stage.click(centreOf(screen->radio(2)));
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(screen->networkID(), 2);
    EXPECT_EQ(stage.clicks(), 1);
    EXPECT_TRUE(screen->radio(2)->checked());
    EXPECT_FALSE(screen->radio(0)->checked());

    stage.click(centreOf(screen->radio(1)));
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(stage.clicks(), 2);
    // Opening the page puts the cursor in its field. The focus is held by the field's proxy item,
    // so it is asked there and not on the field.
    EXPECT_TRUE(screen->remoteField()->focusProxy()->hasFocus());
    EXPECT_TRUE(reports.isEmpty());

    // Values written by code switch silently; others are ignored.
    screen->setNetworkID(5);
    EXPECT_EQ(shownPage(), 1);
    screen->setNetworkID(0);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(screen->networkID(), 0);
    EXPECT_EQ(stage.clicks(), 2);

    CMain::setSoundMute(true);
    // Mute takes away only the sound: the page still changes, and the count of clicks stays at 2.
    stage.click(centreOf(screen->radio(2)));
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(stage.clicks(), 2);
    CMain::setSoundMute(false);

    stage.click(centreOf(screen->okButton()));
    // The list was never cleared, so this equality also proves that no page switch since the start
    // was reported.
    EXPECT_EQ(reports, QList<int>{ CGameEvent::EVENT_NETWORK });
}

TEST_F(NetworkScreen, TheKeyboardShowsTheMirrorOfItsFieldAlone)
{
    // The mirror boxes come into play only with a soft keyboard, so support is switched on here;
    // TearDown switches it off again.
    CSoftKeyboard::instance()->setSupported(true);
    typeInto(screen->portField(), QStringLiteral("1"));
    CInputViewBox *portBox = screen->fields()->box(screen->portField());
    EXPECT_TRUE(portBox->isVisible());
    // The field was not cleared, so the typed 1 follows the default 9545, and the box must show
    // the whole text, not just the new key.
    EXPECT_EQ(portBox->inputView()->text(), QStringLiteral("95451"));
    EXPECT_EQ(portBox->scenePos(), QPointF(30, 60));

    // Moving to a field on another page must hide the port's box, so that only the box of the
    // field in use is up.
    stage.click(centreOf(screen->radio(1)));
    typeInto(screen->remoteField(), QStringLiteral("host"));
    EXPECT_FALSE(portBox->isVisible());
    EXPECT_TRUE(screen->fields()->box(screen->remoteField())->isVisible());
    // Return closes the box and goes no further: it does not act as a press on OK, so nothing is
    // reported.
    stage.key(Qt::Key_Return);
    EXPECT_FALSE(screen->fields()->box(screen->remoteField())->isVisible());
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
