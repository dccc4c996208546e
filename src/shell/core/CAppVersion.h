#pragma once

#include <QString>

// The application's version, which the game server stores with its database and the web
// proxy sends as its client id.
struct CAppVersion
{
    static constexpr int MAJOR = 4;
    static constexpr int MINOR = 2;
    static constexpr int RELEASE = 5;
    static constexpr int BUILD = 1010;

    // "4.2.5.1010"
    static QString fullVersion()
    {
        return QStringLiteral("%1.%2.%3.%4").arg(MAJOR).arg(MINOR).arg(RELEASE).arg(BUILD);
    }
};
