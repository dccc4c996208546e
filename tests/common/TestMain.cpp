// Test entry point: every test runs inside a QApplication so that widgets, timers,
// sockets and images work headless. Tests of the GUI-free libraries (the game server)
// link no widgets and run inside a QCoreApplication.
#if __has_include(<QApplication>)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    QCoreApplication::setOrganizationName("KestrumTests");
    QCoreApplication::setApplicationName("kestrum-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
