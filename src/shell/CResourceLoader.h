#pragma once

#include <QObject>
#include <QString>

// Loads the resource package for the start-up and reports progress, then completion or
// failure, always from the event loop. The package is mapped, not copied: its pages are
// read when a resource is first used, so loading costs neither time nor memory up front.
class CResourceLoader : public QObject
{
    Q_OBJECT
public:
    explicit CResourceLoader(QObject *parent = nullptr);

    void load(const QString &path);

signals:
    void progress(qint64 bytesLoaded, qint64 bytesTotal);
    void completed();
    void failed(const QString &reason);

private:
    void finish(const QString &path);
};
