#pragma once

#include "CGameScreenObject.h"

#include <array>

class CScreenFields;
class CScreenRadioGroup;
class CSimpleButton;
class CSimpleComboBox;
class CSimpleEdit;
class CSimpleRadioButton;
class QGraphicsPixmapItem;

// The network screen: where the game server runs. Three pages chosen by radio buttons:
// this device hosts (a local address from the device's IPv4 addresses and a port), joins
// a host on the local network ([scheme://]host[:port]), or uses a web server (the base
// address of its web API). OK reports EVENT_NETWORK; the client engine checks the values.
// The screen checks nothing beyond the characters its fields accept.
class CGameScreenNetwork : public CGameScreenObject
{
    Q_OBJECT
public:
    static constexpr int PAGE_COUNT = 3;
    static inline const QString PORT_CHARACTERS = QStringLiteral("0-9");
    static inline const QString REMOTE_CHARACTERS = QStringLiteral("a-zA-Z0-9.:_-");

    CGameScreenNetwork();

    int networkID() const;
    // 0, 1 or 2 shows that page; any other value is ignored.
    void setNetworkID(int networkID);

    // The selected list item's data; "0.0.0.0" for any address.
    QString localAddress() const;
    // Selects the first item holding the address; one that no item holds changes nothing.
    void setLocalAddress(const QString &address);

    // The port field as a number, 9545 when empty. An over-long digit string is never
    // wrapped into range, so the engine's check refuses it.
    qint64 localPort() const;
    // Only a port from 100 to 65535 is written.
    void setLocalPort(int port);

    QString remoteServer() const;
    void setRemoteServer(const QString &server);
    // The host of the remote server, or the whole text when it does not parse.
    QString remoteAddress() const;
    // Its port, 9545 without one.
    qint64 remotePort() const;

    QString remoteWebServer() const;
    void setRemoteWebServer(const QString &address);

    CSimpleRadioButton *radio(int page) const;
    QGraphicsItem *page(int page) const { return _pages[page]; }
    CSimpleComboBox *localAddressList() const { return _localAddress; }
    CSimpleEdit *portField() const { return _port; }
    CSimpleEdit *remoteField() const { return _remote; }
    CSimpleEdit *webField() const { return _web; }
    CSimpleButton *okButton() const { return _ok; }
    CScreenFields *fields() const { return _fields; }

protected:
    void loadPictures() override;
    void releasePictures() override;

private:
    void showPage(int page, int previous);

    CScreenRadioGroup *_group = nullptr;
    std::array<QGraphicsItem *, PAGE_COUNT> _pages{};
    std::array<QGraphicsPixmapItem *, PAGE_COUNT> _kindLabels{};
    std::array<QGraphicsPixmapItem *, PAGE_COUNT> _prompts{};
    QGraphicsPixmapItem *_panel = nullptr;
    QGraphicsPixmapItem *_localAddressLabel = nullptr;
    QGraphicsPixmapItem *_portLabel = nullptr;
    QGraphicsPixmapItem *_remoteLabel = nullptr;
    QGraphicsPixmapItem *_webLabel = nullptr;
    CScreenFields *_fields = nullptr;
    CSimpleComboBox *_localAddress = nullptr;
    CSimpleEdit *_port = nullptr;
    CSimpleEdit *_remote = nullptr;
    CSimpleEdit *_web = nullptr;
    CSimpleButton *_ok = nullptr;
    bool _built = false;
};
