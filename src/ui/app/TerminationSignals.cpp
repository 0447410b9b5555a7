/*
 * Turns SIGTERM and SIGINT into an event-loop call through a self-pipe: the handler writes a byte,
 * and a socket notifier on the read end drains it and runs the stored callback.
 * takeTerminationSignals does nothing until watchTerminationSignals has made the pipe.
 */
#include "ui/app/TerminationSignals.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include "ui/main/MainWindow.h"

namespace hemu::ui {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void watchTerminationSignals(std::function<void()> onSignal)
{
    // A second call, or a pipe that cannot be made, leaves things as they are.
    if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0)
        return;
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char buffer[16];
        // Several signals may have queued bytes; all are drained so one activation runs the
        // callback once, and the nonblocking read end ends the loop when empty.
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        onSignal();
    });
    takeTerminationSignals();
}

void endProgramOnSignal()
{
    if (auto* frame = MainWindow::instance()) {
        frame->endWithoutAsking();
        return;
    }
    // Before the main window exists, rejecting the visible dialog ends its exec, and a start-up
    // step that ends without success ends the program.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
}

void takeTerminationSignals()
{
    if (g_pipe[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace hemu::ui
