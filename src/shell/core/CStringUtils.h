#pragma once

#include <QString>

// Text helpers: trimming, Base64 over UTF-8, and localised texts.
//
// A localised text is made of parts joined by "||", each a language code, "|" and the
// text in that language ("ru|Иван||en|Ivan"). A text without "|" stands for every language.
class CStringUtils
{
public:
    CStringUtils() = delete;

    // Blanks: space, tab, line feed, carriage return, vertical tab, form feed.
    static bool isBlank(QChar c);

    // Removes every leading blank; trailing blanks go only from a line feed on. A text of
    // several lines comes back unchanged. Roster fields, host names and chat lines rely
    // on this exact behaviour, so it is not a general-purpose trim.
    static QString trim(const QString &text);
    // Leading blanks go when no line feed follows them; otherwise the text is unchanged.
    static QString ltrim(const QString &text);
    // The text up to its first line feed when only blanks follow it; otherwise unchanged.
    static QString rtrim(const QString &text);

    static QString base64_encode(const QString &text);
    static QString base64_decode(const QString &text);

    // The part of a localised text for the language (exact, case-sensitive match); the
    // first part when none matches. An empty separator means the default.
    static QString toLocalText(const QString &text, const QString &language,
        const QString &partSeparator = QStringLiteral("||"),
        const QString &languageSeparator = QStringLiteral("|"));
};
