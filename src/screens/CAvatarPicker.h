#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class CCameraCapture;
class CFileChooser;

// How the person chooses a new avatar picture: the camera when the device can capture and
// its permission is not denied, else, and whenever the camera fails, is cancelled or
// reports a permission change, the file dialog. The camera's permission is never asked
// for here. A chosen or captured file is let through to the picture loader and reported.
class CAvatarPicker : public QObject
{
    Q_OBJECT
public:
    static inline const QStringList IMAGE_PATTERNS{ QStringLiteral("*.jpg"), QStringLiteral("*.png"),
        QStringLiteral("*.gif"), QStringLiteral("*.bmp") };

    explicit CAvatarPicker(QObject *parent = nullptr);
    ~CAvatarPicker() override;

    void pick();

signals:
    // A file with its full path in the operating system's form.
    void picked(const QString &path);

private:
    void openFileDialog();
    void onCaptured(const QString &file);
    void onCameraGaveUp();
    void onSelected(const QString &file);

    std::unique_ptr<CCameraCapture> _camera;
    std::unique_ptr<CFileChooser> _chooser;
    bool _awaitingCamera = false;
};
