// Time from process start to the account-set window on screen, following the program's own
// start-up steps (messenger, single-instance lock, window registry, catalogue connection).
//
//   bench_startup [RUNS]   runs itself RUNS times (default 5) against a demo program folder
//                          and prints each time and the median.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/Settings.h"
#include "core/setup/AccountSets.h"
#include "core/setup/ProgramFolder.h"
#include "ui/app/InstanceLock.h"
#include "ui/app/SelectDbWindow.h"
#include "ui/main/WindowRegistry.h"
#include "ui/widgets/DialogMessenger.h"

namespace {

/// Milliseconds since this process was started by the kernel.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    // If either proc file cannot be opened the result is -1, which main treats as a failed run
    // because it rejects any time at or below zero.
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // The command name sits in parentheses and may contain spaces, so splitting starts two bytes
    // past the last ')'; index 0 is then the line's third field, which puts the start time at
    // index 19.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    const double ticksPerSecond = 100.0;
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    // Age is uptime minus start time, with clock ticks taken as 100 per second: uptime 1000.50 s
    // and start 99950 ticks give 0.50 s, so 500 ms.
    return (up - startTicks / ticksPerSecond) * 1000.0;
}

int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    hemu::ui::DialogMessenger dialogs;
    hemu::installMessenger(&dialogs);
    // Exit code 3 means the lock is already held and 4 means the catalogue connection failed; main
    // reports either as a failed run.
    if (!hemu::ui::InstanceLock::acquire())
        return 3;
    hemu::ui::registerAllWindows();
    hemu::ui::SelectDbWindow window(hemu::Settings::readDbType(hemu::AppPaths::sysSetIni()));
    if (!window.connectCatalogue())
        return 4;
    window.show();
    // A zero timer runs only once app.exec() is looping, so the printed time includes the
    // event-loop pass after show().
    QTimer::singleShot(0, [&] {
        std::printf("%.1f\n", msSinceProcessStart());
        std::fflush(stdout);
        window.close();
        app.quit();
    });
    app.exec();
    // The lock is released after the loop ends so the next child run can take it.
    hemu::ui::InstanceLock::release();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which is raised to one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir home;
    hemu::AppPaths::setProgramDir(home.path());
    hemu::setup::initProgramFolder();
    hemu::setup::createLocalAccountSet(QStringLiteral("demo"), QString());

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HEMU_HOME"), home.path());
        // The child defaults to the offscreen platform so it runs without a display, unless the
        // caller already chose a platform.
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        p.waitForFinished(-1);
        const double ms = p.readAllStandardOutput().trimmed().toDouble();
        if (p.exitCode() != 0 || ms <= 0) {
            std::printf("run %d failed (exit %d)\n", i + 1, p.exitCode());
            return 1;
        }
        times.push_back(ms);
        std::printf("run %d: %.0f ms from process start to the account-set window\n", i + 1, ms);
    }
    std::sort(times.begin(), times.end());
    // Picks the middle value after sorting: index 2 of 5 runs; with 4 runs it takes index 2, the
    // upper of the two middle times.
    std::printf("median: %.0f ms (%d runs)\n", times[times.size() / 2], runs);
    return 0;
}
