#pragma once

#include "CCameraCapture.h"

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// One still picture from the system's default camera through QtMultimedia. Capture is
// supported while the system lists a video input; the desktop has no permission step, so
// the status reads granted. The picture is written as a JPEG file under the application's
// storage folder.
class CQtCameraCapture : public CCameraCapture
{
    Q_OBJECT
public:
    CQtCameraCapture();
    ~CQtCameraCapture() override;

    bool isSupported() const override;
    Permission permissionStatus() const override { return PERMISSION_GRANTED; }
    void capture() override;

    // Where captured pictures go.
    static QString captureDirectory();

private:
    void shoot();
    void finish();
    void fail();

    std::unique_ptr<QMediaCaptureSession> _session;
    std::unique_ptr<QCamera> _camera;
    std::unique_ptr<QImageCapture> _imageCapture;
    quint64 _generation = 0;
    bool _shot = false;
};
