/*
 * Hashes and checks passwords and makes session tokens, with libsodium behind all but the MD5
 * digest. verify chooses the scheme from the form of the stored text: 32 hex digits mean MD5, a
 * leading $argon2 goes to libsodium, and anything else fails.
 */
#include "CServerPassword.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <sodium.h>

namespace {
bool sodiumReady()
{
    // sodium_init gives 0 on the first call, 1 when already done and -1 on failure. The result is
    // kept, so a failure lasts for the whole process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString CServerPassword::hash(const QString &password, unsigned long long opsLimit, size_t memLimit)
{
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    // The string written here carries its own salt and limits, so verify needs only the string and
    // the password.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), opsLimit, memLimit) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool CServerPassword::isLegacyDigest(const QString &stored)
{
    if (stored.size() != 32)
        return false;
    for (const QChar c : stored) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

QString CServerPassword::legacyDigest(const QString &password, const QString &salt)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((password + salt).toUtf8(), QCryptographicHash::Md5).toHex());
}

bool CServerPassword::verify(
    const QString &password, const QString &stored, const QString &salt, bool *legacy)
{
    if (legacy)
        *legacy = false;
    if (!sodiumReady() || stored.isEmpty())
        return false;
    if (isLegacyDigest(stored)) {
        // Lower-casing matches toHex, and isLegacyDigest has assured the 32 bytes that the
        // constant-time comparison reads.
        const QByteArray expected = stored.toLower().toLatin1();
        const QByteArray given = legacyDigest(password, salt).toLatin1();
        const bool ok = sodium_memcmp(expected.constData(), given.constData(), 32) == 0;
        // Set only on a match, so a wrong password never leads the caller to replace the digest.
        if (legacy)
            *legacy = ok;
        return ok;
    }
    if (!stored.startsWith(QLatin1String("$argon2")))
        return false;
    const QByteArray str = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(str.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

QString CServerPassword::newToken()
{
    if (!sodiumReady())
        return QString();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
}
