#pragma once

#include <QString>

#include <cstddef>

// Passwords and session tokens of the local game server.
// New passwords are stored as Argon2id strings (libsodium crypto_pwhash_str). Databases
// made before that hold a 32-hex MD5 digest of the password followed by the server's
// salt; such a digest is still verified, and the caller replaces it at that sign-in.
// Tokens are 32 bytes of the system's secure random source as 64 lower-case hex.
class CServerPassword
{
public:
    CServerPassword() = delete;

    // The Argon2id string of the password ("" when hashing fails, e.g. out of memory).
    static QString hash(const QString &password, unsigned long long opsLimit, size_t memLimit);
    // True when the password matches the stored text. legacy (optional) tells whether
    // the stored text was an MD5 digest, which the caller should now replace.
    static bool verify(
        const QString &password, const QString &stored, const QString &salt, bool *legacy = nullptr);
    static bool isLegacyDigest(const QString &stored);
    static QString legacyDigest(const QString &password, const QString &salt);
    static QString newToken();
};
