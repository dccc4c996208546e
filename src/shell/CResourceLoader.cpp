#include "CResourceLoader.h"

#include "CResourcePackage.h"

CResourceLoader::CResourceLoader(QObject *parent) : QObject(parent)
{
    _pump.setInterval(0);
    connect(&_pump, &QTimer::timeout, this, &CResourceLoader::readSlice);
}

void CResourceLoader::load(const QString &path)
{
    _file.setFileName(path);
    _data.clear();
    if (!_file.open(QIODevice::ReadOnly)) {
        // Reported from the event loop, like every other outcome, so listeners connected
        // after load() still hear it.
        QTimer::singleShot(0, this, [this] { emit failed(_file.errorString()); });
        return;
    }
    _total = _file.size();
    _data.reserve(_total);
    _pump.start();
}

void CResourceLoader::readSlice()
{
    const QByteArray slice = _file.read(SLICE_BYTES);
    _data.append(slice);
    emit progress(_data.size(), _total);
    if (_data.size() < _total && !slice.isEmpty())
        return;
    _pump.stop();
    _file.close();
    if (!CResourcePackage::loadData(std::move(_data))) {
        emit failed(QStringLiteral("not a resource package"));
        return;
    }
    emit completed();
}
