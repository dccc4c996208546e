#include "CResourcePackage.h"

#include "CResourceNames.h"

#include <QFile>
#include <QResource>

namespace {
QString g_loadedPath;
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

void CResourcePackage::unload()
{
    if (!g_loadedPath.isEmpty())
        QResource::unregisterResource(g_loadedPath);
    g_loadedPath.clear();
}

bool CResourcePackage::isLoaded() { return !g_loadedPath.isEmpty(); }

bool CResourcePackage::contains(const QString &name) { return QFile::exists(path(name)); }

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
