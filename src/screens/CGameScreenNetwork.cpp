/*
 * Builds three pages of connection fields and shows one at a time, following the radio group. The
 * group's selected index is what records the choice: it picks the visible page through showPage
 * and the network kind through networkID. Setters write into the fields and getters read them
 * again on each call, so no second copy of a value has to be kept in step. Pictures and field
 * labels come and go with loadPictures and releasePictures, while the fields keep their text.
 */
#include "CGameScreenNetwork.h"

#include "CCookie.h"
#include "CGameEvent.h"
#include "CGameNetworkDef.h"
#include "CInputRules.h"
#include "CInputViewBox.h"
#include "CLocalAddresses.h"
#include "CResourceNames.h"
#include "CScreenFields.h"
#include "CScreenPictures.h"
#include "CScreenRadioGroup.h"
#include "CScreenWidgets.h"
#include "CSimpleButton.h"
#include "CSimpleComboBox.h"
#include "CSimpleEdit.h"
#include "CSimpleRadioButton.h"
#include "CSoftKeyboard.h"
#include "CStringUtils.h"
#include "LANG.h"

#include <QGraphicsPixmapItem>

namespace {

// Layout of the network screen, in design units.
struct Layout
{
    static constexpr QPointF PANEL{ 400, 222 };
    static constexpr qreal KIND_LABEL_Y = 100;
    static constexpr qreal RADIO_Y = 136;
    static constexpr qreal KIND_X[] = { 220, 400, 580 };
    static constexpr int RADIO_RADIUS = 15;
    static constexpr qreal FIELD_LABEL_Y = 190;
    static constexpr qreal FIELD_Y = 206;
    static constexpr int FIELD_HEIGHT = 32;
    // The list and the port field share one row: 150 + 300 = 450 leaves a gap of 30 before 480,
    // and 480 + 170 = 650 is also where a wide field ends, 150 + 500.
    static constexpr qreal LIST_X = 150;
    static constexpr int LIST_WIDTH = 300;
    static constexpr qreal PORT_X = 480;
    static constexpr int PORT_WIDTH = 170;
    static constexpr qreal WIDE_X = 150;
    static constexpr int WIDE_WIDTH = 500;
    static constexpr qreal PROMPT_Y = 300;
    static constexpr QPointF OK{ 400, 410 };
};

// Both arrays are indexed by page, so their order must match the pages built in the constructor
// and the cases in networkID.
const char *const KIND_LABELS[] = { "RImageLabelServer", "RImageLabelClient", "RImageLabelWebClient" };
const char *const PROMPTS[] = { "RImagePromptServer", "RImagePromptClient", "RImagePromptWebClient" };

// A page: a bare container of one kind's parts.
class CPage : public QGraphicsObject
{
public:
    explicit CPage(QGraphicsItem *parent)
        : QGraphicsObject(parent)
    {
        // The flag tells Qt not to call paint, and the empty bounding rectangle fits that.
        // Children are still drawn, and hiding the page hides them too, which is what showPage
        // relies on.
        setFlag(ItemHasNoContents);
    }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override { }
};

QVariantMap listStyle()
{
    return {
        { QStringLiteral("colorText"), 0x3B2412 },
        { QStringLiteral("colorBackground"), 0xFFF7E6 },
        { QStringLiteral("colorBorder"), 0x663300 },
        { QStringLiteral("colorSelectedItem"), 0xF2D49B },
        { QStringLiteral("thicknessBorder"), 2 },
        { QStringLiteral("fontFamily"), CResourceNames::FONT_LAURELS },
    };
}

} // namespace

CGameScreenNetwork::CGameScreenNetwork()
{
    _panel = CScreenWidgets::holder(this, Layout::PANEL);
    _group = new CScreenRadioGroup(this);
    _fields = new CScreenFields(this);
    // Label, radio button, page and prompt of one kind are made in the same pass, so the index
    // reported by the group serves for all of them.
    for (int k = 0; k < PAGE_COUNT; ++k) {
        _kindLabels[k] = CScreenWidgets::holder(this, { Layout::KIND_X[k], Layout::KIND_LABEL_Y });
        auto *radio = new CSimpleRadioButton(Layout::RADIO_RADIUS, this);
        radio->setPos(Layout::KIND_X[k], Layout::RADIO_Y);
        _group->add(radio);
        _pages[k] = new CPage(this);
        // showPage hides only the page being left, so the other pages have to start hidden.
        _pages[k]->setVisible(k == 0);
        _prompts[k] = CScreenWidgets::holder(_pages[k], { 400, Layout::PROMPT_Y });
    }

    // Page 0: this device hosts.
    _localAddressLabel = CScreenWidgets::holder(_pages[0], { Layout::LIST_X, Layout::FIELD_LABEL_Y });
    _portLabel = CScreenWidgets::holder(_pages[0], { Layout::PORT_X, Layout::FIELD_LABEL_Y });
    _localAddress = new CSimpleComboBox(Layout::LIST_WIDTH, Layout::FIELD_HEIGHT, _pages[0]);
    _localAddress->setPos(Layout::LIST_X, Layout::FIELD_Y);
    _localAddress->setStyle(listStyle());
    // The entry for any address comes first. Its label is translated text, so localAddress and
    // setLocalAddress work with the data and not with the label.
    _localAddress->addItem(
        QVariantMap{ { QStringLiteral("label"), LANG::getString(QStringLiteral("L_ANY_NETWORK_ADDRESS")) },
            { QStringLiteral("data"), CGameNetworkDef::DEFAULT_LOCAL_ADDRESS } });
    for (const QString &address : CLocalAddresses::ipv4())
        _localAddress->addItem(
            QVariantMap{ { QStringLiteral("label"), address }, { QStringLiteral("data"), address } });

    const QString defaultPort = QString::number(CGameNetworkDef::DEFAULT_LOCAL_PORT);
    _port = _fields->add(
        { Layout::PORT_X, Layout::FIELD_Y }, Layout::PORT_WIDTH, Layout::FIELD_HEIGHT, 0, false);
    // As a child of the page the field is shown and hidden with it. The page sits at the screen's
    // origin, so the layout's coordinates hold inside it unchanged.
    _port->setParentItem(_pages[0]);
    _port->setRestrict(PORT_CHARACTERS);
    _port->setSoftKeyboard(CSoftKeyboard::KEYBOARD_NUMBER);
    _port->setHint(defaultPort);
    _port->setText(defaultPort);

    // Page 1: a host on the local network.
    _remoteLabel = CScreenWidgets::holder(_pages[1], { Layout::WIDE_X, Layout::FIELD_LABEL_Y });
    _remote = _fields->add(
        { Layout::WIDE_X, Layout::FIELD_Y }, Layout::WIDE_WIDTH, Layout::FIELD_HEIGHT, 0, false);
    _remote->setParentItem(_pages[1]);
    _remote->setRestrict(REMOTE_CHARACTERS);
    _remote->setSoftKeyboard(CSoftKeyboard::KEYBOARD_URL);

    // Page 2: the web server.
    _webLabel = CScreenWidgets::holder(_pages[2], { Layout::WIDE_X, Layout::FIELD_LABEL_Y });
    _web = _fields->add(
        { Layout::WIDE_X, Layout::FIELD_Y }, Layout::WIDE_WIDTH, Layout::FIELD_HEIGHT, 0, false);
    _web->setParentItem(_pages[2]);
    _web->setSoftKeyboard(CSoftKeyboard::KEYBOARD_URL);
    _web->setHint(CCookie::DEFAULT_REMOTE_WEB_SERVER);
    _fields->box(_web)->setHint(CCookie::DEFAULT_REMOTE_WEB_SERVER);

    // Connected once the pages and fields exist, because showPage uses them.
    connect(_group, &CScreenRadioGroup::selectionChanged, this, &CGameScreenNetwork::showPage);

    _ok = CScreenWidgets::button(this, CGameEvent::EVENT_NETWORK, Layout::OK);
    connectButton(_ok);
    // From here on loadPictures and releasePictures may touch the items.
    _built = true;
}

int CGameScreenNetwork::networkID() const
{
    switch (_group->selected()) {
    case 1:
        return CGameNetworkDef::NETWORK_CLIENT;
    case 2:
        return CGameNetworkDef::NETWORK_WEB;
    // Index 0 and a group without a usable selection both count as hosting on this device.
    default:
        return CGameNetworkDef::NETWORK_SERVER;
    }
}

void CGameScreenNetwork::setNetworkID(int networkID)
{
    // The network kind is used directly as a radio index, so it reads back unchanged through
    // networkID only while the server, client and web constants are 0, 1 and 2.
    _group->select(networkID);
}

QString CGameScreenNetwork::localAddress() const
{
    const QString data = _localAddress->data().toString();
    // Without data behind the selection the caller still gets a usable address to listen on.
    return data.isEmpty() ? CGameNetworkDef::DEFAULT_LOCAL_ADDRESS : data;
}

void CGameScreenNetwork::setLocalAddress(const QString &address)
{
    // An address that already reads back as the current one leaves the list alone.
    if (address == localAddress())
        return;
    for (int i = 0; i < _localAddress->length(); ++i) {
        if (_localAddress->getItem(i)->data.toString() == address) {
            _localAddress->selectItem(i);
            return;
        }
    }
}

qint64 CGameScreenNetwork::localPort() const
{
    return CInputRules::port(_port->text(), CGameNetworkDef::DEFAULT_LOCAL_PORT);
}

void CGameScreenNetwork::setLocalPort(int port)
{
    constexpr int lowest = 100;
    constexpr int highest = 65535;
    if (port < lowest || port > highest)
        return;
    // An empty field reads as the default port, so the comparison alone would leave it blank when
    // that same port is set; the second test writes it out. Text that already reads as this port
    // stays as it was typed.
    if (port != localPort() || _port->text().isEmpty())
        _port->setText(QString::number(port));
}

QString CGameScreenNetwork::remoteServer() const
{
    return CStringUtils::trim(_remote->text());
}

void CGameScreenNetwork::setRemoteServer(const QString &server)
{
    _remote->setText(CStringUtils::trim(server));
}

QString CGameScreenNetwork::remoteAddress() const
{
    const auto remote = CInputRules::remote(_remote->text());
    // The text is parsed afresh on each call. When parsing fails the raw text is returned, without
    // the trimming that remoteServer does.
    return remote ? remote->host : _remote->text();
}

qint64 CGameScreenNetwork::remotePort() const
{
    const auto remote = CInputRules::remote(_remote->text());
    // Two cases lead to the default port: text that does not parse, and text that parses but names
    // no port. The port is optional in the result, so it must be tested before it is read.
    return remote && remote->port ? *remote->port : CGameNetworkDef::DEFAULT_LOCAL_PORT;
}

QString CGameScreenNetwork::remoteWebServer() const
{
    return CStringUtils::trim(_web->text());
}

void CGameScreenNetwork::setRemoteWebServer(const QString &address)
{
    _web->setText(CStringUtils::trim(address));
}

CSimpleRadioButton *CGameScreenNetwork::radio(int page) const
{
    // An index outside the group gives null.
    return _group->buttons().value(page);
}

void CGameScreenNetwork::showPage(int page, int previous)
{
    // Hiding comes before showing, so the page stays visible even if both indices are the same.
    // Both must be from 0 to 2, as they index the page array directly.
    _pages[previous]->hide();
    _pages[page]->show();
    // Focus moves only after the page is shown, since a hidden graphics item does not gain input
    // focus at once.
    if (page == 0)
        _port->setFocus();
    else if (page == 1)
        _remote->setFocus();
}

void CGameScreenNetwork::loadPictures()
{
    // Before the constructor has finished some of the item pointers are still null, so there is
    // nothing to fill yet.
    if (!_built)
        return;
    setBackground(CScreenPictures::image(QStringLiteral("RImageBackgroundC")));
    CScreenPictures::setCentred(_panel, CScreenPictures::image(QStringLiteral("RImageDialogWideBg")));
    for (int k = 0; k < PAGE_COUNT; ++k) {
        CScreenPictures::setCentred(
            _kindLabels[k], CScreenPictures::localized(QLatin1String(KIND_LABELS[k])));
        CScreenPictures::setCentred(_prompts[k], CScreenPictures::localized(QLatin1String(PROMPTS[k])));
        CScreenPictures::setToggle(_group->buttons()[k], QStringLiteral("RImageRadioButton"));
    }
    // These three images are kept in variables because each is used twice: drawn above its field
    // and handed to the field group as that field's label.
    const QImage portLabel = CScreenPictures::localized(QStringLiteral("RImageLabelLocalPort"));
    const QImage remoteLabel = CScreenPictures::localized(QStringLiteral("RImageLabelRemoteServer"));
    const QImage webLabel = CScreenPictures::localized(QStringLiteral("RImageLabelWebServerAPIURL"));
    CScreenPictures::setLeftAligned(
        _localAddressLabel, CScreenPictures::localized(QStringLiteral("RImageLabelLocalAddress")));
    CScreenPictures::setLeftAligned(_portLabel, portLabel);
    CScreenPictures::setLeftAligned(_remoteLabel, remoteLabel);
    CScreenPictures::setLeftAligned(_webLabel, webLabel);
    _fields->setLabel(_port, portLabel);
    _fields->setLabel(_remote, remoteLabel);
    _fields->setLabel(_web, webLabel);
    CScreenPictures::setButton(
        _ok, QStringLiteral("RImageButtonOk"), true, CScreenPictures::LOOKS_NORMAL_HOVER);
}

void CGameScreenNetwork::releasePictures()
{
    // The same guard as in loadPictures: the loop below needs a radio button for each page.
    if (!_built)
        return;
    CScreenPictures::clear(_panel);
    for (int k = 0; k < PAGE_COUNT; ++k) {
        CScreenPictures::clear(_kindLabels[k]);
        CScreenPictures::clear(_prompts[k]);
        CScreenPictures::clearToggle(_group->buttons()[k]);
    }
    for (QGraphicsPixmapItem *label : { _localAddressLabel, _portLabel, _remoteLabel, _webLabel })
        CScreenPictures::clear(label);
    // An empty image replaces the label given in loadPictures; what the user typed is not touched.
    for (CSimpleEdit *field : { _port, _remote, _web })
        _fields->setLabel(field, QImage());
    CScreenPictures::clearButton(_ok);
}
