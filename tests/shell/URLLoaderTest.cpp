/*
 * Runs CURLLoader against a small HTTP server on the loopback interface and counts its complete
 * and ioError signals. Loader and server share one thread, so neither gets further until waitFor()
 * turns the event loop.
 */
#include "CURLLoader.h"
#include "support/TestFileServer.h"
#include "support/TestWait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(URLLoader, CompletesFailsAndKeepsItsContext)
{
    TestFileServer http;
    ASSERT_TRUE(http.listen());
    http.setResponse("/ok", "hello", "text/plain");
    http.setResponse("/big", QByteArray(4096, 'x'), "text/plain");

    struct Case
    {
        const char *path;
        qint64 maxBytes;
        bool completes;
        int status;
    };
    // A limit of 0 means none: the 4096 bytes of /big pass with 0 and fail with 1024. A status of
    // 0 means that the row does not check it.
    const Case cases[] = {
        { "/ok", 0, true, 200 },
        { "/nothing", 0, false, 404 },
        { "/big", 1024, false, 0 }, // an answer over the limit is a failure
        { "/big", 0, true, 200 },
    };
    for (const Case &c : cases) {
        CURLLoader loader;
        loader.tag = QVariantMap{ { "msgID", 20011 }, { "frameID", 3 } };
        loader.setMaxBytes(c.maxBytes);
        QSignalSpy completed(&loader, &CURLLoader::complete);
        QSignalSpy failed(&loader, &CURLLoader::ioError);
        loader.load(QNetworkRequest(http.url(c.path)));
        // Waits for either signal, so a wrong outcome fails at the next check and not after the
        // full time limit.
        ASSERT_TRUE(waitFor([&] { return completed.count() + failed.count() > 0; })) << c.path;
        EXPECT_EQ(completed.count() == 1, c.completes) << c.path;
        EXPECT_FALSE(loader.loading());
        if (c.status) {
            EXPECT_EQ(loader.statusCode(), c.status) << c.path;
        }
        if (c.completes && QByteArray(c.path) == "/ok") {
            EXPECT_EQ(loader.data(), "hello");
        }
        EXPECT_EQ(loader.tag.toMap().value("frameID").toInt(), 3);
    }
}

TEST(URLLoader, ClosingAbortsWithoutNotice)
{
    TestFileServer http;
    ASSERT_TRUE(http.listen());
    http.setResponse("/ok", "hello", "text/plain");
    // This constructor already starts the request. The spies may still be attached afterwards,
    // since no answer is handled before the event loop runs.
    CURLLoader loader(QNetworkRequest(http.url("/ok")));
    QSignalSpy completed(&loader, &CURLLoader::complete);
    QSignalSpy failed(&loader, &CURLLoader::ioError);
    EXPECT_TRUE(loader.loading());
    loader.close();
    // The condition never holds, so this runs the loop for the full 200 ms and gives a late signal
    // time to show up.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(completed.count() + failed.count(), 0);
}
