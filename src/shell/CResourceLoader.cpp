/*
 * Turns a load request into a deferred check of the path, a registration through CResourcePackage
 * and the signals that tell how it went.
 */
#include "CResourceLoader.h"

#include "CResourcePackage.h"

#include <QFileInfo>
#include <QTimer>

CResourceLoader::CResourceLoader(QObject *parent)
    : QObject(parent)
{
}

void CResourceLoader::load(const QString &path)
{
    // Reported from the event loop, so listeners connected after load() still hear it.
    QTimer::singleShot(0, this, [this, path] { finish(path); });
}

void CResourceLoader::finish(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        emit failed(QStringLiteral("cannot read ") + path);
        return;
    }
    // Progress has two steps: a package of 5000 bytes reports 0 of 5000, then 5000 of 5000.
    emit progress(0, info.size());
    if (!CResourcePackage::load(path)) {
        emit failed(QStringLiteral("not a resource package"));
        return;
    }
    emit progress(info.size(), info.size());
    emit completed();
}
