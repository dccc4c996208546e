/*
 * Sends each server operation as a form POST to the web API and turns the HTTP answer into a reply
 * message for the same frame. init() must first accept an address; until then perform() fails
 * every frame. Requests under way are kept by their network reply in _pending, and the entry is
 * removed before an outcome is reported, so a frame is answered once at most. A timeout, an
 * oversized body, a network error and an unusable answer all end in fail(), which lets the web
 * client's queue move on.
 */
#include "CEngineServerModelWebProxy.h"

#include "CAppVersion.h"
#include "CClientMessage.h"
#include "CEngineServerCustom.h"
#include "CReplyText.h"
#include "CTransportTimer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace {

// Its presence with a value is what tells init() that it is called for a connect message and not
// for an initialisation request.
const QString kUrlAPI = QStringLiteral("urlAPI");

// Installed once at start, read by the thread that sends.
std::atomic<CEngineServerModelWebProxy::AvatarEncoder> avatarEncoderHook{ nullptr };

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Numbers in decimal, texts unchanged; an absent or null argument sends no field.
bool formValue(const QVariant &value, QString &out)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        out = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    case QMetaType::Double: {
        const double d = value.toDouble();
        // 12.0 is sent as "12" and 0.5 as "0.5". The bound keeps the cast inside qint64, and 17
        // digits are enough to read the same double back.
        out = d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(qint64(d))
                                                       : QString::number(d, 'g', 17);
        return true;
    }
    default:
        out = value.toString();
        return true;
    }
}

} // namespace

CEngineServerModelWebProxy::CEngineServerModelWebProxy(IEngine *engine, QObject *parent)
    : CEngineServerModelRouted(engine, parent)
{
}

CEngineServerModelWebProxy::~CEngineServerModelWebProxy()
{
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        // Disconnected first, because abort() emits finished at once and onReplyFinished() would
        // erase from _pending during this loop.
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
}

QNetworkAccessManager *CEngineServerModelWebProxy::manager()
{
    // Made on first use, in the thread that sends.
    if (!_manager) {
        _manager = new QNetworkAccessManager(this);
        // A redirect is not followed: its 3xx status fails the frame, and the form data does not
        // go on to an address init() has not checked.
        _manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return _manager;
}

void CEngineServerModelWebProxy::response(
    int msgID, const QJsonValue &result, int frameID, const QString &errorMessage, int errorID)
{
    postReply(msgID, CReplyText::make(result, errorMessage, errorID), frameID);
}

void CEngineServerModelWebProxy::fail(int frameID)
{
    postReply(CClientMessage::MSG_SERVER_ERROR, CEngineServerCustom::serverErrorReply(), frameID);
}

void CEngineServerModelWebProxy::init(const QVariantMap &data)
{
    const QVariant url = data.value(kUrlAPI);
    if (data.contains(kUrlAPI) && !url.isNull()) {
        _urlAPI = url.toString();
        if (!_urlAPI.isEmpty() && !_urlAPI.endsWith(QLatin1Char('/')))
            _urlAPI += QLatin1Char('/');
        // Plain http would carry passwords and session tokens in clear: only https,
        // and http to this machine (a local test or development server).
        const QUrl parsed(_urlAPI, QUrl::StrictMode);
        const QString scheme = parsed.scheme().toLower();
        // An empty address has no host and is refused here, which makes every later request fail
        // until another address is set.
        _urlAllowed = parsed.isValid() && !parsed.host().isEmpty()
            && (scheme == QLatin1String("https")
                || (scheme == QLatin1String("http") && isLoopbackHost(parsed.host())));
        return;
    }
    response(
        CClientMessage::MSG_ENGINE_INITED, QJsonValue::Null, data.value(QStringLiteral("frameID")).toInt());
}

void CEngineServerModelWebProxy::perform(
    const CServerOperationTable::Operation &operation, const QVariantMap &data)
{
    const int frameID = data.value(QStringLiteral("frameID")).toInt();

    // A frame sent again replaces its earlier request, which ends without an answer. The
    // frame's time limit runs on from its first send: a server that takes requests and never
    // answers them fails the frame in the end, so the requests queued behind it go on.
    CTransportTimer *deadline = nullptr;
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it.value().frameID == frameID) {
            deadline = it.value().timeout;
            // The old connection captured the reply that is about to go, and the timer is that
            // reply's child. It is detached and adopted here so that it survives the abort with
            // its count intact.
            deadline->disconnect(this);
            deadline->setParent(this);
            abortSilently(it.key());
            break;
        }
    }
    if (!_urlAllowed) {
        // No new reply will take the timer over on this path, so it is deleted here.
        delete deadline;
        fail(frameID);
        return;
    }

    // A fresh address for every send: the time in ms and a number from 1 to 1000. Not
    // drawn from the game's seedable source: an address must not shift the deals.
    const int salt = int(std::ceil(1000.0 * QRandomGenerator::global()->generateDouble()));
    // Time 1650000000123 and number 42 give the query "165000000012342".
    const QString address = _urlAPI + QLatin1String(operation.webName) + QLatin1Char('/')
        + QString::number(frameID) + QLatin1String(".json?")
        + QString::number(QDateTime::currentMSecsSinceEpoch()) + QString::number(salt);

    // Each key and value percent-encoded on its own, so that '&', '=' and '+' inside a
    // text (a password, a chat line) stay part of it.
    QByteArray body = "clientID=" + QUrl::toPercentEncoding(CAppVersion::fullVersion());
    for (const CServerOperationTable::FormField &field : operation.form) {
        const QLatin1String arg = field.argName();
        QString value;
        // An empty text is still sent, as a key with nothing after the equals sign; only absent
        // and null arguments are left out.
        if (!data.contains(arg) || !formValue(data.value(arg), value))
            continue;
        if (field.value == CServerOperationTable::FormValue::Avatar)
            value = encodeAvatar(value);
        body += '&' + QUrl::toPercentEncoding(QLatin1String(field.form)) + '='
            + QUrl::toPercentEncoding(value);
    }

    QNetworkRequest request{ QUrl(address) };
    request.setRawHeader("pragma", "no-cache");
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = manager()->post(request, body);
    Pending pending;
    pending.frameID = frameID;
    pending.timeout = deadline ? deadline : new CTransportTimer(REQUEST_TIMEOUT_MS, true);
    // As the reply's child the timer is deleted along with it, unless a resend adopts it first.
    pending.timeout->setParent(reply);
    _pending.insert(reply, pending);

    connect(pending.timeout, &CTransportTimer::timeout, this, [this, reply] {
        if (_pending.contains(reply)) {
            // Set before abort(), which emits finished from inside the call, where
            // onReplyFinished() reads the flag.
            _pending[reply].failed = true;
            reply->abort();
        }
    });
    auto checkSize = [this, reply] {
        // A reply that declares no length gives 0 here, so the bytes that have arrived are
        // measured as well.
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if ((declared > MAX_REPLY_BYTES || reply->bytesAvailable() > MAX_REPLY_BYTES)
            && _pending.contains(reply) && !_pending[reply].failed) {
            _pending[reply].failed = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, checkSize);
    connect(reply, &QNetworkReply::readyRead, this, checkSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    pending.timeout->start(); // a deadline carried over keeps its phase
}

void CEngineServerModelWebProxy::abortSilently(QNetworkReply *reply)
{
    // With the entry gone and the signals cut, the abort below reports nothing for the frame,
    // which the new request is to answer.
    _pending.remove(reply);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CEngineServerModelWebProxy::onReplyFinished(QNetworkReply *reply)
{
    const auto it = _pending.constFind(reply);
    if (it == _pending.constEnd())
        return;
    // Copied, because erasing the entry ends the iterator and the frame is needed for every
    // outcome below.
    const Pending pending = it.value();
    _pending.erase(it);
    reply->disconnect(this);
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP response the status attribute is missing and reads as 0, which fails too.
    if (pending.failed || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        fail(pending.frameID);
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() > MAX_REPLY_BYTES) {
        fail(pending.frameID);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject r = doc.object();
    const QJsonValue errorIDValue = r.value(QStringLiteral("errorID"));
    // An answer without an errorID is not taken as a success, even when its status is 200.
    if (!doc.isObject() || errorIDValue.isUndefined() || errorIDValue.isNull()) {
        fail(pending.frameID);
        return;
    }
    // Only reply ids reach the client engine.
    const auto msgID = CEngineServerCustom::intValue(r.value(QStringLiteral("msgID")));
    // portValue() is used because it takes both a number and a decimal text: 0 and "0" mean the
    // same here, while msgID has to be a number.
    std::optional<int> errorID = CEngineServerCustom::portValue(errorIDValue);
    if (!msgID || !CClientMessage::isReply(*msgID) || !errorID) {
        fail(pending.frameID);
        return;
    }
    const QJsonValue message = r.value(QStringLiteral("errorMessage"));
    // A number such as 12 becomes "12"; null, an object or a missing message becomes an empty
    // text.
    const QString errorMessage = message.isString() ? message.toString()
        : message.isDouble()                        ? QString::number(message.toDouble())
        : message.isBool() ? (message.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                           : QString();
    QJsonValue result = r.value(QStringLiteral("result"));
    if (result.isUndefined())
        result = QJsonValue::Null;
    // The frame comes from the pending entry, not from the body, so the server cannot answer a
    // different request.
    response(*msgID, result, pending.frameID, errorMessage, *errorID);
}

void CEngineServerModelWebProxy::setAvatarEncoder(AvatarEncoder encoder)
{
    avatarEncoderHook.store(encoder);
}

CEngineServerModelWebProxy::AvatarEncoder CEngineServerModelWebProxy::avatarEncoder()
{
    return avatarEncoderHook.load();
}

QString CEngineServerModelWebProxy::encodeAvatar(const QString &avatar)
{
    const AvatarEncoder encoder = avatarEncoder();
    // Called on the sending thread, so an installed encoder must be able to run there; with none
    // the text goes out unchanged.
    return encoder ? encoder(avatar) : avatar;
}
