/*
 * Loads a picture for a source text by a chain of tries, fits it to the maximum size and keeps a
 * PNG copy in the cache. Each try ends in one of three ways: tookPicture stores and announces the
 * picture, notAPicture announces without one, and tryFailed arms the timer for the next try. A
 * generation number, raised by cancel, makes tries queued for an earlier source fall away. The
 * second half turns pictures into JSON text and back, and restore feeds such a text into the same
 * bitmap and cache. Directories, picked files and the retry delay are shared by the whole process
 * under one mutex.
 */
#include "CImage.h"

#include "CJsonWriter.h"
#include "CTimer.h"
#include "CURLLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkRequest>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <zlib.h>

#include <cmath>

Q_LOGGING_CATEGORY(lcImage, "kestrum.shell.image", QtWarningMsg)

namespace {

constexpr int kTransferTimeoutMs = 30000;

// Settings shared by all images; fields are read and written with mutex held. An empty directory
// means that the Qt default is used.
struct Environment
{
    QMutex mutex;
    QString storageDir;
    QString applicationDir;
    QSet<QString> pickedFiles; // canonical paths
    int retryDelay = CImage::DEFAULT_RETRY_DELAY;
};

Environment &env()
{
    static Environment e;
    return e;
}

// Raster formats only: a picture is pixels, never a document to interpret.
bool acceptedFormat(const QByteArray &format)
{
    static const QSet<QByteArray> formats{ "png", "jpeg", "jpg", "gif", "bmp", "webp" };
    return formats.contains(format.toLower());
}

QImage decodePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name, so the format is recognised from the bytes themselves.
    if (!reader.canRead() || !acceptedFormat(reader.format()))
        return {};
    const QSize size = reader.size();
    // The size in the header is checked before read() allocates the pixels. Not every format can
    // report it beforehand, hence the second check on the decoded image.
    if (size.isValid() && !CImage::withinLimits(size))
        return {};
    QImage image = reader.read();
    if (image.isNull() || !CImage::withinLimits(image.size()))
        return {};
    return image;
}

// Resolves links and ".." parts; the result is empty when the file does not exist, which callers
// treat as a refusal.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool insideDirectory(const QString &canonicalPath, const QString &dir)
{
    const QString root = canonical(dir);
    // The added slash keeps a sibling out: "/opt/app2/a.png" does not lie inside "/opt/app".
    return !root.isEmpty() && !canonicalPath.isEmpty() && canonicalPath.startsWith(root + QLatin1Char('/'));
}

// A path may be read when it lies inside the application directory or the user picked it.
bool mayRead(const QString &path)
{
    const QString c = canonical(path);
    if (c.isEmpty())
        return false;
    // This must come before the lock below: applicationDirectory() takes the same mutex, which is
    // not recursive, and would deadlock.
    if (insideDirectory(c, CImage::applicationDirectory()))
        return true;
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    return e.pickedFiles.contains(c);
}

bool writePng(const QString &path, const QImage &image)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image))
        return false;
    return file.commit();
}

} // namespace

// ---- Environment ------------------------------------------------------------------------

QString CImage::storageDirectory()
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    return e.storageDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                  : e.storageDir;
}

void CImage::setStorageDirectory(const QString &dir)
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    e.storageDir = dir;
}

// The hash gives any source, however long and whatever characters it has, a file name of 32 hex
// digits, and the same source finds the same file in a later run.
QString CImage::cacheFilePath(const QString &src)
{
    const QByteArray digest = QCryptographicHash::hash(src.toUtf8(), QCryptographicHash::Md5).toHex();
    return QDir(storageDirectory())
        .filePath(QStringLiteral("assets/") + QString::fromLatin1(digest) + QStringLiteral(".png"));
}

QString CImage::applicationDirectory()
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    return e.applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : e.applicationDir;
}

void CImage::setApplicationDirectory(const QString &dir)
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    e.applicationDir = dir;
}

void CImage::allowLocalFile(const QString &path)
{
    // The canonical form is stored because mayRead looks up that form. A file that does not exist
    // yet has none and is not added.
    const QString c = canonical(path);
    if (c.isEmpty())
        return;
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    e.pickedFiles.insert(c);
}

int CImage::retryDelay()
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    return e.retryDelay;
}

void CImage::setRetryDelay(int ms)
{
    Environment &e = env();
    QMutexLocker lock(&e.mutex);
    e.retryDelay = ms < 0 ? 0 : ms;
}

// ---- Loading ----------------------------------------------------------------------------

CImage::CImage(const QString &src, int maxWidth, int maxHeight, bool fixRatio, QObject *parent)
    : QObject(parent)
{
    // The limits and the timer must be in place before setSrc: cancel uses the timer, and a
    // finished load is fitted to the limits.
    setMaxWidth(maxWidth);
    setMaxHeight(maxHeight);
    _fixRatio = fixRatio;
    _retryTimer = new CTimer(retryDelay(), 1, this);
    connect(_retryTimer, &CTimer::timer, this, [this] { runTry(_generation); });
    setSrc(src);
}

CImage::~CImage()
{
    cancel();
}

// Setting the same source again does nothing, even after a failed load. The previous bitmap stays
// until another picture replaces it, and an empty source only stops the current load.
void CImage::setSrc(const QString &src)
{
    if (src == _src)
        return;
    cancel();
    _src = src;
    _loaded = false;
    _tries = 0;
    if (!_src.isEmpty())
        startTry();
}

// Stops all three forms of pending work. A queued runTry cannot be withdrawn, so the new
// generation number makes it return without effect; the timer and the network loader are stopped
// directly.
void CImage::cancel()
{
    ++_generation;
    _retryTimer->reset();
    if (_loader)
        _loader->close();
}

void CImage::startTry()
{
    // Like any picture loader, a try reports from the event loop, never inside the call
    // that started it: a listener connected right after setSrc still hears the notice.
    const quint64 generation = _generation;
    QMetaObject::invokeMethod(
        this, [this, generation] { runTry(generation); }, Qt::QueuedConnection);
}

void CImage::runTry(quint64 generation)
{
    if (generation != _generation || _loaded || _src.isEmpty() || _tries >= MAX_TRIES)
        return;
    // Counted before the work, so that tryFailed can tell whether another try remains.
    ++_tries;

    if (_tries == 1) {
        const QString path = cacheFilePath(_src);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            tryFailed();
            return;
        }
        handleBytes(file.readAll(), true);
        return;
    }

    // The leading slash makes the text an absolute path: "pics/a.png" is looked up as
    // "/pics/a.png". A web address normally names no such file, so this try fails and the next one
    // goes to the network.
    if (_tries == 2) {
        // The source as a local file path.
        const QString path = _src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
            ? QUrl(_src).toLocalFile()
            : QDir::cleanPath(QLatin1Char('/') + _src);
        QByteArray bytes;
        if (!readLocal(path, &bytes)) {
            tryFailed();
            return;
        }
        handleBytes(bytes, false);
        return;
    }

    const QUrl url(_src);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // The loader is made once, with its connections, and reused by later tries. An ioError
        // leads back through tryFailed, so a further try asks the network again.
        if (!_loader) {
            _loader = new CURLLoader(QNetworkRequest(), this);
            connect(_loader, &CURLLoader::complete, this, [this] { handleBytes(_loader->data(), false); });
            connect(_loader, &CURLLoader::ioError, this, &CImage::tryFailed);
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(kTransferTimeoutMs);
        _loader->load(request);
        return;
    }

    // A Windows path such as "C:/a.png" parses as a URL with the scheme "c", hence the test for an
    // absolute path. QDir::filePath returns an absolute path unchanged and puts a relative one
    // under the application directory. Any other scheme leaves path empty and fails.
    QString path;
    if (scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (scheme.isEmpty() || QDir::isAbsolutePath(_src))
        path = QDir(applicationDirectory()).filePath(_src);
    QByteArray bytes;
    if (path.isEmpty() || !readLocal(path, &bytes)) {
        tryFailed();
        return;
    }
    handleBytes(bytes, false);
}

bool CImage::readLocal(const QString &path, QByteArray *bytes) const
{
    // The permission check precedes opening; a refused path looks to the caller like a missing
    // file.
    if (!mayRead(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

void CImage::handleBytes(const QByteArray &bytes, bool fromCache)
{
    const QImage picture = decodePicture(bytes);
    if (!picture.isNull()) {
        tookPicture(picture, fromCache);
        return;
    }
    if (fromCache) {
        // A damaged cache file would block this source on every run: drop it and go on.
        qCDebug(lcImage) << "removing a cache file that does not decode";
        QFile::remove(cacheFilePath(_src));
        tryFailed();
        return;
    }
    // Bytes that arrived from the source but do not decode end the load: no retry is armed.
    notAPicture();
}

void CImage::tryFailed()
{
    if (_loaded || _src.isEmpty() || _tries >= MAX_TRIES)
        return; // the last try failed: no picture and no notice
    _retryTimer->reset();
    // The delay is read again for every wait, so a change through setRetryDelay also reaches
    // images that already exist.
    _retryTimer->setDelay(retryDelay());
    _retryTimer->start();
}

// The fitted picture, not the original, goes into the cache. A picture that came from there is not
// written back, and a failed write costs only the cached copy. Bitmap and _loaded are set before
// the signal so that listeners see the final state.
void CImage::tookPicture(const QImage &picture, bool fromCache)
{
    _bitmap = fit(picture, _maxWidth, _maxHeight, _fixRatio);
    _loaded = true;
    if (!fromCache && !writePng(cacheFilePath(_src), _bitmap))
        qCDebug(lcImage) << "cannot write a cache file";
    emit complete();
}

// Listeners are told here too, so complete() alone does not mean that there is a picture.
void CImage::notAPicture()
{
    _loaded = false;
    emit complete();
}

// ---- Fitting ----------------------------------------------------------------------------

bool CImage::withinLimits(const QSize &size)
{
    // The product is taken in 64 bits so that it cannot overflow an int.
    return size.width() > 0 && size.height() > 0 && size.width() <= MAX_SIDE && size.height() <= MAX_SIDE
        && qint64(size.width()) * size.height() <= MAX_PIXELS;
}

// A maximum of 0 or less means no limit on that side. With one limit, a picture already smaller on
// that side keeps its size. With both and the ratio kept, the result covers the box, so one side
// may stay larger than its limit.
QSize CImage::fittedSize(const QSize &size, int mw, int mh, bool fixRatio)
{
    double w = size.width();
    double h = size.height();
    mw = mw < 0 ? 0 : mw;
    mh = mh < 0 ? 0 : mh;
    if (mw > 0 && mh == 0) {
        if (mw <= w) {
            // The height is worked out while w still holds the old width: 300 x 200 with a maximum
            // width of 75 gives 200 * 75 / 300 = 50.
            if (fixRatio)
                h = h * mw / w;
            w = mw;
        }
    } else if (mh > 0 && mw == 0) {
        if (mh <= h) {
            if (fixRatio)
                w = w * mh / h;
            h = mh;
        }
    } else if (mw > 0 && mh > 0 && (mw <= w || mh <= h)) {
        if (fixRatio) {
            const bool landscape = w > h;
            // Only the shorter side decides whether to scale; a square counts as portrait. For a
            // 75 x 100 box, 300 x 200 becomes 150 x 100 and 200 x 400 becomes 75 x 150, but 300 x
            // 80 stays as it is because its height is below 100.
            if ((landscape && mh <= h) || (!landscape && mw <= w)) {
                // Scale with the ratio kept so that the picture covers the box.
                if (double(mw) / mh < w / h) {
                    w = w * mh / h;
                    h = mh;
                } else {
                    h = h * mw / w;
                    w = mw;
                }
            }
        } else {
            w = std::min(w, double(mw));
            h = std::min(h, double(mh));
        }
    }
    // Fractions are cut off, and a very flat picture keeps at least one pixel: 1000 x 2 at width
    // 100 would have a height of 0.2.
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

QImage CImage::fit(const QImage &image, int maxWidth, int maxHeight, bool fixRatio)
{
    if (image.isNull())
        return {};
    const QSize size = fittedSize(image.size(), maxWidth, maxHeight, fixRatio);
    QImage result(size, QImage::Format_ARGB32);
    // Painting on white flattens transparency, so even a picture that keeps its size comes out
    // opaque.
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    painter.end();
    return result;
}

// ---- Serialised image -------------------------------------------------------------------

QByteArray CImage::deflateRaw(const QByteArray &bytes)
{
    z_stream zs{};
    // Negative window bits select a raw deflate stream without zlib header and checksum;
    // inflateRaw must use the same setting.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst-case size, so a single call with Z_FINISH can complete the
    // stream.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(bytes.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype produced = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    out.truncate(produced);
    return out;
}

QByteArray CImage::inflateRaw(const QByteArray &bytes, qsizetype limit, bool *ok)
{
    *ok = false;
    if (limit <= 0 || bytes.isEmpty())
        return {};
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK)
        return {};
    QByteArray out(limit, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(limit);
    // One call into a buffer of exactly the size needed: inflating stops when it is
    // full, whatever the stream would still expand to.
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    const qsizetype produced = qsizetype(zs.total_out);
    inflateEnd(&zs);
    // Success is either the end of the stream or a full buffer. A stream that ends early also
    // counts, with fewer than limit bytes; fromPixelBlock then refuses the short block.
    if (rc == Z_STREAM_END || (rc == Z_OK && zs.avail_out == 0) || (rc == Z_BUF_ERROR && zs.avail_out == 0))
        *ok = true;
    out.truncate(produced);
    return *ok ? out : QByteArray();
}

QByteArray CImage::pixelBlock(const QImage &image)
{
    if (image.isNull())
        return {};
    // Conversion gives one known layout with colours not premultiplied by alpha. Four bytes a
    // pixel follow in the order alpha, red, green, blue, independent of the machine's byte order.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    QByteArray block(qsizetype(w) * h * 4, Qt::Uninitialized);
    char *out = block.data();
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            *out++ = char(qAlpha(p));
            *out++ = char(qRed(p));
            *out++ = char(qGreen(p));
            *out++ = char(qBlue(p));
        }
    }
    return block;
}

QImage CImage::fromPixelBlock(const QSize &size, const QByteArray &block)
{
    // A longer block is accepted and its surplus ignored; a shorter one would be read past its
    // end.
    if (!withinLimits(size) || block.size() < qsizetype(size.width()) * size.height() * 4)
        return {};
    QImage image(size, QImage::Format_ARGB32);
    const uchar *in = reinterpret_cast<const uchar *>(block.constData());
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += 4)
            line[x] = qRgba(in[1], in[2], in[3], in[0]);
    }
    return image;
}

QString CImage::serializeImage(const QImage &image)
{
    if (image.isNull())
        return QString();
    const QByteArray data = deflateRaw(pixelBlock(image)).toBase64();
    return CJsonWriter()
        .add("width", image.width())
        .add("height", image.height())
        .add("data", QString::fromLatin1(data))
        .text();
}

QString CImage::serialize() const
{
    return serializeImage(_bitmap);
}

QImage CImage::restoreImage(const QString &serialized)
{
    const QJsonDocument doc = QJsonDocument::fromJson(serialized.toUtf8());
    if (!doc.isObject())
        return {};
    const QJsonObject o = doc.object();
    // A missing or non-numeric side becomes -1 and is refused below, as is a fraction such as
    // 75.5. The range is tested on the double, before the conversion to int.
    const double dw = o.value("width").toDouble(-1);
    const double dh = o.value("height").toDouble(-1);
    if (dw != std::floor(dw) || dh != std::floor(dh) || dw < 1 || dh < 1 || dw > MAX_SIDE || dh > MAX_SIDE)
        return {};
    const QSize size{ int(dw), int(dh) };
    if (!withinLimits(size) || !o.value("data").isString())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(
        o.value("data").toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    // The announced size fixes how much may be unpacked: 75 x 100 allows 30000 bytes.
    const qsizetype need = qsizetype(size.width()) * size.height() * 4;
    bool inflated = false;
    QByteArray block = inflateRaw(*decoded, need, &inflated);
    if (!inflated)
        block = *decoded; // an uncompressed pixel block is accepted too
    return fromPixelBlock(size, block);
}

// Takes a serialised picture for src. False means that the text could not be read or the cache
// file could not be written; an unreadable text leaves the image untouched. A successful write
// without an earlier cache file announces complete() inside the call, while an existing file leads
// through setSrc and a later notice.
bool CImage::restore(const QString &src, const QString &serialized, bool overwrite)
{
    const QImage decoded = restoreImage(serialized);
    if (decoded.isNull())
        return false;
    _bitmap = fit(decoded, _maxWidth, _maxHeight, _fixRatio);

    const QString path = cacheFilePath(src);
    if (QFile::exists(path)) {
        if (overwrite && !writePng(path, _bitmap))
            return false;
        // A different source loads through the chain, cache first; without overwrite the
        // picture already cached wins.
        if (_src != src)
            setSrc(src);
        return true;
    }

    if (!writePng(path, _bitmap))
        return false;
    // A running load is stopped so that its late result cannot replace the restored picture. _src
    // is set directly, since setSrc would start a new load.
    cancel();
    _src = src;
    _loaded = true;
    emit complete();
    return true;
}
