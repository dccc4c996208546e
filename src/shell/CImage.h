#pragma once

#include "ShellTimings.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>

class CTimer;
class CURLLoader;

// One picture known by its source text: loaded with retries (the disk cache first, then
// the source as a local file, then the source itself), fitted to a size limit, cached on
// disk as PNG, and converted to and from its text form, the serialised image
// {width, height, data}: data is Base64 of the raw-DEFLATE pixel block, four bytes per
// pixel in the order alpha, red, green, blue, rows from the top.
//
// Pictures come only from http(s) addresses, from paths inside the application
// directory, or from a local file that the user picked (allowLocalFile). Sizes are
// bounded (MAX_SIDE, MAX_PIXELS) wherever a picture comes from, and inflating a pixel
// block never produces more than the picture needs, so no input can make it allocate
// without bound.
class CImage : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_TRIES = 6;
    static constexpr int DEFAULT_RETRY_DELAY = ShellTimings::IMAGE_RETRY_DELAY_MS;
    static constexpr int MAX_SIDE = 2048;
    static constexpr qint64 MAX_PIXELS = 4'000'000;

    explicit CImage(const QString &src = QString(), int maxWidth = 0, int maxHeight = 0,
        bool fixRatio = false, QObject *parent = nullptr);
    ~CImage() override;

    QString src() const { return _src; }
    // A different source clears the loaded flag and the try counter and starts loading.
    void setSrc(const QString &src);
    QImage bitmapData() const { return _bitmap; }
    bool loaded() const { return _loaded; }
    int tries() const { return _tries; }

    int maxWidth() const { return _maxWidth; }
    void setMaxWidth(int w) { _maxWidth = w < 0 ? 0 : w; }
    int maxHeight() const { return _maxHeight; }
    void setMaxHeight(int h) { _maxHeight = h < 0 ? 0 : h; }
    bool fixRatio() const { return _fixRatio; }
    void setFixRatio(bool on) { _fixRatio = on; }

    // The serialised image of the picture; "" without one.
    QString serialize() const;
    // Takes a picture from its serialised form, fits it, caches it and takes the source.
    // False (and nothing changed before the cache step) when the text cannot be read.
    bool restore(const QString &src, const QString &serialized, bool overwrite = false);

    // The serialised form of any picture; "" for a null one.
    static QString serializeImage(const QImage &image);
    // Decodes a serialised image without fitting or caching; a null image when the text
    // is not JSON, the size is out of bounds, data is not Base64 or the block too short.
    static QImage restoreImage(const QString &serialized);
    // The pixel block of a picture: four bytes per pixel, alpha, red, green, blue, rows
    // from the top, each row from the left.
    static QByteArray pixelBlock(const QImage &image);
    // A picture of that size filled from a pixel block; null when the size is out of
    // bounds or the block is too short (bytes beyond the picture are ignored).
    static QImage fromPixelBlock(const QSize &size, const QByteArray &block);
    // Raw DEFLATE of bytes (no zlib header, no checksum).
    static QByteArray deflateRaw(const QByteArray &bytes);
    // Inflates raw DEFLATE, stopping at limit bytes. ok is false when the data is not a
    // valid stream; a stream that ends early gives fewer bytes with ok true.
    static QByteArray inflateRaw(const QByteArray &bytes, qsizetype limit, bool *ok);

    // The size a picture takes under the limits (0 = no limit); never enlarged.
    static QSize fittedSize(const QSize &size, int maxWidth, int maxHeight, bool fixRatio);
    // A new opaque picture of the fitted size: white, with the source drawn smoothly over it.
    static QImage fit(const QImage &image, int maxWidth, int maxHeight, bool fixRatio);
    static bool withinLimits(const QSize &size);

    // Where cache files live: "assets/" in the storage directory.
    static QString storageDirectory();
    static void setStorageDirectory(const QString &dir);
    static QString cacheFilePath(const QString &src);
    // Relative sources are read from here (the roster's pictures are such paths).
    static QString applicationDirectory();
    static void setApplicationDirectory(const QString &dir);
    // A local file the user picked may be read even outside the application directory.
    static void allowLocalFile(const QString &path);
    static int retryDelay();
    static void setRetryDelay(int ms);

    QVariant tag;

signals:
    void complete();

private:
    void cancel();
    void startTry();
    void runTry(quint64 generation);
    void tryFailed();
    void tookPicture(const QImage &picture, bool fromCache);
    void notAPicture();
    void handleBytes(const QByteArray &bytes, bool fromCache);
    bool readLocal(const QString &path, QByteArray *bytes) const;

    QString _src;
    QImage _bitmap;
    bool _loaded = false;
    int _tries = 0;
    int _maxWidth = 0;
    int _maxHeight = 0;
    bool _fixRatio = false;
    quint64 _generation = 0; // bumps whenever the running load is abandoned
    CTimer *_retryTimer = nullptr;
    CURLLoader *_loader = nullptr;
};
