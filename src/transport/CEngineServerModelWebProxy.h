#pragma once

#include "CEngineError.h"
#include "CEngineServerModelRouted.h"
#include "TransportTimings.h"

#include <QHash>
#include <QJsonValue>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class CTransportTimer;

// The web-API model: each operation becomes one form-encoded POST to the web server,
// and each answer of the server one reply for the client engine, under the msgID the
// server names. A failed or unreadable answer becomes MSG_SERVER_ERROR 402 for that frame.
class CEngineServerModelWebProxy : public CEngineServerModelRouted
{
    Q_OBJECT
public:
    static constexpr int REQUEST_TIMEOUT_MS = TransportTimings::WEB_REQUEST_TIMEOUT_MS;
    static constexpr qint64 MAX_REPLY_BYTES = 16 * 1024 * 1024;

    explicit CEngineServerModelWebProxy(IEngine *engine, QObject *parent = nullptr);
    ~CEngineServerModelWebProxy() override;

    const QString &urlAPI() const { return _urlAPI; }
    // The base is usable: https, or http to a loopback host.
    bool isUrlAllowed() const { return _urlAllowed; }
    // Requests still open.
    int pendingRequests() const { return int(_pending.size()); }

    void init(const QVariantMap &data) override;

    void response(int msgID, const QJsonValue &result, int frameID, const QString &errorMessage = QString(),
        int errorID = CEngineError::ERROR_NONE);
    // MSG_SERVER_ERROR 402 for the frame: the request failed or got no usable answer.
    void fail(int frameID);

    // How an avatar text is sent: the application installs the encoder that turns the
    // picture inside it into what the web server takes (this library handles no pictures).
    // Without one, and for a text the encoder cannot read, the text goes unchanged.
    using AvatarEncoder = QString (*)(const QString &avatar);
    static void setAvatarEncoder(AvatarEncoder encoder);
    static AvatarEncoder avatarEncoder();
    // The avatar field as sent, through the installed encoder.
    static QString encodeAvatar(const QString &avatar);

protected:
    void perform(const CServerOperationTable::Operation &operation, const QVariantMap &data) override;

private:
    void onReplyFinished(QNetworkReply *reply);
    void abortSilently(QNetworkReply *reply);
    QNetworkAccessManager *manager();

    struct Pending
    {
        int frameID = 0;
        CTransportTimer *timeout = nullptr;
        bool failed = false;
    };

    QString _urlAPI;
    bool _urlAllowed = false;
    QPointer<QNetworkAccessManager> _manager;
    QHash<QNetworkReply *, Pending> _pending;
};
