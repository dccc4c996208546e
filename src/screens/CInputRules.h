#pragma once

#include <QString>
#include <optional>

// What the account and network screens read out of their fields: the login rule, the
// length caps that mirror the server's own limits, the masked copy of a password, and the
// ports and remote address typed on the network screen.
class CInputRules
{
public:
    CInputRules() = delete;

    // Caps in UTF-16 units. The server refuses anything longer, so a field never holds
    // more than it would accept.
    static constexpr int LOGIN_MAX = 128;
    static constexpr int PASSWORD_MAX = 128;
    static constexpr int FULL_NAME_MAX = 64;

    // The login inside optional blanks: Latin letters, digits, "_" and "-" only. Nothing
    // when the text has any other character, a blank inside it included.
    static std::optional<QString> login(const QString &text);

    // The text without blanks at either end.
    static QString trimmed(const QString &text);

    // The text cut to at most cap UTF-16 units, never inside a surrogate pair.
    static QString capped(const QString &text, int cap);

    // One asterisk per character: what a password's mirror box may show.
    static QString masked(const QString &text);

    // A port field's digits as a number. An over-long digit string is never wrapped into
    // range: it reads as the largest 64-bit value, which every port check refuses.
    static qint64 port(const QString &digits, qint64 whenEmpty);

    // A remote server typed as [scheme://]host[:port], blanks allowed around it.
    struct Remote
    {
        QString host;
        std::optional<qint64> port;
    };
    static std::optional<Remote> remote(const QString &text);
};
