// Qt's file dialog behind the file chooser: it opens without blocking and answers with the
// chosen file's native path, or the cancel.
#include "CQtFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(QtFileChooser, OpensWithoutBlockingAndReportsTheChosenFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("face.png"));
    QFile(file).open(QIODevice::WriteOnly);

    CQtFileChooser chooser;
    QSignalSpy selected(&chooser, &CFileChooser::selected);
    QSignalSpy cancelled(&chooser, &CFileChooser::cancelled);
    chooser.browseForOpen(QStringLiteral("Load avatar's image."), QStringLiteral("Images."),
        { QStringLiteral("*.jpg"), QStringLiteral("*.png") });
    // Back here while the dialog is still up: it does not run a loop of its own.
    QFileDialog *dialog = chooser.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load avatar's image."));
    EXPECT_EQ(dialog->nameFilters(), QStringList{ QStringLiteral("Images. (*.jpg *.png)") });
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    dialog->setDirectory(dir.path());
    dialog->selectFile(file);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QDir::toNativeSeparators(file));
    EXPECT_EQ(cancelled.count(), 0);
}

TEST(QtFileChooser, ACancelledDialogReportsTheCancelOnly)
{
    CQtFileChooser chooser;
    QSignalSpy selected(&chooser, &CFileChooser::selected);
    QSignalSpy cancelled(&chooser, &CFileChooser::cancelled);
    chooser.browseForOpen(QStringLiteral("t"), QStringLiteral("Images."), { QStringLiteral("*.png") });
    ASSERT_NE(chooser.dialog(), nullptr);
    chooser.dialog()->reject();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(selected.count(), 0);
}

} // namespace
