// hemu-dirsvc: the directory service of the network and cloud editions. Runs beside the
// Firebird server, tells clients where the account sets lie ("dir") and makes consistent
// backups of them for authenticated clients ("bak", "DBK"). See docs/network.md.

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include "DirConfig.h"
#include "DirServer.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

int usage()
{
    std::fprintf(stderr, "usage: hemu-dirsvc --config FILE\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--config")));
    if (at < 0 || at + 1 >= args.size())
        return usage();

    DirConfig config;
    QString error;
    if (!config.load(args[at + 1], &error)) {
        std::fprintf(stderr, "hemu-dirsvc: %s\n", error.toUtf8().constData());
        return 1;
    }

    // SIGTERM/SIGINT end the event loop, so running backups are stopped and their work
    // files removed by the normal destructors.
    if (::pipe(g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    std::signal(SIGPIPE, SIG_IGN);

    DirServer server(config);
    if (!server.listen())
        return 1;
    return app.exec();
}
