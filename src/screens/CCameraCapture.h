#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The device camera, asked for one still picture. It tells whether capture is supported
// and what the camera's permission status is; it never asks for the permission itself.
// The application uses QtMultimedia; tests install a factory of their own.
class CCameraCapture : public QObject
{
    Q_OBJECT
public:
    enum Permission
    {
        PERMISSION_UNKNOWN,
        PERMISSION_GRANTED,
        PERMISSION_DENIED
    };
    Q_ENUM(Permission)

    using Factory = std::function<std::unique_ptr<CCameraCapture>()>;

    // A camera from the installed factory, else the QtMultimedia camera.
    static std::unique_ptr<CCameraCapture> create();
    // An empty factory brings the QtMultimedia camera back.
    static void setFactory(Factory factory);

    virtual bool isSupported() const = 0;
    virtual Permission permissionStatus() const = 0;
    // Starts taking one picture; the outcome comes as exactly one of the signals below.
    virtual void capture() = 0;

signals:
    // The picture was written to this file.
    void complete(const QString &file);
    void error();
    void cancel();
    void permissionChanged(CCameraCapture::Permission status);

protected:
    using QObject::QObject;
};
