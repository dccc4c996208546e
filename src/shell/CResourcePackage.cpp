#include "CResourcePackage.h"

#include <QFile>
#include <QResource>

namespace {
QString g_loadedPath;
QByteArray g_loadedData;
}

bool CResourcePackage::load(const QString &path)
{
    if (!g_loadedPath.isEmpty())
        unload();
    if (!QFile::exists(path) || !QResource::registerResource(path))
        return false;
    g_loadedPath = path;
    return true;
}

bool CResourcePackage::loadData(QByteArray data)
{
    unload();
    if (data.isEmpty())
        return false;
    g_loadedData = std::move(data);
    if (!QResource::registerResource(reinterpret_cast<const uchar *>(g_loadedData.constData()))) {
        g_loadedData.clear();
        return false;
    }
    return true;
}

void CResourcePackage::unload()
{
    if (!g_loadedPath.isEmpty())
        QResource::unregisterResource(g_loadedPath);
    if (!g_loadedData.isEmpty())
        QResource::unregisterResource(reinterpret_cast<const uchar *>(g_loadedData.constData()));
    g_loadedPath.clear();
    g_loadedData.clear();
}

bool CResourcePackage::isLoaded() { return !g_loadedPath.isEmpty() || !g_loadedData.isEmpty(); }

bool CResourcePackage::contains(const QString &name) { return QFile::exists(path(name)); }

QImage CResourcePackage::image(const QString &name)
{
    QImage image;
    image.load(path(name), "PNG");
    return image;
}

QByteArray CResourcePackage::data(const QString &name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
