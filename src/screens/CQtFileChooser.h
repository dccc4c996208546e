#pragma once

#include "CFileChooser.h"

#include <QPointer>

#include <QFileDialog>

// The file chooser on Qt's own file dialog, opened window-modal with open(), so the event
// loop, the frames and the timers go on while it is up.
class CQtFileChooser : public CFileChooser
{
    Q_OBJECT
public:
    CQtFileChooser();
    ~CQtFileChooser() override;

    void browseForOpen(const QString &title, const QString &filterName, const QStringList &patterns) override;

    // The open dialog, none while closed.
    QFileDialog *dialog() const { return _dialog.data(); }

private:
    QPointer<QFileDialog> _dialog;
};
