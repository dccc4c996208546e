#include "CResourcePackage.h"

#include "CResourceNames.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QResource>
#include <QtEndian>

#include <cstring>

namespace {
QString g_loadedPath;

// Where each resource's bytes lie in the package file, by its path. Resources are read
// from the file at their offsets rather than through the platform's mapping of it: a
// mapped package stays resident page by page as it is read, and its neighbouring pages
// with it, so by the table most of the package would sit in the process's memory beside
// the pictures decoded from it. Read from the file, its pages stay in the system's cache.
// The platform's registration stays for those that can only name a resource by its path
// (the sound player).
struct Stored
{
    quint64 offset = 0;
    quint64 size = 0;
    bool plain = true; // false: compressed, read through the platform instead
};
QHash<QString, Stored> g_index;
QFile g_file;
QMutex g_fileLock; // one reader of the file at a time, whichever thread asks

quint32 be32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}
quint16 be16(const uchar *p)
{
    return qFromBigEndian<quint16>(p);
}

// The rcc binary layout: "qres", version, then the offsets of the tree, the data and the
// names (and a flags word from version 3). A tree entry is a name offset, flags, then a
// child count and first child for a folder or locale and data offset for a file (and
// from version 2 a modification time).
constexpr quint16 FLAG_COMPRESSED = 0x01;
constexpr quint16 FLAG_DIRECTORY = 0x02;
constexpr quint16 FLAG_COMPRESSED_ZSTD = 0x04;

QString nameAt(const uchar *data, quint64 at)
{
    const int length = be16(data + at);
    QString name(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        name[i] = QChar(be16(data + at + 6 + 2 * i));
    return name;
}

// Checks the package and, given an index, notes where every file entry's bytes lie.
bool walk(const uchar *data, qint64 size, QHash<QString, Stored> *files)
{
    if (!data || size < 20 || std::memcmp(data, "qres", 4) != 0)
        return false;
    const quint32 version = be32(data + 4);
    if (version < 1 || version > 3 || (version >= 3 && size < 24))
        return false;
    const quint64 tree = be32(data + 8), blobs = be32(data + 12), names = be32(data + 16);
    const quint64 end = quint64(size);
    if (tree >= end || blobs >= end || names >= end)
        return false;
    const quint64 nodeSize = version >= 2 ? 22 : 14;
    const quint64 nodes = (end - tree) / nodeSize;
    const auto inside = [end](quint64 from, quint64 length) { return from <= end && length <= end - from; };

    // Children always follow their folder in the tree, which bounds the walk and rules
    // out loops; each entry is looked at once at most.
    QList<quint64> pending{ 0 };
    QList<QString> folders{ QStringLiteral(":") }; // the path of each pending entry's folder
    quint64 visited = 0;
    while (!pending.isEmpty()) {
        const quint64 index = pending.takeLast();
        const QString folder = folders.takeLast();
        if (index >= nodes || ++visited > nodes)
            return false;
        const uchar *node = data + tree + index * nodeSize;
        const quint64 name = names + be32(node);
        if (!inside(name, 6) || !inside(name + 6, quint64(be16(data + name)) * 2))
            return false;
        const quint16 flags = be16(node + 4);
        const QString path = index == 0 ? folder : folder + QLatin1Char('/') + nameAt(data, name);
        if (flags & FLAG_DIRECTORY) {
            const quint64 count = be32(node + 6), first = be32(node + 10);
            if (count == 0)
                continue;
            if (first <= index || count > nodes || first > nodes - count)
                return false;
            for (quint64 child = first; child < first + count; ++child) {
                pending.append(child);
                folders.append(path);
            }
        } else {
            const quint64 blob = blobs + be32(node + 10);
            if (!inside(blob, 4) || !inside(blob + 4, be32(data + blob)))
                return false;
            if (files)
                files->insert(path,
                    { blob + 4, be32(data + blob), !(flags & (FLAG_COMPRESSED | FLAG_COMPRESSED_ZSTD)) });
        }
    }
    return true;
}

// The bytes of a resource: from the file at its offset, or through the platform when
// the package stores it compressed. Empty when the name is not in the package.
QByteArray bytesOf(const QString &path)
{
    {
        const QMutexLocker lock(&g_fileLock);
        const auto it = g_index.constFind(path);
        if (it != g_index.constEnd() && it->plain && g_file.isOpen() && g_file.seek(qint64(it->offset))) {
            QByteArray bytes = g_file.read(qint64(it->size));
            if (bytes.size() == qint64(it->size))
                return bytes;
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

bool CResourcePackage::isWhole(const uchar *data, qint64 size)
{
    return walk(data, size, nullptr);
}

bool CResourcePackage::load(const QString &path)
{
    if (!g_loadedPath.isEmpty())
        unload();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Checked through a mapping: only the pages of the tree, the names and the size
    // words are read.
    const qint64 size = file.size();
    bool whole = false;
    QHash<QString, Stored> files;
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        whole = walk(mapped, size, &files);
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.readAll();
        whole = walk(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), &files);
    }
    if (!whole || !QResource::registerResource(path))
        return false;
    g_loadedPath = path;
    file.close();
    const QMutexLocker lock(&g_fileLock);
    g_index = std::move(files);
    g_file.setFileName(path);
    g_file.open(QIODevice::ReadOnly); // when it fails, every read goes through the platform
    return true;
}

void CResourcePackage::unload()
{
    if (!g_loadedPath.isEmpty())
        QResource::unregisterResource(g_loadedPath);
    g_loadedPath.clear();
    const QMutexLocker lock(&g_fileLock);
    g_index.clear();
    g_file.close();
}

bool CResourcePackage::isLoaded()
{
    return !g_loadedPath.isEmpty();
}

bool CResourcePackage::contains(const QString &name)
{
    {
        const QMutexLocker lock(&g_fileLock);
        if (g_index.contains(path(name)))
            return true;
    }
    return QFile::exists(path(name));
}

QImage CResourcePackage::image(const QString &name)
{
    QImage image;
    if (image.loadFromData(bytesOf(path(name)), "PNG"))
        image.setDevicePixelRatio(CResourceNames::PICTURE_SCALE);
    return image;
}

QByteArray CResourcePackage::data(const QString &name)
{
    return bytesOf(path(name));
}
