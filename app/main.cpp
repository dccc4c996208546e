#include <QCoreApplication>
#include <QTextStream>

// Until the application window lands, the executable reports what this build holds.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "Kestrum " << KESTRUM_VERSION
                        << ": the shared protocol and records library is built; the game window is not part "
                           "of this build yet.\n";
    return 0;
}
