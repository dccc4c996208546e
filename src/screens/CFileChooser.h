#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A dialog that lets the person pick one existing file. It opens without blocking and
// reports the file, with its full path in the operating system's form, or the cancel.
// The application uses Qt's file dialog; tests install a factory of their own.
class CFileChooser : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CFileChooser>()>;

    // A chooser from the installed factory, else Qt's file dialog.
    static std::unique_ptr<CFileChooser> create();
    // An empty factory brings Qt's file dialog back.
    static void setFactory(Factory factory);

    // Opens the chooser with a title and one named type filter ("*.png" and the like).
    virtual void browseForOpen(const QString &title, const QString &filterName, const QStringList &patterns)
        = 0;

signals:
    void selected(const QString &path);
    void cancelled();

protected:
    using QObject::QObject;
};
