#pragma once

#include <QApplication>

#include <functional>

// The application object. No exception may cross Qt's event loop, so every event is
// delivered inside a catch that hands the error's text to the fatal-error handler
// (CMain shows it and ends the program). std::terminate is routed there too, as a last
// resort for errors thrown where no event was being delivered.
class CApplication : public QApplication
{
    Q_OBJECT
public:
    using FatalErrorHandler = std::function<void(const QString &text)>;

    CApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    static void setFatalErrorHandler(FatalErrorHandler handler);
    // Hands a caught error to the handler; false when none is installed.
    static bool reportFatalError(const QString &text);
    // Runs a callable and reports whatever it throws; true when nothing was thrown.
    static bool guarded(const std::function<void()> &call);

    // The platform's request to end the program (the window is being closed). Whoever
    // takes it over runs its own way out and answers true; with no handler, or when the
    // handler answers false, the platform goes on and closes.
    using ExitRequestHandler = std::function<bool()>;
    static void setExitRequestHandler(ExitRequestHandler handler);
    static bool requestExit();
};
