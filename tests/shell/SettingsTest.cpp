/*
 * Checks how settings survive on disk and how the splash text changes over time. The cookie tests
 * keep the file in a temporary directory and hand that directory to CCookie again to stand for a
 * new run, which drops what was not flushed. The splash tests run on CTimer's virtual time, so the
 * dots move when a test advances the clock. Both subjects are reached through static accessors, so
 * the fixtures reset them between tests: the cookies in SetUp, the splash screen by deleting it in
 * TearDown.
 */
#include "CCookie.h"
#include "CSplashScreen.h"
#include "CTimer.h"
#include "LANG.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// The mask drops the file type bits and keeps the nine permission bits, so the result compares
// directly with 0600. A failing stat gives 0, which no test here accepts as a mode.
unsigned fileMode(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}
} // namespace

class CookieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        CCookie::setDirectory(_dir.path());
    }
    // A new run: whatever was not flushed is gone, the file is read again.
    void restart() { CCookie::setDirectory(_dir.path()); }
    void writeFile(const QByteArray &bytes)
    {
        // WriteOnly truncates, so a second call in one test replaces the earlier content. The file
        // closes when f leaves scope, which puts the bytes on disk before restart() reads them.
        QFile f(_dir.filePath("cookies"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir _dir;
};

TEST_F(CookieTest, FirstRunReadsEveryDefault)
{
    CCookie &c = CCookie::cookie();
    EXPECT_FALSE(c.mute());
    EXPECT_FALSE(c.music());
    EXPECT_EQ(c.hid(), "");
    EXPECT_EQ(c.shirt(), 0);
    EXPECT_EQ(c.networkID(), 0);
    EXPECT_EQ(c.localAddress(), "0.0.0.0");
    EXPECT_EQ(c.localPort(), 9545);
    EXPECT_EQ(c.remoteAddress(), "");
    EXPECT_EQ(c.remotePort(), 9545);
    EXPECT_TRUE(c.remoteWebServer().startsWith("https://"));
    EXPECT_TRUE(c.remoteWebServer().endsWith("/kestrum/"));
}

TEST_F(CookieTest, FlushedValuesSurviveARestartInAnOwnerOnlyFile)
{
    CCookie &c = CCookie::cookie();
    c.setValue(CCookie::KEY_SHIRT, 3);
    c.setValue(CCookie::KEY_MUTE, true);
    c.setValue(CCookie::KEY_HID, QString(64, 'a'));
    ASSERT_TRUE(c.flush());
    c.setValue(CCookie::KEY_MUSIC, true); // never flushed

    restart();
    EXPECT_EQ(CCookie::cookie().shirt(), 3);
    EXPECT_TRUE(CCookie::cookie().mute());
    EXPECT_FALSE(CCookie::cookie().music());
    EXPECT_EQ(CCookie::cookie().hid(), QString(64, 'a'));
    EXPECT_EQ(fileMode(_dir.filePath("cookies")), 0600);

    // Signing out sets the token to null: absent at the next start.
    CCookie::cookie().setValue(CCookie::KEY_HID, QVariant());
    ASSERT_TRUE(CCookie::cookie().flush());
    restart();
    EXPECT_FALSE(CCookie::cookie().contains(CCookie::KEY_HID));
    EXPECT_EQ(CCookie::cookie().hid(), "");
}

TEST_F(CookieTest, AWidelyReadableFileBecomesOwnerOnlyAtTheNextFlush)
{
    writeFile(R"({"shirt":2})");
    // This gives mode 0604, so the 0600 expected below can come only from the flush.
    QFile::setPermissions(_dir.filePath("cookies"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    restart();
    // No value was set since the restart; the flush still has to write the file with the narrower
    // mode and keep the shirt.
    ASSERT_TRUE(CCookie::cookie().flush());
    EXPECT_EQ(fileMode(_dir.filePath("cookies")), 0600);
    EXPECT_EQ(CCookie::cookie().shirt(), 2);
}

TEST_F(CookieTest, WrongTypesReadAsFalseZeroOrNoTextAndNullAsAbsent)
{
    // A value of the wrong type does not fall back to the default: localPort 2.5 reads as 0, not
    // 9545, while the null remotePort does read as 9545.
    writeFile(R"({"mute":"yes","shirt":"3","localPort":2.5,"remotePort":null,"localAddress":7,"hid":null})");
    restart();
    CCookie &c = CCookie::cookie();
    EXPECT_FALSE(c.mute());
    EXPECT_EQ(c.shirt(), 0);
    EXPECT_EQ(c.localPort(), 0);
    EXPECT_EQ(c.remotePort(), 9545);
    EXPECT_EQ(c.localAddress(), "");
    EXPECT_EQ(c.hid(), "");

    // A file that does not parse counts as having no entries, so the defaults return.
    writeFile("not json at all");
    restart();
    EXPECT_EQ(CCookie::cookie().localPort(), 9545);
}

class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTimer::useVirtualTime(true);
        LANG::setLangID("en");
    }
    void TearDown() override
    {
        // Deleted while virtual time is still on, so that text, counter and pause state do not
        // reach the next test.
        delete CSplashScreen::instance();
        CTimer::useVirtualTime(false);
    }
};

TEST_F(SplashTest, DotsCycleAndANewTextContinuesFromTheCounter)
{
    CSplashScreen *s = CSplashScreen::instance();
    EXPECT_EQ(s->displayedText(), "Loading");
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        // A tick shows the dots for the present counter and then moves it on, so the first tick
        // still shows none. The cycle has four steps: 0, 1, 2 and 3 dots, then 0 again.
        CTimer::advanceVirtualTime(CSplashScreen::DOTS_INTERVAL);
        shown << s->displayedText();
    }
    EXPECT_EQ(shown, (QStringList{ "Loading", "Loading.", "Loading..", "Loading...", "Loading" }));

    CTimer::advanceVirtualTime(CSplashScreen::DOTS_INTERVAL); // "Loading." ; counter now 2
    // Two texts in a row without a tick between them: the last one shows bare at once, and the
    // counter stays at 2, so the next tick adds two dots.
    s->setText("A");
    s->setText("Initialization");
    EXPECT_EQ(s->displayedText(), "Initialization");
    CTimer::advanceVirtualTime(CSplashScreen::DOTS_INTERVAL);
    EXPECT_EQ(s->displayedText(), "Initialization..");
}

TEST_F(SplashTest, PauseShowsTheBareTextAndResumingRestartsTheDots)
{
    CSplashScreen *s = CSplashScreen::instance();
    const qreal left = s->childItems().front()->x();
    CTimer::advanceVirtualTime(2 * CSplashScreen::DOTS_INTERVAL);
    EXPECT_EQ(s->displayedText(), "Loading.");
    EXPECT_EQ(s->childItems().front()->x(), left); // the dots never move the text
    s->setPause(true);
    // Pausing a second time must change nothing, and one setPause(false) must be enough to resume.
    s->setPause(true);
    EXPECT_EQ(s->displayedText(), "Loading");
    CTimer::advanceVirtualTime(10 * CSplashScreen::DOTS_INTERVAL);
    EXPECT_EQ(s->displayedText(), "Loading");
    s->setPause(false);
    CTimer::advanceVirtualTime(2 * CSplashScreen::DOTS_INTERVAL);
    EXPECT_TRUE(s->displayedText().startsWith("Loading."));
    EXPECT_FALSE(s->pause());
}
