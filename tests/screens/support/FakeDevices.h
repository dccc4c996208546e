#pragma once

#include "CCameraCapture.h"
#include "CFileChooser.h"

#include <QPointer>
#include <QStringList>

// A camera that the test answers for: it counts captures and raises what it is told to.
class FakeCamera : public CCameraCapture
{
    Q_OBJECT
public:
    bool supported = false;
    Permission permission = PERMISSION_GRANTED;
    int captures = 0;

    bool isSupported() const override { return supported; }
    Permission permissionStatus() const override { return permission; }
    void capture() override { ++captures; }

    void completeWith(const QString &file) { emit complete(file); }
    void fail() { emit error(); }
    void cancelIt() { emit cancel(); }
    void permissionNotice(Permission status) { emit permissionChanged(status); }
};

// A file dialog that the test answers for: it records what it was opened with.
class FakeFileChooser : public CFileChooser
{
    Q_OBJECT
public:
    int opened = 0;
    QString title;
    QString filterName;
    QStringList patterns;

    void browseForOpen(const QString &t, const QString &name, const QStringList &p) override
    {
        ++opened;
        title = t;
        filterName = name;
        patterns = p;
    }
    void choose(const QString &path) { emit selected(path); }
    void cancel() { emit cancelled(); }
};

// Installs both fakes for one scope; the last ones made are reachable through it.
class FakeDevices
{
public:
    explicit FakeDevices(
        bool supported = false, CCameraCapture::Permission permission = CCameraCapture::PERMISSION_GRANTED)
    {
        CCameraCapture::setFactory([this, supported, permission] {
            auto c = std::make_unique<FakeCamera>();
            c->supported = supported;
            c->permission = permission;
            camera = c.get();
            return c;
        });
        CFileChooser::setFactory([this] {
            auto f = std::make_unique<FakeFileChooser>();
            chooser = f.get();
            return f;
        });
    }
    ~FakeDevices()
    {
        CCameraCapture::setFactory({});
        CFileChooser::setFactory({});
    }
    FakeDevices(const FakeDevices &) = delete;
    FakeDevices &operator=(const FakeDevices &) = delete;

    int dialogsOpened() const { return chooser ? chooser->opened : 0; }
    int captures() const { return camera ? camera->captures : 0; }

    QPointer<FakeCamera> camera;
    QPointer<FakeFileChooser> chooser;
};
