// The program's entry point: the single-instance check, then the three modal steps
// (account set, connection, login) and the main window.

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QScreen>
#include <QToolTip>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/Settings.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/app/InstanceLock.h"
#include "ui/app/LoginWindow.h"
#include "ui/app/SelectDbWindow.h"
#include "ui/app/ServerConfigHook.h"
#include "ui/widgets/DialogMessenger.h"

#if __has_include("ui/main/MainWindow.h")
#include "ui/main/MainWindow.h"
#include "ui/main/WindowRegistry.h"
#define HEMU_HAVE_MAIN_WINDOW 1
#endif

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

/// Stand-in frame for builds without the main window.
std::unique_ptr<QMainWindow> placeholderFrame(const hemu::Dm& dm)
{
    auto frame = std::make_unique<QMainWindow>();
    frame->setObjectName(QStringLiteral("frmMain"));
    frame->setWindowTitle(QStringLiteral("禾木进销存高级版"));
    auto* label = new QLabel(QStringLiteral("当前帐套：%1    操作员：[%2]%3")
                                 .arg(dm.accountSet().dbName, dm.userCode, dm.userName),
                             frame.get());
    label->setAlignment(Qt::AlignCenter);
    frame->setCentralWidget(label);
    frame->resize(1000, 700);
    return frame;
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
#ifdef HEMU_HAVE_MAIN_WINDOW
    // The areas install their windows now: start-up may need the server settings windows.
    hemu::ui::registerAllWindows();
    hemu::ui::MainWindow::setBeforeRestart([] { hemu::ui::InstanceLock::release(); });
#endif

    // 2. The account set. SysSet.ini is only read here, never created.
    const int dbType = hemu::Settings::readDbType(hemu::AppPaths::sysSetIni());
    hemu::AccountSetChoice choice;
    {
        hemu::ui::SelectDbWindow window(dbType);
        if (!window.connectCatalogue()) {
            hemu::ui::InstanceLock::release();
            return 0;
        }
        window.exec();
        if (!window.canLogin()) {
            hemu::ui::InstanceLock::release();
            return 0;
        }
        choice = window.choice();
    }

    // 3. The data module opens the account set and loads the settings.
    hemu::Dm dm;
    hemu::Dm::setCurrent(&dm);
    try {
        dm.connect(choice);
    } catch (const hemu::fb::DbError& e) {
        hemu::ShowError(e.message());
        if (dbType == 929 || dbType == 912)
            hemu::ui::showServerConfigWindow(dbType);
        hemu::ui::InstanceLock::release();
        return 0;
    }

    // 4. The operator.
    {
        hemu::ui::LoginWindow login(dm);
        login.exec();
        if (!login.canLogin()) {
            dm.disconnect();
            hemu::ui::InstanceLock::release();
            return 0;
        }
    }

    // 5. The main window until it closes.
    app.setQuitOnLastWindowClosed(true);
#ifdef HEMU_HAVE_MAIN_WINDOW
    auto frame = std::make_unique<hemu::ui::MainWindow>();
#else
    auto frame = placeholderFrame(dm);
#endif
    frame->showMaximized();
    const int rc = app.exec();
    frame.reset();
    dm.disconnect();
    hemu::Dm::setCurrent(nullptr);
    hemu::installMessenger(nullptr);
    hemu::ui::InstanceLock::release();
    return rc;
}
