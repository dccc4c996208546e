#pragma once

#include <QString>

// The string table: one text per key ("L_..."), in the language of the system only.
// Game servers put keys into the errorMessage of their replies and the client shows them
// through getString, which hands any unknown text back unchanged, so a key, a database
// error text and a web server's own text are all shown correctly.
//
// Each thread has its own table and language (the worker fills its own).
class LANG
{
public:
    LANG() = delete;

    // The text stored under the key, or the key itself when there is none.
    static QString getString(const QString &key);
    // Replaces the text of an existing key or appends a new pair.
    static void setString(const QString &key, const QString &text);
    static bool contains(const QString &key);
    static int count();
    // Empties this thread's table (a fresh start, as before the main object existed).
    static void clear();

    // The system's language code ("ru", "en", ...), taken when first asked for. Only "ru"
    // selects Russian; any other value means English.
    static QString langID();
    static void setLangID(const QString &langID);
    static bool isRussian() { return langID() == QLatin1String("ru"); }
    // The language the interface is shown in, "ru" or "en". Texts that exist in several
    // languages (the computer opponents' names and descriptions) are resolved by it, so
    // that a system language other than Russian shows them in English like everything else
    // rather than in the first language the text lists.
    static QString textLanguage() { return isRussian() ? QStringLiteral("ru") : QStringLiteral("en"); }

    // The four start-up splash texts, stored when the main object is constructed.
    static void storeSplashTexts();
    // Every other built-in text of the language chosen by langID (the start-up fill).
    static void storeBuiltInTexts();
};
