#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>

// Loads the resource package in slices on the event loop, so the splash can show the
// percentage loaded, then registers it (CResourcePackage) from memory. Reports progress,
// completion or failure exactly as the start-up expects: progress first, then one of the
// two ends.
class CResourceLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 SLICE_BYTES = 1 << 20;

    explicit CResourceLoader(QObject *parent = nullptr);

    void load(const QString &path);
    qint64 bytesLoaded() const { return _data.size(); }
    qint64 bytesTotal() const { return _total; }

signals:
    void progress(qint64 bytesLoaded, qint64 bytesTotal);
    void completed();
    void failed(const QString &reason);

private:
    void readSlice();

    QFile _file;
    QByteArray _data;
    qint64 _total = 0;
    QTimer _pump;
};
