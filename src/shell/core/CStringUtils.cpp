/*
 * Trims text, converts it to and from Base64, and picks one language's piece out of a
 * multi-language text. The trims turn on the first line feed: blanks at the end go only together
 * with a line feed before them, and text that goes on after it comes back unchanged. toLocalText
 * trims its input this way before splitting it.
 */
#include "CStringUtils.h"

#include <QByteArray>
#include <QStringList>

bool CStringUtils::isBlank(QChar c)
{
    // Only these six ASCII characters count; a no-break space, which QChar::isSpace accepts, does
    // not.
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

namespace {

qsizetype leadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && CStringUtils::isBlank(text.at(i)))
        ++i;
    return i;
}

bool allBlank(QStringView text)
{
    for (QChar c : text)
        if (!CStringUtils::isBlank(c))
            return false;
    return true;
}

} // namespace

QString CStringUtils::trim(const QString &text)
{
    const QString rest = text.mid(leadingBlanks(text));
    const qsizetype lf = rest.indexOf(QLatin1Char('\n'));
    // Without a line feed the trailing blanks stay: "  a  " gives "a  ".
    if (lf < 0)
        return rest;
    if (allBlank(QStringView(rest).mid(lf)))
        return rest.left(lf);
    return text;
}

QString CStringUtils::ltrim(const QString &text)
{
    const QString rest = text.mid(leadingBlanks(text));
    return rest.contains(QLatin1Char('\n')) ? text : rest;
}

QString CStringUtils::rtrim(const QString &text)
{
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (lf >= 0 && allBlank(QStringView(text).mid(lf)))
        return text.left(lf);
    return text;
}

QString CStringUtils::base64_encode(const QString &text)
{
    // Going through UTF-8 keeps characters beyond Latin-1, and Base64 itself is plain ASCII.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString CStringUtils::base64_decode(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toLatin1()));
}

QString CStringUtils::toLocalText(const QString &text, const QString &language, const QString &partSeparator,
    const QString &languageSeparator)
{
    const QString partSep = partSeparator.isEmpty() ? QStringLiteral("||") : partSeparator;
    const QString langSep = languageSeparator.isEmpty() ? QStringLiteral("|") : languageSeparator;

    const QString trimmed = trim(text);
    if (trimmed.isEmpty())
        return trimmed;

    // With the default separators "en|Yes||fr|Oui" splits into "en|Yes" and "fr|Oui", and "fr"
    // gives "Oui". The parts must be split first, because "||" contains "|".
    const QStringList parts = trimmed.split(partSep);
    for (const QString &part : parts) {
        const QStringList pieces = part.split(langSep);
        if (pieces.size() >= 2 && pieces.at(0) == language)
            return pieces.at(1);
    }
    // An unlisted language gets the first part's text, "Yes" in that example; text without
    // separators comes back whole.
    const QStringList first = parts.first().split(langSep);
    return first.size() >= 2 ? first.at(1) : parts.first();
}
