/*
 * Supplies the groundwork the server's operations stand on: process-wide settings, one fixed time
 * per request, the session check and typed reading of request fields. Settings, the database
 * connection and the token hints live in CServerShared, so a change made through one instance
 * holds for the others too. An operation for a signed-in user opens a RequestScope, turns the
 * token into a user id through requireSession or actingUser, reads its fields and ends in
 * response. Those two checks answer the client themselves when they return 0, so the caller must
 * then return without a second reply.
 */
#include "CEngineServerModelLocal.h"

#include "CClientMessage.h"
#include "CReplyText.h"
#include "CServerShared.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QTimer>

#include <cstdio>
#include <limits>

namespace {
// The request's "now": read from the clock by the outermost RequestScope of the thread.
thread_local int requestDepth = 0;
// Kept per thread beside the depth; its value counts only while requestDepth is above zero, and
// now() ignores it otherwise.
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
    if (salt.isEmpty())
        CServerShared::get().saltOverride.reset();
    else
        CServerShared::get().saltOverride = salt;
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
    // QSqlDatabase is a handle: the copy returned here still refers to the one shared connection.
    return CServerShared::get().database();
}

const QString &CEngineServerModelLocal::pathLocalStorage()
{
    return CServerShared::get().pathLocalStorage;
}

// ---- time ----

CEngineServerModelLocal::RequestScope::RequestScope(const CEngineServerModelLocal *)
{
    // A nested scope only raises the depth. When doRemunerate ends by calling doCheckAuth, the
    // second Request takes the depth from 1 to 2 and both work with the same time.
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

// Both directions are written out by hand: every request formats "now" and most read a
// few stored times, and QDateTime's format parser costs more than the statement itself.
QString CEngineServerModelLocal::sqlTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // Stored times are also compared as text, which works only if they share one zone and one
    // width.
    const QDateTime utc = time.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
        t.minute(), t.second());
    return QString::fromLatin1(text);
}

QDateTime CEngineServerModelLocal::fromSqlTime(const QString &text)
{
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return QDateTime();
    // Reads fixed-width digits; a wrong character clears ok and nothing sets it again, so one flag
    // can serve all six calls.
    const auto number = [&text](int from, int length, bool *ok) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                *ok = false;
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    };
    bool ok = true;
    const QDate date(number(0, 4, &ok), number(5, 2, &ok), number(8, 2, &ok));
    const QTime time(number(11, 2, &ok), number(14, 2, &ok), number(17, 2, &ok));
    // Separators and digits may fit and the value still be no date: 30 February gets this far and
    // stops at isValid.
    if (!ok || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

int CEngineServerModelLocal::getCostGame(int)
{
    // The player count has no effect: for two players or four, the fee is 20.
    return COST_GAME;
}

// ---- the reply and the session check ----

void CEngineServerModelLocal::response(
    int msgID, const QJsonValue &result, int frameID, const QString &errorMessage, int errorID)
{
    // A failure leaves nothing behind and nothing open: the reply may be handled, and the
    // next request served, before the failing operation's guard goes out of scope.
    if (errorID != CEngineError::ERROR_NONE)
        CServerTransaction::rollbackOpen(CServerShared::CONNECTION_NAME);
    postReply(msgID, CReplyText::make(result, errorMessage, errorID), frameID);
}

int CEngineServerModelLocal::getUserID(const QString &hid)
{
    if (hid.isEmpty() || !hasDatabase())
        return 0;
    // Window 0 accepts a session of any age, and the null error makes a failed query look like an
    // unknown token.
    return findUserByToken(hid, 0, nullptr);
}

int CEngineServerModelLocal::findUserByToken(const QString &hid, int windowSeconds, QString *error)
{
    // Both confirm texts repeat the hid test, so a hint left from a token since replaced or
    // cleared finds no row and the scan decides.
    static const QString confirm = QStringLiteral(
        "SELECT id FROM users WHERE id = :uid AND hid = :hid AND id NOT IN (SELECT uid FROM npc)");
    // With a window of 3600, a visit 3599 seconds ago still passes and one 3600 seconds ago does
    // not.
    static const QString confirmInWindow
        = confirm + QStringLiteral(" AND strftime('%s', :now) - strftime('%s', last_visited) < :window");
    static const QString scan = QStringLiteral(
        "SELECT id FROM users WHERE hid = :hid AND id NOT IN (SELECT uid FROM npc) ORDER BY id LIMIT 1");
    static const QString scanInWindow
        = QStringLiteral("SELECT id FROM users WHERE hid = :hid AND strftime('%s', :now) - strftime('%s', "
                         "last_visited) < :window "
                         "AND id NOT IN (SELECT uid FROM npc) ORDER BY id LIMIT 1");

    // The token column has no index: a poll confirms its remembered user by primary key
    // instead of reading every account.
    QHash<QString, int> &hints = CServerShared::get().tokenHints;
    // The texts without a window have neither placeholder, so these values are bound only when a
    // windowed text was chosen.
    const auto bindWindow = [&](CServerQuery &q) {
        if (windowSeconds > 0)
            q.bind(":now", nowText()).bind(":window", windowSeconds);
    };
    const auto hint = hints.constFind(hid);
    if (hint != hints.constEnd()) {
        CServerQuery q(db(), windowSeconds > 0 ? confirmInWindow : confirm);
        q.bind(":uid", hint.value()).bind(":hid", hid);
        bindWindow(q);
        // A failed or empty confirmation is not an answer yet; the full scan below still runs and
        // reports its own error.
        if (q.exec() && q.next())
            return q.value(0).toInt();
    }
    CServerQuery q(db(), windowSeconds > 0 ? scanInWindow : scan);
    q.bind(":hid", hid);
    bindWindow(q);
    if (!q.exec()) {
        if (error)
            *error = q.errorText();
        return 0;
    }
    if (!q.next())
        return 0;
    const int uid = q.value(0).toInt();
    // Hints only save time, so dropping them all at the limit costs a token one more scan and
    // changes no result.
    if (hints.size() >= CServerShared::TOKEN_HINTS_MAX)
        hints.clear();
    hints.insert(hid, uid);
    return uid;
}

int CEngineServerModelLocal::requireSession(const QVariantMap &data, const QString &text404)
{
    const int uid = getUserID(textField(data, QStringLiteral("hid")));
    if (!uid)
        response(CClientMessage::MSG_AUTH_RESPONSE, QJsonValue::Null, frameIDOf(data), text404,
            CEngineError::ERROR_USER_NOT_AUTHORIZATED);
    return uid;
}

int CEngineServerModelLocal::actingUser(const Request &request, const QVariantMap &data,
    const QString &text404, const QString &field, const QString &key, int errorID)
{
    const int uid = requireSession(data, text404);
    if (!uid)
        return 0;
    // An absent or non-integer field gives an empty optional, which differs from any uid and so
    // fails here as well.
    if (!hasDatabase() || intField(data, field) != uid) {
        request.fail(key, errorID);
        return 0;
    }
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
        // An unsigned value has no lower bound to test; 3000000000 exceeds 2147483647 and counts
        // as absent.
        if (n > quint64(hi))
            return std::nullopt;
        return int(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // The range test comes first because converting NaN or a huge double to qint64 is
        // undefined; 7.0 passes both tests and gives 7.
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

std::optional<QString> CEngineServerModelLocal::optionalText(const QVariantMap &data, const QString &key)
{
    const auto it = data.constFind(key);
    // No conversion takes place: the number 5 is not read as "5".
    if (it == data.constEnd() || it.value().metaType().id() != QMetaType::QString)
        return std::nullopt;
    return it.value().toString();
}

bool CEngineServerModelLocal::boolField(const QVariantMap &data, const QString &key, bool fallback)
{
    const auto it = data.constFind(key);
    // Numbers and texts such as 1 or "true" give the fallback.
    if (it == data.constEnd() || it.value().metaType().id() != QMetaType::Bool)
        return fallback;
    return it.value().toBool();
}
