#include "CResourcePackage.h"

#include "CResourceNames.h"

#include <QFile>
#include <QList>
#include <QResource>
#include <QtEndian>

#include <cstring>

namespace {
QString g_loadedPath;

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
constexpr quint16 FLAG_DIRECTORY = 0x02;
} // namespace

bool CResourcePackage::isWhole(const uchar *data, qint64 size)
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
    quint64 visited = 0;
    while (!pending.isEmpty()) {
        const quint64 index = pending.takeLast();
        if (index >= nodes || ++visited > nodes)
            return false;
        const uchar *node = data + tree + index * nodeSize;
        const quint64 name = names + be32(node);
        if (!inside(name, 6) || !inside(name + 6, quint64(be16(data + name)) * 2))
            return false;
        if (be16(node + 4) & FLAG_DIRECTORY) {
            const quint64 count = be32(node + 6), first = be32(node + 10);
            if (count == 0)
                continue;
            if (first <= index || count > nodes || first > nodes - count)
                return false;
            for (quint64 child = first; child < first + count; ++child)
                pending.append(child);
        } else {
            const quint64 blob = blobs + be32(node + 10);
            if (!inside(blob, 4) || !inside(blob + 4, be32(data + blob)))
                return false;
        }
    }
    return true;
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
    if (uchar *mapped = size > 0 ? file.map(0, size) : nullptr) {
        whole = isWhole(mapped, size);
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.readAll();
        whole = isWhole(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    }
    if (!whole || !QResource::registerResource(path))
        return false;
    g_loadedPath = path;
    return true;
}

void CResourcePackage::unload()
{
    if (!g_loadedPath.isEmpty())
        QResource::unregisterResource(g_loadedPath);
    g_loadedPath.clear();
}

bool CResourcePackage::isLoaded()
{
    return !g_loadedPath.isEmpty();
}

bool CResourcePackage::contains(const QString &name)
{
    return QFile::exists(path(name));
}

QImage CResourcePackage::image(const QString &name)
{
    QImage image;
    if (image.load(path(name), "PNG"))
        image.setDevicePixelRatio(CResourceNames::PICTURE_SCALE);
    return image;
}

QByteArray CResourcePackage::data(const QString &name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
