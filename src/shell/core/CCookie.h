#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The settings store "cookies": the user's choices between runs, kept as a small JSON
// file in the application storage directory. Writes replace the file atomically and
// leave it readable by the owner only, since it holds the session token.
//
// One store serves the whole process (both threads of two-worker mode), so a write from
// one thread can never be lost to a stale copy flushed by the other.
class CCookie
{
public:
    static inline const QString cookieName = QStringLiteral("cookies");

    // Keys and their defaults (a key counts as absent when missing or null).
    static inline const QString KEY_MUTE = QStringLiteral("mute");
    static inline const QString KEY_MUSIC = QStringLiteral("music");
    static inline const QString KEY_HID = QStringLiteral("hid");
    static inline const QString KEY_SHIRT = QStringLiteral("shirt");
    static inline const QString KEY_NETWORK_ID = QStringLiteral("networkID");
    static inline const QString KEY_LOCAL_ADDRESS = QStringLiteral("localAddress");
    static inline const QString KEY_LOCAL_PORT = QStringLiteral("localPort");
    static inline const QString KEY_REMOTE_ADDRESS = QStringLiteral("remoteAddress");
    static inline const QString KEY_REMOTE_PORT = QStringLiteral("remotePort");
    static inline const QString KEY_REMOTE_WEB_SERVER = QStringLiteral("remoteWebServer");
    static inline const QString DEFAULT_REMOTE_WEB_SERVER
        = QStringLiteral("https://kestrum.example.com/kestrum/");

    // The single store, opened on first use.
    static CCookie *instance();
    static CCookie &cookie() { return *instance(); }

    // Where the store lives; defaults to the application storage directory. Changing it
    // drops unflushed values and reads the store found there.
    static QString directory();
    static void setDirectory(const QString &dir);
    QString filePath() const;

    // The record of named values.
    QVariantMap data() const;
    QVariant value(const QString &key) const;
    // A null value makes the key absent.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key) { setValue(key, QVariant()); }
    bool contains(const QString &key) const;

    // Typed reads: absent -> the default; present with another type -> false / 0 / "".
    bool boolValue(const QString &key, bool absent = false) const;
    int intValue(const QString &key, int absent = 0) const;
    QString stringValue(const QString &key, const QString &absent = QString()) const;

    bool mute() const { return boolValue(KEY_MUTE, false); }
    bool music() const { return boolValue(KEY_MUSIC, false); }
    QString hid() const { return stringValue(KEY_HID); }
    int shirt() const { return intValue(KEY_SHIRT, 0); }
    int networkID() const { return intValue(KEY_NETWORK_ID, 0); }
    QString localAddress() const;
    int localPort() const;
    QString remoteAddress() const { return stringValue(KEY_REMOTE_ADDRESS); }
    int remotePort() const;
    QString remoteWebServer() const { return stringValue(KEY_REMOTE_WEB_SERVER, DEFAULT_REMOTE_WEB_SERVER); }

    // Writes the store to disk now; false when the file could not be written.
    bool flush();

private:
    CCookie();
    void load();

    mutable QMutex _mutex;
    QVariantMap _data;
    QString _dir;
};
