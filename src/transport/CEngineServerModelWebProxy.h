#pragma once

#include "CEngineError.h"
#include "CEngineServerModel.h"
#include "TransportTimings.h"

#include <QHash>
#include <QImage>
#include <QJsonValue>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class CTransportTimer;

// The web-API model: each operation becomes one form-encoded POST to the web server,
// and each answer of the server one reply for the client engine, under the msgID the
// server names. A failed or unreadable answer becomes MSG_SERVER_ERROR 402 for that frame.
class CEngineServerModelWebProxy : public CEngineServerModel
{
    Q_OBJECT
public:
    static constexpr int REQUEST_TIMEOUT_MS = TransportTimings::WEB_REQUEST_TIMEOUT_MS;
    static constexpr qint64 MAX_REPLY_BYTES = 16 * 1024 * 1024;
    static constexpr int AVATAR_WIDTH = 75;
    static constexpr int AVATAR_HEIGHT = 100;

    explicit CEngineServerModelWebProxy(IEngine *engine, QObject *parent = nullptr);
    ~CEngineServerModelWebProxy() override;

    const QString &urlAPI() const { return _urlAPI; }
    // The base is usable: https, or http to a loopback host.
    bool isUrlAllowed() const { return _urlAllowed; }
    // Requests still open.
    int pendingRequests() const { return int(_pending.size()); }

    void init(const QVariantMap &data) override;
    void doCheckAuth(const QVariantMap &data) override;
    void doRegistry(const QVariantMap &data) override;
    void doSignUp(const QVariantMap &data) override;
    void doLogout(const QVariantMap &data) override;
    void doSaveProfile(const QVariantMap &data) override;
    void doDeleteProfile(const QVariantMap &data) override;
    void doRemunerate(const QVariantMap &data) override;
    void doGetGameSnapshot(const QVariantMap &data) override;
    void doGetListInvitingGames(const QVariantMap &data) override;
    void doGetListAvailableGames(const QVariantMap &data) override;
    void doCreateGame(const QVariantMap &data) override;
    void doRemoveGame(const QVariantMap &data) override;
    void doInvitePlayer(const QVariantMap &data) override;
    void doRemovePlayer(const QVariantMap &data) override;
    void doLeftGame(const QVariantMap &data) override;
    void doGetListMyPlayingGames(const QVariantMap &data) override;
    void doJoinGame(const QVariantMap &data) override;
    void doStartGame(const QVariantMap &data) override;
    void doRequestCardsDistribution(const QVariantMap &data) override;
    void doRequestCard(const QVariantMap &data) override;
    void doCall(const QVariantMap &data) override;
    void doSetSuit(const QVariantMap &data) override;
    void doRequestCallNPC(const QVariantMap &data) override;
    void doRequestSuitNPC(const QVariantMap &data) override;
    void doGetRatingList(const QVariantMap &data) override;
    void doResetTrigger(const QVariantMap &data) override;
    void getCostGames(const QVariantMap &data) override;
    void doGetListSavedGames(const QVariantMap &data) override;
    void doRestoreGame(const QVariantMap &data) override;
    void doAddMessage(const QVariantMap &data) override;
    void doGetMessages(const QVariantMap &data) override;

    void response(int msgID, const QJsonValue &result, int frameID, const QString &errorMessage = QString(),
        int errorID = CEngineError::ERROR_NONE);
    // MSG_SERVER_ERROR 402 for the frame: the request failed or got no usable answer.
    void fail(int frameID);

    // The avatar field as sent: the centre 75 x 100 of the picture in the text's second
    // "||" part, as Base64 JPEG on white, or the text unchanged when it has none.
    static QString encodeAvatar(const QString &avatar);
    // The 75 x 100 block sent for a picture (before JPEG encoding).
    static QImage avatarCanvas(const QImage &picture);

private:
    // A form field and the argument it carries.
    struct FormField
    {
        const char *form;
        const char *arg = nullptr; // defaults to form
    };

    void send(const char *operation, const QVariantMap &data, std::initializer_list<FormField> fields);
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
