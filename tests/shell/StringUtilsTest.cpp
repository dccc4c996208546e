/*
 * Pins the exact results of the text, plural, random and date helpers, mostly by running a table
 * of inputs and expected outputs through one loop. Some helpers depend on process-wide state. The
 * random tests therefore reseed before they compare two sequences, and the date tests set the TZ
 * variable through a scoped object that restores it. The test over several zones also changes the
 * default locale and sets it to C at the end of each pass.
 */
#include "CDateUtils.h"
#include "CStringUtils.h"
#include "CUtils.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

TEST(StringUtils, TrimRemovesLeadingBlanksAndTrailingOnlyFromALineFeed)
{
    struct Case
    {
        QString in, out;
    };
    // The trailing cut begins at a line feed, and what stands before it stays: "ab \n \t" keeps
    // its space and gives "ab ", and "host.local\r\n" keeps the carriage return. Without a line
    // feed, as in "  ab  ", the trailing blanks stay.
    const Case cases[] = {
        { "", "" },
        { "  ab  ", "ab  " },
        { "\nab \n", "ab " },
        { " \t\r\n\v\f ", "" },
        { "ab", "ab" },
        { "ab \n \t", "ab " },
        { " a\nb", " a\nb" }, // two lines: unchanged, leading blank included
        { "a\nb\n", "a\nb\n" },
        { "\n\nhost.local\r\n", "host.local\r" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CStringUtils::trim(c.in), c.out) << c.in.toStdString();
}

TEST(StringUtils, LtrimAndRtrim)
{
    struct Case
    {
        QString in, left, right;
    };
    // A line feed with text before it stops ltrim, so " ab\n " keeps its leading blank, while in
    // "\n ab" the line feed belongs to the leading blanks and goes. rtrim cuts from the line feed
    // on if nothing but blanks follows.
    const Case cases[] = {
        { "  ab  ", "ab  ", "  ab  " },
        { " ab\n ", " ab\n ", " ab" },
        { "\n ab", "ab", "\n ab" },
        { " a\nb", " a\nb", " a\nb" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CStringUtils::ltrim(c.in), c.left) << c.in.toStdString();
        EXPECT_EQ(CStringUtils::rtrim(c.in), c.right) << c.in.toStdString();
    }
}

TEST(StringUtils, ToLocalTextPicksTheLanguagePart)
{
    // Parts are separated by a double bar, and within a part a single bar separates the language
    // from the text.
    const QString both = QStringLiteral("ru|Иван||en|Ivan");
    struct Case
    {
        QString text, language, out;
    };
    // A language that is not found falls back to the first part. If that part has no language
    // mark, as in "justname||en|Ivan", the whole part is the text.
    const Case cases[] = {
        { both, "en", "Ivan" },
        { both, "ru", "Иван" },
        { both, "de", "Иван" },
        { both, "EN", "Иван" }, // case counts
        { "  Plain name ", "en", "Plain name " }, // trimmed as trim does
        { "", "en", "" },
        { " \n ", "en", "" },
        { "ru|Иван||en|", "en", "" }, // matching part without text
        { "en|a|b||ru|c", "en", "a" }, // only the second piece
        { "justname||en|Ivan", "fr", "justname" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CStringUtils::toLocalText(c.text, c.language), c.out) << c.text.toStdString();
    // The third argument separates the parts, the fourth separates language and text.
    EXPECT_EQ(CStringUtils::toLocalText("ru:A;en:B", "en", ";", ":"), "B");
    EXPECT_EQ(CStringUtils::toLocalText(both, "en", "", ""), "Ivan");
}

TEST(StringUtils, Base64OverUtf8)
{
    const QString text = QStringLiteral("Привет, мир | ok");
    EXPECT_EQ(CStringUtils::base64_decode(CStringUtils::base64_encode(text)), text);
    // Three bytes fill four characters exactly, and two bytes need one padding sign. The Cyrillic
    // letter further down is one character but two UTF-8 bytes, D1 8F, so it is padded as well.
    EXPECT_EQ(CStringUtils::base64_encode("Man"), "TWFu");
    EXPECT_EQ(CStringUtils::base64_encode("Ma"), "TWE=");
    EXPECT_EQ(CStringUtils::base64_encode(QStringLiteral("я")), "0Y8=");
}

TEST(Utils, NstrPluralForms)
{
    struct Case
    {
        int n;
        const char *form;
    };
    // The sign does not count. Last two digits from 11 to 19 give "many"; otherwise a last digit
    // of 1 gives "one", 2 to 4 give "few" and the rest "many". So 111 is "many" through its 11,
    // while 104 is "few" through its 4. INT_MIN is in the table because its absolute value does
    // not fit an int.
    const Case cases[] = {
        { 1, "one" },
        { 21, "one" },
        { 101, "one" },
        { -21, "one" },
        { 2, "few" },
        { 3, "few" },
        { 4, "few" },
        { 22, "few" },
        { 104, "few" },
        { -3, "few" },
        { 0, "many" },
        { 5, "many" },
        { 11, "many" },
        { 12, "many" },
        { 19, "many" },
        { 20, "many" },
        { 25, "many" },
        { 111, "many" },
        { 112, "many" },
        { INT_MIN, "many" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CUtils::nstr(c.n, "one", "few", "many"), QLatin1String(c.form)) << c.n;
}

TEST(Utils, RandomSourceIsSeedableAndInRange)
{
    CUtils::setSeed(42);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(CUtils::random());
    // The same seed must restart the same sequence, so comparing the doubles for exact equality is
    // right here.
    CUtils::setSeed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(CUtils::random(), first[i]);
    for (double r : first) {
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }

    QSet<int> seen;
    // With 400 draws from four values, the chance that one of them is missing is negligible, so
    // the set must end with all four.
    for (int i = 0; i < 400; ++i) {
        const int v = CUtils::irandom(4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        EXPECT_EQ(CUtils::irandom(1), 0);
        EXPECT_EQ(CUtils::irandom(0), 0);
    }
    EXPECT_EQ(seen.size(), 4);

    // The adaptor serves std::shuffle from the same source.
    std::vector<int> a{ 1, 2, 3, 4, 5, 6, 7, 8 }, b = a;
    CUtils::setSeed(3);
    std::shuffle(a.begin(), a.end(), CUtils::urbg());
    CUtils::setSeed(3);
    // A second adaptor object after the same seed must give the same order, which shows that the
    // state lies in the shared source and not in the adaptor.
    std::shuffle(b.begin(), b.end(), CUtils::Urbg());
    EXPECT_EQ(a, b);
    // Sorting back to 1 to 8 shows that the shuffle neither lost nor doubled an element.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
}

namespace {

// Switches the process's local zone for one test and puts the old one back.
class LocalZone
{
public:
    explicit LocalZone(const char *tz)
        : _old(qgetenv("TZ"))
        , _had(qEnvironmentVariableIsSet("TZ"))
    {
        // The members were filled before this line, so they hold the old value. tzset() makes the
        // C library take up the changed variable.
        qputenv("TZ", tz);
        tzset();
    }
    ~LocalZone()
    {
        // qgetenv gives an empty result both for an unset variable and for one set to no text. The
        // flag tells them apart, so an unset TZ is removed again and not left behind empty.
        if (_had)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _old;
    bool _had;
};

} // namespace

TEST(DateUtils, TextsUnderTwoZones)
{
    // 2026-12-27 01:05:09 UTC, a Sunday; in Moscow (+3) still the 27th, in New York (-5)
    // the Saturday before.
    const QDateTime moment(QDate(2026, 12, 27), QTime(1, 5, 9), QTimeZone::utc());
    struct Case
    {
        const char *tz;
        const char *local;
    };
    // The Kolkata row covers an offset with minutes: 01:05:09 plus 5:30 is 06:35:09.
    const Case cases[] = {
        { "Europe/Moscow", "Sun Dec 27 04:05:09 GMT+0300 2026" },
        { "America/New_York", "Sat Dec 26 20:05:09 GMT-0500 2026" },
        { "Asia/Kolkata", "Sun Dec 27 06:35:09 GMT+0530 2026" },
    };
    for (const Case &c : cases) {
        // Lives for one pass of the loop, so the old zone is back before the next row saves it
        // again.
        LocalZone zone(c.tz);
        QLocale::setDefault(QLocale(QLocale::Russian)); // names stay English
        EXPECT_EQ(CDateUtils::toLocalDateText(moment), QLatin1String(c.local)) << c.tz;
        EXPECT_EQ(CDateUtils::toUtcDateText(moment), "Sun Dec 27 01:05:09 2026 UTC") << c.tz;
        // QDateTime compares moments, not their zones, so a local result may equal the UTC value.
        EXPECT_EQ(CDateUtils::fromDateText(QLatin1String(c.local)), moment) << c.tz;
        EXPECT_EQ(CDateUtils::fromDateText("Sun Dec 27 01:05:09 2026 UTC"), moment) << c.tz;
        // A text written in another zone still reads as the same moment.
        EXPECT_EQ(CDateUtils::fromDateText("Sat Dec 26 20:05:09 GMT-0500 2026"), moment) << c.tz;
        const QDateTime local = CDateUtils::fromDateText(QLatin1String(c.local));
        EXPECT_EQ(CDateUtils::toLocalDateText(local), QLatin1String(c.local)) << c.tz;
        QLocale::setDefault(QLocale::c());
    }
}

TEST(DateUtils, SingleDigitDaySqlFormAndUnreadableTexts)
{
    LocalZone zone("UTC");
    const QDateTime moment(QDate(2027, 3, 5), QTime(23, 0, 0), QTimeZone::utc());
    EXPECT_EQ(CDateUtils::toLocalDateText(moment), "Fri Mar 5 23:00:00 GMT+0000 2027");
    EXPECT_EQ(CDateUtils::toUtcDateText(moment), "Fri Mar 5 23:00:00 2027 UTC");
    EXPECT_EQ(CDateUtils::toSqlText(moment), "2027-03-05 23:00:00");
    EXPECT_EQ(CDateUtils::fromSqlText("2027-03-05 23:00:00"), moment);

    // Nearly every row spoils one thing in a readable text: no zone, a foreign month name, day 32,
    // no seconds, an offset without its sign, an unknown weekday.
    const QString unreadable[] = {
        "",
        "yesterday",
        "Fri Mar 5 23:00:00 2027",
        "Fri Mrz 5 23:00:00 2027 UTC",
        "Fri Mar 32 23:00:00 2027 UTC",
        "Fri Mar 5 23:00 GMT+0000 2027",
        "Fri Mar 5 23:00:00 GMT0000 2027",
        "Xyz Mar 5 23:00:00 2027 UTC",
    };
    for (const QString &t : unreadable)
        EXPECT_FALSE(CDateUtils::fromDateText(t).isValid()) << t.toStdString();
    EXPECT_EQ(CDateUtils::toLocalDateText(QDateTime()), "");
    // The SQL form needs a space between date and time; the ISO letter T is refused.
    EXPECT_FALSE(CDateUtils::fromSqlText("2027-03-05T23:00:00").isValid());
}
