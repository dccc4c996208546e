#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"
#include "CReplyText.h"
#include "CServerShared.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QTimer>

#include <limits>

namespace {
// The request's "now": read from the clock by the outermost RequestScope of the thread.
thread_local int requestDepth = 0;
thread_local QDateTime requestNow;
} // namespace

CEngineServerModelLocal::CEngineServerModelLocal(IEngine *engine, QObject *parent)
    : CEngineServerModel(engine, parent)
{
}

CEngineServerModelLocal::~CEngineServerModelLocal() = default;

// ---- configuration ----

void CEngineServerModelLocal::setClock(Clock clock)
{
    CServerShared::get().clock = std::move(clock);
}

void CEngineServerModelLocal::setQuitHook(QuitHook hook)
{
    CServerShared::get().quitHook = std::move(hook);
}

void CEngineServerModelLocal::setApplicationDir(const QString &dir)
{
    CServerShared::get().applicationDir = dir;
}

void CEngineServerModelLocal::setSalt(const QString &salt)
{
    CServerShared::get().salt = salt;
}

void CEngineServerModelLocal::setPasswordHashCost(unsigned long long opsLimit, size_t memLimit)
{
    CServerShared::get().pwOpsLimit = opsLimit;
    CServerShared::get().pwMemLimit = memLimit;
}

void CEngineServerModelLocal::resetShared()
{
    CServerShared::get().reset();
}

bool CEngineServerModelLocal::hasDatabase()
{
    return CServerShared::get().hasDatabase();
}

QSqlDatabase CEngineServerModelLocal::db()
{
    return CServerShared::get().database();
}

const QString &CEngineServerModelLocal::pathLocalStorage()
{
    return CServerShared::get().pathLocalStorage;
}

// ---- time ----

CEngineServerModelLocal::RequestScope::RequestScope(const CEngineServerModelLocal *)
{
    if (requestDepth++ == 0)
        requestNow = CServerShared::get().currentTime();
}

CEngineServerModelLocal::RequestScope::~RequestScope()
{
    --requestDepth;
}

QDateTime CEngineServerModelLocal::now() const
{
    return requestDepth > 0 ? requestNow : CServerShared::get().currentTime();
}

QString CEngineServerModelLocal::sqlTime(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime CEngineServerModelLocal::fromSqlTime(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

int CEngineServerModelLocal::getCostGame(int)
{
    return COST_GAME;
}

// ---- the reply and the session check ----

void CEngineServerModelLocal::response(int msgID, const QJsonValue &result, int frameID,
                                       const QString &errorMessage, int errorID)
{
    postReply(msgID, CReplyText::make(result, errorMessage, errorID), frameID);
}

int CEngineServerModelLocal::getUserID(const QString &hid)
{
    if (hid.isEmpty() || !hasDatabase())
        return 0;
    CServerQuery q(db(), QStringLiteral("SELECT id FROM users WHERE hid = :hid "
                                        "AND id NOT IN (SELECT uid FROM npc) ORDER BY id LIMIT 1"));
    q.bind(":hid", hid);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

int CEngineServerModelLocal::requireSession(const QVariantMap &data, const QString &text404)
{
    const int uid = getUserID(textField(data, QStringLiteral("hid")));
    if (!uid)
        response(CClientMessage::MSG_AUTH_RESPONSE, QJsonValue::Null, frameIDOf(data), text404,
                 CEngineError::ERROR_USER_NOT_AUTHORIZATED);
    return uid;
}

// ---- request fields ----

std::optional<int> CEngineServerModelLocal::intField(const QVariantMap &data, const QString &key)
{
    const auto it = data.constFind(key);
    if (it == data.constEnd())
        return std::nullopt;
    const QVariant &v = it.value();
    constexpr qint64 lo = std::numeric_limits<int>::min();
    constexpr qint64 hi = std::numeric_limits<int>::max();
    switch (v.metaType().id()) {
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const qint64 n = v.toLongLong();
        if (n < lo || n > hi)
            return std::nullopt;
        return int(n);
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        if (n > quint64(hi))
            return std::nullopt;
        return int(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Only an integral value in range: 1.5, NaN and 1e10 are not an integer field.
        if (!(d >= double(lo) && d <= double(hi)) || d != double(qint64(d)))
            return std::nullopt;
        return int(d);
    }
    default:
        return std::nullopt;
    }
}

QString CEngineServerModelLocal::textField(const QVariantMap &data, const QString &key)
{
    const auto it = data.constFind(key);
    if (it == data.constEnd() || it.value().metaType().id() != QMetaType::QString)
        return QString();
    return it.value().toString();
}

bool CEngineServerModelLocal::boolField(const QVariantMap &data, const QString &key, bool fallback)
{
    const auto it = data.constFind(key);
    if (it == data.constEnd() || it.value().metaType().id() != QMetaType::Bool)
        return fallback;
    return it.value().toBool();
}

