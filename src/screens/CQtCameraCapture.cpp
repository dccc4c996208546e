/*
 * Takes one photo with the default camera and reports its file through complete, or a failure
 * through error. capture sets up the session, camera and image capture, and shoot fires once the
 * capture is ready. A saved image, an error and the timeout all end in finish, which takes the
 * three objects down. _generation and the null pointers left by finish tell late callbacks that
 * their attempt is over.
 */
#include "CQtCameraCapture.h"

#include "CMain.h"
#include "CTimer.h"
#include "ScreenTimings.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QUuid>

CQtCameraCapture::CQtCameraCapture() = default;

CQtCameraCapture::~CQtCameraCapture() = default;

bool CQtCameraCapture::isSupported() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

QString CQtCameraCapture::captureDirectory()
{
    return QDir(CMain::storagePath()).filePath(QStringLiteral("camera"));
}

void CQtCameraCapture::capture()
{
    // A call during a running capture drops that one, which then reports nothing.
    finish();
    if (!isSupported()) {
        emit error();
        return;
    }
    // The timeout keeps a copy of this number. If the attempt has number 2, finish moves
    // _generation on to 3, so the timeout for 2 cannot fail a later capture.
    const quint64 generation = ++_generation;
    _shot = false;
    _session = std::make_unique<QMediaCaptureSession>();
    _camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    _imageCapture = std::make_unique<QImageCapture>();
    _session->setCamera(_camera.get());
    _session->setImageCapture(_imageCapture.get());

    connect(_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error e, const QString &) {
        if (e != QCamera::NoError)
            fail();
    });
    connect(_imageCapture.get(), &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString &) { fail(); });
    connect(_imageCapture.get(), &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (ready)
            shoot();
    });
    connect(_imageCapture.get(), &QImageCapture::imageSaved, this, [this](int, const QString &file) {
        // finish comes before the signal, so a listener may call capture again at once without its
        // new objects being taken down.
        finish();
        emit complete(QDir::toNativeSeparators(file));
    });
    // A camera that never gets ready must not leave the person waiting for nothing.
    CTimer::singleShot(ScreenTimings::CAMERA_CAPTURE_TIMEOUT_MS, this, [this, generation]() {
        if (generation == _generation && _camera)
            fail();
    });
    _camera->start();
    // The signal reports only changes, so a capture that is ready by now is caught here; _shot
    // keeps the two paths from taking two photos.
    if (_imageCapture->isReadyForCapture())
        shoot();
}

void CQtCameraCapture::shoot()
{
    if (_shot || !_imageCapture)
        return;
    _shot = true;
    QDir().mkpath(captureDirectory());
    // A fresh UUID in the name keeps a new photo from overwriting an earlier one.
    const QString name = QStringLiteral("avatar-%1.jpg").arg(QUuid::createUuid().toString(QUuid::Id128));
    _imageCapture->captureToFile(QDir(captureDirectory()).filePath(name));
}

void CQtCameraCapture::finish()
{
    ++_generation;
    if (_camera)
        _camera->stop();
    // Called from the capture's own notices, so the objects go on the next turn of the
    // event loop, and nothing they still raise reaches this camera.
    const auto drop = [this](auto &object) {
        if (!object)
            return;
        object->disconnect(this);
        // release leaves the pointer null at once while the object itself lives on until the event
        // loop deletes it; shoot and fail test for that null.
        object.release()->deleteLater();
    };
    if (_session) {
        _session->setCamera(nullptr);
        _session->setImageCapture(nullptr);
    }
    drop(_session);
    drop(_imageCapture);
    drop(_camera);
}

void CQtCameraCapture::fail()
{
    // One attempt can raise several errors; after the first the camera is null, so error is
    // emitted once.
    if (!_camera)
        return;
    finish();
    emit error();
}
