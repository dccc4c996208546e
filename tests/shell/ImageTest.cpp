/*
 * Checks pictures on their way in and out of the program: the serialised text with its pixel
 * block, data addresses, packed maps, fitting under size limits, and the loader with its disk
 * cache, retries and avatar factory. Small helpers build known pixels and hand-made texts, so
 * expected bytes need not come from the code under test. The loader tests share a fixture with
 * fresh folders, an HTTP server and a virtual clock; retries wait on that clock, so a test has to
 * move it on for loading to proceed.
 */
#include "CAvatarImageFactory.h"
#include "CImage.h"
#include "CTimer.h"
#include "CUtils.h"
#include "support/TestFileServer.h"
#include "support/TestWait.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The channels grow at different rates, so swapped channels or rows show up: pixel (1, 2) is red
// 30, green 80, blue 21. Alpha is 255 throughout, so no colour is lost where a format stores it
// multiplied by alpha.
QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 30 % 256, y * 40 % 256, (x + y) * 7 % 256, 255));
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Makes the folders on the way, so a file can be planted in the cache before any picture has been
// stored. A failed assertion only leaves this helper; the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Size and block are taken as given and not checked against each other, which lets the tests write
// texts that contradict themselves. The block may be compressed or plain.
QString serialized(int w, int h, const QByteArray &block)
{
    return QString::fromUtf8(QJsonDocument(
        QJsonObject{ { "width", w }, { "height", h }, { "data", QString::fromLatin1(block.toBase64()) } })
                                 .toJson(QJsonDocument::Compact));
}

// Builds the block channel by channel, so the order does not depend on how the machine stores an
// integer. Each pixel takes four bytes, so 7 x 5 pixels make 140.
QByteArray argbBlock(const QImage &image)
{
    QByteArray block;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            block.append(char(qAlpha(p)))
                .append(char(qRed(p)))
                .append(char(qGreen(p)))
                .append(char(qBlue(p)));
        }
    return block;
}

} // namespace

TEST(SerializedImage, RoundTripsInAlphaRedGreenBlueOrder)
{
    const QImage source = pattern(7, 5);
    const QString text = CImage::serializeImage(source);
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(o.value("width").toInt(), 7);
    EXPECT_EQ(o.value("height").toInt(), 5);

    // data is raw DEFLATE (no zlib header) of A,R,G,B bytes, rows from the top.
    bool ok = false;
    const QByteArray block
        = CImage::inflateRaw(QByteArray::fromBase64(o.value("data").toString().toLatin1()), 7 * 5 * 4, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(block, argbBlock(source));

    const QImage back = CImage::restoreImage(text);
    ASSERT_EQ(back.size(), source.size());
    // QImage compares the format as well as the pixels, so the result is brought to the source's
    // format first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), source);
}

TEST(SerializedImage, UncompressedShortOversizedAndBrokenTexts)
{
    const QImage source = pattern(10, 10);
    const QByteArray block = argbBlock(source);
    // An uncompressed pixel block restores the same picture as the compressed form.
    EXPECT_EQ(CImage::restoreImage(serialized(10, 10, block)),
        CImage::restoreImage(CImage::serializeImage(source)));
    EXPECT_EQ(CImage::restoreImage(serialized(10, 10, block + "extra bytes")),
        source); // beyond the picture: ignored

    struct Case
    {
        const char *what;
        QString text;
    };
    // A 10 x 10 picture needs 400 bytes, so 399 is one short, plain or compressed. The two
    // oversized entries carry all their bytes, which leaves the size as the only ground for
    // refusal. Two negative sides multiply to a plausible 100 pixels, so checking the area alone
    // would not be enough.
    const Case refused[] = {
        { "399 raw bytes", serialized(10, 10, block.left(399)) },
        { "399 bytes inflated", serialized(10, 10, CImage::deflateRaw(block.left(399))) },
        { "too wide", serialized(2049, 1, QByteArray(2049 * 4, '\xff')) },
        { "too many pixels",
            serialized(2048, 2048, CImage::deflateRaw(QByteArray(2048 * 2048 * 4, '\xff'))) },
        { "no width", serialized(0, 10, block) },
        { "negative", serialized(-10, -10, block) },
        { "fractional", R"({"width":9.5,"height":10,"data":""})" },
        { "not json", "width=10" },
        { "not base64", R"({"width":10,"height":10,"data":"@@@@"})" },
        { "no data", R"({"width":10,"height":10})" },
    };
    for (const Case &c : refused)
        EXPECT_TRUE(CImage::restoreImage(c.text).isNull()) << c.what;
}

TEST(SerializedImage, InflatingStopsAtThePictureSize)
{
    // 64 MiB that compress to about 64 KiB: a picture of 16 x 16 must not expand them.
    const QByteArray bomb = CImage::deflateRaw(QByteArray(64 * 1024 * 1024, '\xff'));
    ASSERT_LT(bomb.size(), 200 * 1024);
    bool ok = false;
    // The limit is 1024 bytes, and reaching it counts as success even though the stream has more
    // to give.
    EXPECT_EQ(CImage::inflateRaw(bomb, 16 * 16 * 4, &ok).size(), 16 * 16 * 4);
    EXPECT_TRUE(ok);
    const QImage image = CImage::restoreImage(serialized(16, 16, bomb));
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixel(15, 15), 0xFFFFFFFFu);
}

TEST(PictureConversions, DataAddressAndPackedPixelBlock)
{
    const QImage source = pattern(6, 4);
    const QString address
        = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(source).toBase64());
    EXPECT_EQ(CUtils::bitmapFromDataURL(address).convertToFormat(QImage::Format_ARGB32), source);

    // These JPEG bytes go out under a PNG address below: the content has to match the type that
    // the address states.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    source.save(&jpeg, "JPEG");
    struct Case
    {
        const char *what;
        QString address;
    };
    const Case refused[] = {
        { "no data address", QString::fromLatin1(png(source).toBase64()) },
        { "not base64", QStringLiteral("data:image/png;base64,@@@@") },
        { "not a png",
            QStringLiteral("data:image/png;base64,") + QString::fromLatin1(jpeg.data().toBase64()) },
        { "too wide",
            QStringLiteral("data:image/png;base64,")
                + QString::fromLatin1(png(pattern(2049, 1)).toBase64()) },
        { "empty", QString() },
    };
    for (const Case &c : refused)
        EXPECT_TRUE(CUtils::bitmapFromDataURL(c.address).isNull()) << c.what;

    // Packed: the same raw-DEFLATE pixel block as the serialised image.
    const QVariantMap packed = CUtils::packBitmap(source);
    EXPECT_EQ(packed.value("width").toInt(), 6);
    EXPECT_EQ(packed.value("height").toInt(), 4);
    bool ok = false;
    EXPECT_EQ(CImage::inflateRaw(packed.value("data").toByteArray(), 6 * 4 * 4, &ok), argbBlock(source));
    EXPECT_EQ(CUtils::unpackBitmap(packed), source);
    EXPECT_TRUE(CUtils::packBitmap(QImage()).isEmpty());

    QVariantMap shortBlock = packed;
    // 6 x 4 pixels take 96 bytes, so 95 leave the last pixel incomplete.
    shortBlock["data"] = CImage::deflateRaw(argbBlock(source).left(95));
    QVariantMap noSize = packed;
    noSize.remove("height");
    EXPECT_TRUE(CUtils::unpackBitmap(shortBlock).isNull());
    EXPECT_TRUE(CUtils::unpackBitmap(noSize).isNull());
    EXPECT_TRUE(CUtils::unpackBitmap({}).isNull());
}

TEST(Fitting, SizesUnderTheLimits)
{
    struct Case
    {
        QSize in;
        int mw, mh;
        bool fixRatio;
        QSize out;
    };
    // With the ratio kept, the larger of the two scale factors is used, so one side may pass its
    // limit: 300 x 200 under 75 x 100 gives 0.25 and 0.5, and 0.5 makes 150 x 100. A factor above
    // 1 leaves the picture alone, as for 100 x 60. Without the ratio each side is cut by itself. A
    // limit of 0 leaves that side free.
    const Case cases[] = {
        { { 300, 200 }, 75, 100, true, { 150, 100 } },
        { { 200, 400 }, 75, 100, true, { 75, 150 } },
        { { 60, 80 }, 75, 100, true, { 60, 80 } },
        { { 100, 60 }, 75, 100, true, { 100, 60 } },
        { { 75, 100 }, 75, 100, true, { 75, 100 } },
        { { 300, 200 }, 75, 100, false, { 75, 100 } },
        { { 60, 300 }, 75, 100, false, { 60, 100 } },
        { { 300, 200 }, 150, 0, true, { 150, 100 } },
        { { 300, 200 }, 150, 0, false, { 150, 200 } },
        { { 300, 200 }, 0, 50, true, { 75, 50 } },
        { { 100, 50 }, 200, 0, true, { 100, 50 } },
        { { 300, 200 }, 0, 0, true, { 300, 200 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CImage::fittedSize(c.in, c.mw, c.mh, c.fixRatio), c.out)
            << c.in.width() << "x" << c.in.height() << " in " << c.mw << "x" << c.mh;

    // With both limits at 0 nothing is scaled, yet the result is still laid on white.
    QImage transparent(4, 4, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    EXPECT_EQ(CImage::fit(transparent, 0, 0, false).pixel(2, 2), 0xFFFFFFFFu); // opaque white
}

class ImageLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_storage.isValid() && _app.isValid() && _outside.isValid());
        CImage::setStorageDirectory(_storage.path());
        CImage::setApplicationDirectory(_app.path());
        CTimer::useVirtualTime(true);
        ASSERT_TRUE(_http.listen());
    }
    void TearDown() override { CTimer::useVirtualTime(false); }

    // Lets loads run, moving the virtual clock on by one retry delay whenever they wait.
    bool runUntil(const std::function<bool()> &done, int rounds = 80)
    {
        // Each round gives real work up to 60 ms, then lets one retry delay pass in virtual time;
        // 80 rounds make about five seconds of waiting at most. The check after the loop catches
        // work finished by the last advance.
        for (int i = 0; i < rounds; ++i) {
            if (waitFor(done, 60))
                return true;
            CTimer::advanceVirtualTime(CImage::retryDelay());
        }
        return done();
    }

    QTemporaryDir _storage;
    QTemporaryDir _app;
    QTemporaryDir _outside;
    TestFileServer _http;
};

TEST_F(ImageLoadTest, LocalFilesInsideTheApplicationFolderOrPickedByTheUser)
{
    writeFile(_app.filePath("images/npc.png"), png(pattern(300, 200)));
    CImage roster("images/npc.png", 75, 100, true);
    QSignalSpy rosterDone(&roster, &CImage::complete);
    ASSERT_TRUE(runUntil([&] { return rosterDone.count() == 1; }));
    EXPECT_EQ(roster.bitmapData().size(), QSize(150, 100));
    EXPECT_EQ(roster.tries(), 3); // cache, then "/images/npc.png", then inside the folder
    // The cache folder was made, and the file holds the fitted picture.
    EXPECT_EQ(QImage(CImage::cacheFilePath("images/npc.png")).size(), QSize(150, 100));

    // A full path outside the application folder: the tries are used up without a notice, since
    // the user has not picked the file.
    const QString picked = _outside.filePath("me.png");
    writeFile(picked, png(pattern(40, 40)));
    CImage mine(picked, 75, 100, true);
    QSignalSpy mineDone(&mine, &CImage::complete);
    ASSERT_TRUE(runUntil([&] { return mine.tries() == CImage::MAX_TRIES; }));
    EXPECT_EQ(mineDone.count(), 0); // not picked: never read
    EXPECT_FALSE(mine.loaded());

    // Once allowed, the file is found on the second try, right after the cache miss. At 40 x 40 it
    // lies under both limits and keeps its size.
    CImage::allowLocalFile(picked);
    CImage again(picked, 75, 100, true);
    QSignalSpy againDone(&again, &CImage::complete);
    ASSERT_TRUE(runUntil([&] { return againDone.count() == 1; }));
    EXPECT_EQ(again.tries(), 2);
    EXPECT_EQ(again.bitmapData().size(), QSize(40, 40));
}

TEST_F(ImageLoadTest, LoadsOverHttpOnceAndThenFromTheCache)
{
    _http.setResponse("/a.png", png(pattern(200, 400)));
    const QString src = _http.url("/a.png").toString();
    {
        // This image is gone at the end of the block, so the next one starts afresh and has to
        // find the picture in the cache, on its first try and without a second hit on the server.
        CImage image(src, 75, 100, true);
        QSignalSpy done(&image, &CImage::complete);
        ASSERT_TRUE(runUntil([&] { return done.count() == 1; }));
        EXPECT_EQ(image.tries(), 3);
        EXPECT_EQ(image.bitmapData().size(), QSize(75, 150));
    }
    CImage cached(src, 75, 100, true);
    QSignalSpy done(&cached, &CImage::complete);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(cached.tries(), 1);
    EXPECT_EQ(_http.hits("/a.png"), 1);
}

TEST_F(ImageLoadTest, RetriesEndAfterSixTriesWithoutNotice)
{
    const QString src = _http.url("/missing.png").toString();
    CImage image(src);
    QSignalSpy done(&image, &CImage::complete);
    // Six tries make only four requests, as the first two do not reach the server; the picture in
    // the test above is likewise fetched on the third try.
    ASSERT_TRUE(runUntil([&] { return _http.hits("/missing.png") == 4; }));
    waitFor([] { return false; }, 200);
    // Time for ten more retries passes, with real waiting before and after, so a fifth request
    // would be seen.
    CTimer::advanceVirtualTime(10 * CImage::retryDelay());
    waitFor([] { return false; }, 200);
    EXPECT_EQ(_http.hits("/missing.png"), 4);
    EXPECT_EQ(image.tries(), CImage::MAX_TRIES);
    EXPECT_EQ(done.count(), 0);
    EXPECT_TRUE(image.bitmapData().isNull());
}

TEST_F(ImageLoadTest, ContentThatIsNotAPictureEndsLoadingWithANotice)
{
    _http.setResponse("/page", "<html>no picture</html>", "text/html");
    CImage image(_http.url("/page").toString());
    QSignalSpy done(&image, &CImage::complete);
    // An answer that arrives but cannot be decoded is final: a notice comes without a picture, and
    // nothing is retried. Whoever listens for complete therefore has to look at loaded or the
    // bitmap too.
    ASSERT_TRUE(runUntil([&] { return done.count() == 1; }));
    CTimer::advanceVirtualTime(10 * CImage::retryDelay());
    waitFor([] { return false; }, 200);
    EXPECT_EQ(_http.hits("/page"), 1);
    EXPECT_FALSE(image.loaded());
    EXPECT_TRUE(image.bitmapData().isNull());
}

TEST_F(ImageLoadTest, OtherSchemesAndOversizedPicturesAreRefused)
{
    // An unsupported scheme uses up its tries without loading, while the picture below, 2049
    // pixels wide, is fetched and ends with a notice and an empty bitmap.
    CImage ftp(QStringLiteral("ftp://127.0.0.1/x.png"));
    ASSERT_TRUE(runUntil([&] { return ftp.tries() == CImage::MAX_TRIES; }));
    EXPECT_FALSE(ftp.loaded());

    _http.setResponse("/huge.png", png(QImage(2049, 8, QImage::Format_RGB32)));
    CImage huge(_http.url("/huge.png").toString());
    QSignalSpy done(&huge, &CImage::complete);
    ASSERT_TRUE(runUntil([&] { return done.count() == 1; }));
    EXPECT_TRUE(huge.bitmapData().isNull());
}

TEST_F(ImageLoadTest, ACorruptCacheFileIsDeletedAndLoadingGoesOn)
{
    writeFile(_app.filePath("p.png"), png(pattern(50, 50)));
    // Planted under the name the loader will look up, so its first try meets a file it cannot
    // decode.
    writeFile(CImage::cacheFilePath("p.png"), "not a png at all");
    CImage image("p.png", 75, 100, true);
    QSignalSpy done(&image, &CImage::complete);
    ASSERT_TRUE(runUntil([&] { return done.count() == 1; }));
    EXPECT_TRUE(image.loaded());
    EXPECT_EQ(image.bitmapData().size(), QSize(50, 50));
    EXPECT_EQ(QImage(CImage::cacheFilePath("p.png")).size(), QSize(50, 50)); // rewritten, readable
}

TEST_F(ImageLoadTest, RestoreWritesTheCacheOnceAndAnnouncesAtOnce)
{
    const QString text = CImage::serializeImage(pattern(300, 200));
    CImage image(QString(), 75, 100, true);
    QSignalSpy done(&image, &CImage::complete);
    // No event loop runs between this call and the count: the notice comes inside restore. The
    // source name given here also decides the cache file.
    ASSERT_TRUE(image.restore("remote-avatar", text));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(image.src(), "remote-avatar");
    EXPECT_EQ(image.bitmapData().size(), QSize(150, 100));
    const QString path = CImage::cacheFilePath("remote-avatar");
    const QByteArray first = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(first.isEmpty());

    // Again without overwrite: the file stays as it was and no notice comes.
    ASSERT_TRUE(image.restore("remote-avatar", CImage::serializeImage(pattern(90, 120))));
    EXPECT_EQ(done.count(), 1);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), first);

    // A text that cannot be read changes nothing.
    EXPECT_FALSE(image.restore("other", R"({"width":10,"height":10,"data":"AAAA"})"));
    EXPECT_EQ(image.src(), "remote-avatar");
}

TEST_F(ImageLoadTest, FactoryHandsOutThePlaceholderUntilThePictureArrives)
{
    QImage placeholder(75, 100, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    CAvatarImageFactory::setNoImage(placeholder);
    const int before = CAvatarImageFactory::count();
    EXPECT_EQ(CAvatarImageFactory::getImage(""), placeholder);
    EXPECT_EQ(CAvatarImageFactory::count(), before);

    _http.setResponse("/npc1.png", png(pattern(300, 200)));
    const QString src = _http.url("/npc1.png").toString();
    // The factory sends the same signal for every source, so the count adds up over the three
    // pictures below: one loaded, one restored, and one loaded after a bad text.
    QSignalSpy notices(CAvatarImageFactory::instance(), &CAvatarImageFactory::complete);
    // Asking is what starts the load; until it ends, the caller gets the placeholder and an empty
    // text.
    EXPECT_EQ(CAvatarImageFactory::getImage(src), placeholder);
    EXPECT_EQ(CAvatarImageFactory::serializeImage(src), "");
    EXPECT_EQ(CAvatarImageFactory::serializeImage("never asked"), "");
    ASSERT_TRUE(runUntil([&] { return notices.count() == 1; }));
    ASSERT_NE(CAvatarImageFactory::imageEvent(), nullptr);
    EXPECT_EQ(CAvatarImageFactory::imageEvent()->src(), src);
    EXPECT_EQ(CAvatarImageFactory::getImage(src).size(), QSize(150, 100));
    EXPECT_FALSE(CAvatarImageFactory::serializeImage(src).isEmpty());
    CAvatarImageFactory::clearEvent();
    EXPECT_EQ(CAvatarImageFactory::imageEvent(), nullptr);

    // The factory lives as long as the process: every run of this test uses new sources.
    static int run = 0;
    ++run;
    const QString user = QStringLiteral("user:42/%1").arg(run);
    const QString file = QStringLiteral("u7-%1.png").arg(run);

    // A serialised avatar for a new source: cached and announced at once.
    CAvatarImageFactory::restoreImage(user, CImage::serializeImage(pattern(60, 80)));
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(CAvatarImageFactory::getImage(user).size(), QSize(60, 80));

    // An unreadable one does not block the source: it loads like any other.
    writeFile(_app.filePath(file), png(pattern(30, 30)));
    CAvatarImageFactory::restoreImage(file, "garbage");
    ASSERT_TRUE(runUntil([&] { return notices.count() == 3; }));
    EXPECT_EQ(CAvatarImageFactory::getImage(file).size(), QSize(30, 30));
}
