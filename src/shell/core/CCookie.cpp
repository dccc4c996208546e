/*
 * Holds the user's settings in memory and mirrors them in one JSON file. The first instance() call
 * reads the file; later changes stay in memory until flush() writes them out. The typed reads go
 * through value(), which copies the entry under the store's lock, so they check its type without
 * holding it. A separate lock guards the directory override, because loading has to ask for the
 * directory.
 */
#include "CCookie.h"

#include "CGameNetworkDef.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcCookie, "kestrum.shell.cookie", QtWarningMsg)

namespace {

QMutex g_dirMutex;
QString g_dir; // empty: the application storage directory
CCookie *g_instance = nullptr;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

CCookie::CCookie()
{
    load();
}

CCookie *CCookie::instance()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!g_instance)
        g_instance = new CCookie;
    return g_instance;
}

QString CCookie::directory()
{
    QMutexLocker lock(&g_dirMutex);
    if (!g_dir.isEmpty())
        return g_dir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void CCookie::setDirectory(const QString &dir)
{
    {
        // This lock must be gone before instance() is called: a first call builds the store, whose
        // load() takes the same lock through directory(), and a QMutex locked twice by one thread
        // deadlocks.
        QMutexLocker lock(&g_dirMutex);
        g_dir = dir;
    }
    CCookie *store = instance();
    QMutexLocker lock(&store->_mutex);
    // load() takes no store lock itself, so the caller holds it here; the constructor needs none.
    store->load();
}

QString CCookie::filePath() const
{
    return QDir(_dir).filePath(cookieName);
}

void CCookie::load()
{
    _dir = directory();
    // Cleared before the file is opened, so a missing or broken file leaves an empty store and the
    // reads fall back to their defaults.
    _data.clear();
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        qCWarning(lcCookie) << "settings file is not a JSON object; starting with defaults";
        return;
    }
    _data = doc.object().toVariantMap();
}

QVariantMap CCookie::data() const
{
    QMutexLocker lock(&_mutex);
    return _data;
}

QVariant CCookie::value(const QString &key) const
{
    QMutexLocker lock(&_mutex);
    return _data.value(key);
}

void CCookie::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&_mutex);
    if (value.isNull())
        _data.remove(key);
    else
        _data.insert(key, value);
}

bool CCookie::contains(const QString &key) const
{
    // A missing key reads as an invalid QVariant, which is also null, so both kinds of absence end
    // here.
    return !value(key).isNull();
}

bool CCookie::boolValue(const QString &key, bool absent) const
{
    const QVariant v = value(key);
    if (v.isNull())
        return absent;
    // Nothing is converted: a stored 1 or "true" reads as false, even when the default is true.
    return v.typeId() == QMetaType::Bool ? v.toBool() : false;
}

int CCookie::intValue(const QString &key, int absent) const
{
    const QVariant v = value(key);
    if (v.isNull())
        return absent;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Only whole numbers that fit an int pass: 8080.0 gives 8080, while 80.5 and 3000000000
        // give 0. The range is tested before the cast, since casting a double that does not fit is
        // undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX)
            return static_cast<int>(d);
        return 0;
    }
    default:
        return 0;
    }
}

QString CCookie::stringValue(const QString &key, const QString &absent) const
{
    const QVariant v = value(key);
    if (v.isNull())
        return absent;
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString CCookie::localAddress() const
{
    return stringValue(KEY_LOCAL_ADDRESS, CGameNetworkDef::DEFAULT_LOCAL_ADDRESS);
}

int CCookie::localPort() const
{
    return intValue(KEY_LOCAL_PORT, CGameNetworkDef::DEFAULT_LOCAL_PORT);
}

int CCookie::remotePort() const
{
    return intValue(KEY_REMOTE_PORT, CGameNetworkDef::DEFAULT_LOCAL_PORT);
}

bool CCookie::flush()
{
    // Held until the file is replaced, so the values cannot change during the write and two
    // flushes cannot overlap.
    QMutexLocker lock(&_mutex);
    if (!QDir().mkpath(_dir)) {
        qCWarning(lcCookie) << "cannot create the settings directory";
        return false;
    }
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(_data)).toJson(QJsonDocument::Compact);
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCookie) << "cannot open the settings file for writing";
        return false;
    }
    // The temporary file gets the final permissions before it replaces the old file, so
    // the token is never readable by others, not even for a moment.
    file.setPermissions(kOwnerOnly);
    // The old file is replaced only by commit(). After a short write commit() is not reached, and
    // QSaveFile drops its temporary file and leaves the old one in place.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcCookie) << "cannot write the settings file";
        return false;
    }
    QFile::setPermissions(filePath(), kOwnerOnly);
    return true;
}
