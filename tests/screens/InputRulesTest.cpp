// What the account and network screens read out of typed text: the login rule, the caps,
// the password mask, port digits and the remote server's host and port.
#include "CInputRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// For a row with matches false, login is only a filler: the test compares it only when the rule
// returned a value.
struct LoginCase
{
    const char16_t *typed;
    bool matches;
    const char16_t *login;
};

// An empty text and a text of blanks both match and give an empty login, so a match does not mean
// that something was typed. Blanks at the ends are dropped, while one between words, as in "ivan
// petrov", rejects the whole text instead of being removed.
TEST(InputRules, LoginKeepsOnlyLatinLettersDigitsUnderscoreAndHyphenInsideBlanks)
{
    const LoginCase cases[] = {
        { u"ivan", true, u"ivan" },
        { u"  Ivan_Petrov-2 \t", true, u"Ivan_Petrov-2" },
        { u"MiXeD", true, u"MiXeD" },
        { u"", true, u"" },
        { u"   ", true, u"" },
        { u"ivan petrov", false, u"" },
        { u"иван", false, u"" },
        { u"ivan.petrov", false, u"" },
        { u"ivan@mail", false, u"" },
        { u"aa:bb:cc", false, u"" },
        { u"a1b2-c3d4", true, u"a1b2-c3d4" },
    };
    for (const LoginCase &c : cases) {
        const auto login = CInputRules::login(QString::fromUtf16(c.typed));
        EXPECT_EQ(login.has_value(), c.matches) << QString::fromUtf16(c.typed).toStdString();
        // A rejected text has no value to read, so the comparison must stay behind this check.
        if (login) {
            EXPECT_EQ(*login, QString::fromUtf16(c.login));
        }
    }
}

TEST(InputRules, TrimmedRemovesBlanksAtBothEndsOnly)
{
    EXPECT_EQ(CInputRules::trimmed(QStringLiteral("  Ivan  Petrov \n")), QStringLiteral("Ivan  Petrov"));
    EXPECT_EQ(CInputRules::trimmed(QStringLiteral(" \t ")), QString());
    // A line break inside the text is kept; only the blank after "b" goes.
    EXPECT_EQ(CInputRules::trimmed(QStringLiteral("a\nb ")), QStringLiteral("a\nb"));
}

// The cap counts UTF-16 units. "abc" with the smile is 5 units, and a cut at 4 would leave half of
// the pair, so the whole smile goes and 3 units remain. "ab" with the smile is exactly 4 and stays
// whole.
TEST(InputRules, CapCutsBetweenCharactersNeverInsideASurrogatePair)
{
    // U+1F600 lies above U+FFFF, so QString holds it as two QChars.
    const QString smile = QString::fromUtf16(u"\U0001F600");
    struct Case
    {
        QString text;
        int cap;
        QString expected;
    } cases[] = {
        { QStringLiteral("abcdef"), 4, QStringLiteral("abcd") },
        { QStringLiteral("abc"), 4, QStringLiteral("abc") },
        { QStringLiteral("abc") + smile, 4, QStringLiteral("abc") },
        { QStringLiteral("ab") + smile, 4, QStringLiteral("ab") + smile },
        { QString(200, QLatin1Char('x')), CInputRules::LOGIN_MAX, QString(128, QLatin1Char('x')) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CInputRules::capped(c.text, c.cap), c.expected) << c.text.toStdString();
}

TEST(InputRules, MaskHasOneAsteriskPerCharacter)
{
    EXPECT_EQ(CInputRules::masked(QStringLiteral("p a$s")), QStringLiteral("*****"));
    EXPECT_EQ(CInputRules::masked(QString()), QString());
}

// The second argument is the port given back for empty digits. A number too large for qint64 stops
// at its maximum, and 65536 comes back as it is, so the range is left for the caller to check.
TEST(InputRules, PortDigitsNeverWrapIntoRange)
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    const struct
    {
        const char *digits;
        qint64 port;
    } cases[] = {
        { "", 9545 },
        { "80", 80 },
        { "0065535", 65535 },
        { "65536", 65536 },
        { "4294967376", 4294967376LL }, // 2^32 + 80 would wrap to 80 in 32 bits
        { "9223372036854775807", top },
        { "9223372036854775808", top },
        { "123456789012345678901234567890", top },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CInputRules::port(QString::fromLatin1(c.digits), 9545), c.port) << c.digits;
}

// Blanks and a scheme are dropped before the host is read. A colon with no digits after it rejects
// the whole text, not just the port, while a port that is too long still parses and stops at the
// qint64 maximum.
TEST(InputRules, RemoteServerGivesHostAndOptionalPort)
{
    const struct
    {
        const char *text;
        bool parses;
        const char *host;
        qint64 port; // -1: none
    } cases[] = {
        { "192.168.1.5", true, "192.168.1.5", -1 },
        { "game-host:7000", true, "game-host", 7000 },
        { "  tcp://game-host:7000  ", true, "game-host", 7000 },
        { "http://host.lan", true, "host.lan", -1 },
        { "game-host:", false, "", -1 },
        { "game-host:abc", false, "", -1 },
        { "", false, "", -1 },
        { "a/b", false, "", -1 },
        { "host:99999999999999999999999", true, "host", std::numeric_limits<qint64>::max() },
    };
    for (const auto &c : cases) {
        const auto remote = CInputRules::remote(QString::fromLatin1(c.text));
        // A mismatch here ends the test, so the rows after it are not tried.
        ASSERT_EQ(remote.has_value(), c.parses) << c.text;
        if (!remote)
            continue;
        EXPECT_EQ(remote->host, QString::fromLatin1(c.host)) << c.text;
        EXPECT_EQ(remote->port.value_or(-1), c.port) << c.text;
    }
}

} // namespace
