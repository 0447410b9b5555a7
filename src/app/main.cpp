// The program's entry point: the single-instance check, then the three modal steps
// (account set, connection, login) and the main window.

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <memory>

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QToolTip>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "data/Dm.h"
#include "ui/app/FirstStart.h"
#include "ui/app/InstanceLock.h"
#include "ui/app/QtTranslations.h"
#include "ui/app/StartupSequence.h"
#include "ui/app/TerminationSignals.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowRegistry.h"
#include "ui/framework/ScreenFit.h"
#include "ui/widgets/DialogMessenger.h"

namespace {

/// The database engine converts file names to the process's character set; without a
/// UTF-8 one (no LANG set) account sets with Chinese names could not be opened.
void ensureUtf8FileNames()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

void setUpApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("禾木进销存高级版"));
    app.setApplicationDisplayName(QStringLiteral("禾木进销存高级版"));
    app.setQuitOnLastWindowClosed(false); // the modal steps come one after another
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipText, Qt::red);
    QToolTip::setPalette(tips);
    // Dates and numbers are always written with the program's own fixed patterns; the
    // locale only names months and days in Chinese where Qt shows them.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    hemu::ui::installQtTranslations(app);
    // No window or dialog, whatever size it was designed or remembered at, exceeds the screen.
    hemu::ui::installScreenFit();
}

void checkScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->size();
    if (size.width() < 1024 || size.height() < 768)
        hemu::ShowTip(
            QStringLiteral("您的显示器分辨率较小,为了软件显示效果更佳，建议使用高于该分辨率的显示器"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ensureUtf8FileNames();
    hemu::ui::DialogMessenger dialogs;
    hemu::installMessenger(&dialogs);

    // 1. One copy at a time.
    if (!hemu::ui::InstanceLock::acquire()) {
        hemu::ShowTip(QStringLiteral("应用程序已经运行。 "));
        return 0;
    }
    setUpApplication(app);
    checkScreen();
    // The areas install their windows now: start-up may need the server settings windows.
    hemu::ui::registerAllWindows();
    hemu::ui::MainWindow::setBeforeRestart([] { hemu::ui::InstanceLock::release(); });

    // An installed program's first start in the user's own folder.
    hemu::AppPaths::usePerUserEngineLock();
    if (!hemu::ui::prepareFirstStart())
        return 1;

    // SIGTERM and SIGINT end the program as 退出系统 does, from the event loop.
    bool terminating = false;
    hemu::ui::watchTerminationSignals([&terminating] {
        terminating = true;
        hemu::ui::endProgramOnSignal();
    });

    // 2.-4. Account set, connection, operator.
    hemu::Dm dm;
    if (!hemu::ui::StartupSequence::run(dm) || terminating) {
        dm.disconnect();
        hemu::ui::InstanceLock::release();
        return 0;
    }
    // The embedded engine took the signals when it started; they are the program's again.
    hemu::ui::takeTerminationSignals();

    // 5. The main window until it closes.
    app.setQuitOnLastWindowClosed(true);
    auto frame = std::make_unique<hemu::ui::MainWindow>();
    frame->showMaximized();
    const int rc = app.exec();
    // Let the next copy start as soon as this one stops working, whatever the teardown does.
    hemu::ui::InstanceLock::release();
    frame.reset();
    dm.disconnect();
    hemu::Dm::setCurrent(nullptr);
    hemu::installMessenger(nullptr);
    return rc;
}
