/*
 * Turns exceptions thrown during event delivery into text for one installed handler. notify()
 * delivers through guarded(), which catches, describes the error and passes it to
 * reportFatalError(), or to stderr when no handler is set. An error that reaches std::terminate is
 * written to stderr before the program aborts.
 */
#include "CApplication.h"

#include <QTextStream>

#include <exception>

namespace {

// A static inside the function is built at first use, so a handler can be installed before the
// application object exists.
CApplication::FatalErrorHandler &handlerSlot()
{
    static CApplication::FatalErrorHandler handler;
    return handler;
}

CApplication::ExitRequestHandler &exitRequestSlot()
{
    static CApplication::ExitRequestHandler handler;
    return handler;
}

QString describe(std::exception_ptr error)
{
    try {
        // Terminate can run with no exception in flight, and rethrowing a null pointer is
        // undefined; null falls through to the unknown-error text.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (const QString &text) {
        return text;
    } catch (const char *text) {
        return QString::fromUtf8(text);
    } catch (...) {
    }
    return QStringLiteral("ERROR! Unknown error.");
}

[[noreturn]] void onTerminate()
{
    QTextStream(stderr) << describe(std::current_exception()) << '\n';
    // A terminate handler must not return, so the process ends here.
    std::abort();
}

} // namespace

CApplication::CApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    std::set_terminate(onTerminate);
}

bool CApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false when the delivery throws, since the assignment is then never reached.
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void CApplication::setFatalErrorHandler(FatalErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

bool CApplication::reportFatalError(const QString &text)
{
    if (!handlerSlot())
        return false;
    handlerSlot()(text);
    return true;
}

bool CApplication::guarded(const std::function<void()> &call)
{
    try {
        call();
        return true;
    } catch (...) {
        const QString text = describe(std::current_exception());
        if (!reportFatalError(text))
            QTextStream(stderr) << text << '\n';
        return false;
    }
}

void CApplication::setExitRequestHandler(ExitRequestHandler handler)
{
    exitRequestSlot() = std::move(handler);
}

bool CApplication::requestExit()
{
    // Copied: the handler may replace itself while it runs.
    const ExitRequestHandler handler = exitRequestSlot();
    return handler && handler();
}
