/*
 * Opens one file dialog at a time and turns its outcome into the chooser's selected signal, with
 * native path separators, or its cancelled signal. The guarded pointer becomes null once the
 * closed dialog has deleted itself.
 */
#include "CQtFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

CQtFileChooser::CQtFileChooser() = default;

CQtFileChooser::~CQtFileChooser()
{
    // The dialog's parent is the active window, not this chooser, so an open one has to be deleted
    // here.
    if (_dialog)
        delete _dialog.data();
}

void CQtFileChooser::browseForOpen(
    const QString &title, const QString &filterName, const QStringList &patterns)
{
    // One dialog at a time: a second request replaces the first, unanswered.
    if (_dialog)
        delete _dialog.data();
    auto *dialog = new QFileDialog(QApplication::activeWindow(), title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(filterName, patterns.join(QLatin1Char(' '))));
    connect(dialog, &QFileDialog::fileSelected, this,
        [this](const QString &file) { emit selected(QDir::toNativeSeparators(file)); });
    connect(dialog, &QDialog::rejected, this, &CFileChooser::cancelled);
    _dialog = dialog;
    dialog->open();
}
