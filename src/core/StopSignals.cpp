#include "core/StopSignals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#endif

namespace sv {

#ifdef Q_OS_UNIX
namespace {

int g_stopSignal[2] = {-1, -1};
volatile std::sig_atomic_t g_stopRequested = 0;

void NoteStopSignal(int)
{
    // Only what is safe in a signal handler: the event loop does the rest.
    g_stopRequested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopSignal[1], &byte, 1);
}

} // namespace

void QuitOnStopSignals(QCoreApplication& application)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_stopSignal) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_stopSignal[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_stopSignal[0], &byte, 1);
        // Not quit(): that asks every window to close first, and a dialog that keeps
        // itself open (a download waiting for its answer) would cancel the stop. exit()
        // ends every running loop, the dialogs' too, and no new one starts.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool StopRequested()
{
    return g_stopRequested != 0;
}
#else
void QuitOnStopSignals(QCoreApplication&) {}

bool StopRequested()
{
    return false;
}
#endif

} // namespace sv
