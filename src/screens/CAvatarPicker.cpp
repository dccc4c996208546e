/*
 * Runs a choice through one of two sources, both of which end in onSelected(). pick() tries the
 * camera first, and onCameraGaveUp() falls back to the file dialog. _awaitingCamera is set just
 * while a capture is pending, so camera signals outside one are ignored.
 */
#include "CAvatarPicker.h"

#include "CCameraCapture.h"
#include "CFileChooser.h"
#include "CImage.h"
#include "LANG.h"

CAvatarPicker::CAvatarPicker(QObject *parent)
    : QObject(parent)
{
}

CAvatarPicker::~CAvatarPicker() = default;

void CAvatarPicker::pick()
{
    if (!_camera) {
        // Made at the first pick() and kept, so its signals are connected just once.
        _camera = CCameraCapture::create();
        connect(_camera.get(), &CCameraCapture::complete, this, &CAvatarPicker::onCaptured);
        connect(_camera.get(), &CCameraCapture::error, this, &CAvatarPicker::onCameraGaveUp);
        connect(_camera.get(), &CCameraCapture::cancel, this, &CAvatarPicker::onCameraGaveUp);
        connect(_camera.get(), &CCameraCapture::permissionChanged, this, &CAvatarPicker::onCameraGaveUp);
    }
    if (_camera->isSupported() && _camera->permissionStatus() != CCameraCapture::PERMISSION_DENIED) {
        // Set before capture(), because an outcome signalled from within that call would otherwise
        // be ignored.
        _awaitingCamera = true;
        _camera->capture();
        return;
    }
    openFileDialog();
}

void CAvatarPicker::openFileDialog()
{
    if (!_chooser) {
        _chooser = CFileChooser::create();
        connect(_chooser.get(), &CFileChooser::selected, this, &CAvatarPicker::onSelected);
    }
    _chooser->browseForOpen(LANG::getString(QStringLiteral("L_SELECT_AVATAR_LOAD")),
        LANG::getString(QStringLiteral("L_FILE_IMAGES")), IMAGE_PATTERNS);
}

void CAvatarPicker::onCaptured(const QString &file)
{
    if (!_awaitingCamera)
        return;
    _awaitingCamera = false;
    onSelected(file);
}

void CAvatarPicker::onCameraGaveUp()
{
    if (!_awaitingCamera)
        return;
    // Cleared first, so that a second signal from the same capture opens no second dialog.
    _awaitingCamera = false;
    openFileDialog();
}

void CAvatarPicker::onSelected(const QString &file)
{
    if (file.isEmpty())
        return;
    CImage::allowLocalFile(file);
    emit picked(file);
}
