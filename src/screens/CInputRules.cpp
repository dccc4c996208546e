/*
 * Turns typed text into values the screens can use, keeping no state between calls. Text that does
 * not fit comes back as an empty optional from login and remote, and as the largest 64-bit number
 * from port. remote uses port to read its digits, so both treat a too long number alike.
 */
#include "CInputRules.h"

#include "CStringUtils.h"

#include <QRegularExpression>
#include <limits>

std::optional<QString> CInputRules::login(const QString &text)
{
    // Group 2 is the login without its blanks. It may be empty, so an empty or all-blank text
    // matches and gives an empty login, not nullopt.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\s*)([A-Za-z0-9_-]*)(\\s*)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(2);
}

QString CInputRules::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // In an all-blank text begin runs up to end, the second loop has nothing to do and the result
    // is empty.
    while (begin < end && CStringUtils::isBlank(text[begin]))
        ++begin;
    while (end > begin && CStringUtils::isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString CInputRules::capped(const QString &text, int cap)
{
    if (cap < 0)
        cap = 0;
    if (text.size() <= cap)
        return text;
    // With a cap of 3, "ab" followed by an emoji has 4 units; the third is the emoji's first half,
    // so the cut moves back to 2 and "ab" remains.
    qsizetype cut = cap;
    // A high surrogate left at the end would be half a character.
    if (cut > 0 && text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut);
}

QString CInputRules::masked(const QString &text)
{
    return QString(text.size(), QLatin1Char('*'));
}

qint64 CInputRules::port(const QString &digits, qint64 whenEmpty)
{
    if (digits.isEmpty())
        return whenEmpty;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::numeric_limits<qint64>::max();
        const int digit = c.unicode() - '0';
        // Tested before the multiplication, because signed overflow is undefined: value * 10 +
        // digit fits exactly when value is at most (max - digit) / 10.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return value;
}

std::optional<CInputRules::Remote> CInputRules::remote(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(?:\\w+://)?([^:/]+)(?::(\\d+))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Remote remote{ match.captured(1), std::nullopt };
    // Group 2 has at least one digit here, so the 0 for an empty port is not used.
    if (match.capturedLength(2) > 0)
        remote.port = port(match.captured(2), 0);
    return remote;
}
