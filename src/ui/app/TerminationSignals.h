#pragma once

#include <functional>

namespace hemu::ui {

/// SIGTERM and SIGINT (a desktop logout, `systemctl stop`, Ctrl+C) end the program the way
/// 退出系统 does. The signal handler only writes one byte to a pipe; the event loop reads it
/// and runs `onSignal`, so the account set is detached from the main thread as usual and
/// never from inside a handler.
void watchTerminationSignals(std::function<void()> onSignal);

/// What a termination signal does: the main window, once there, ends without its close
/// dialog (MainWindow::endWithoutAsking: pages closed, account set detached, event loops
/// ended); before it, the open modal start-up step is cancelled, which ends the start-up.
void endProgramOnSignal();

/// (Re)installs the handlers. The embedded database engine sets its own for these signals
/// when it starts, which would swallow them, so this runs again once the account set is open.
void takeTerminationSignals();

} // namespace hemu::ui
