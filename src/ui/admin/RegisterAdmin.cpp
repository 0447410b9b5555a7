#include "data/Dm.h"
#include "ui/admin/NetConfigDialog.h"
#include "ui/admin/SqlToolDialog.h"
#include "ui/admin/SysSetDialog.h"
#include "ui/admin/UserManager.h"
#include "ui/admin/YunConfigDialog.h"
#include "ui/app/ServerConfigHook.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

void registerAdminWindows();

/// The windows of system administration: operators and rights, settings, the SQL tool.
void registerAdminWindows()
{
    WindowRegistry::registerPage(QStringLiteral("mmOperMan"), [] { return new UserManager; });
    WindowRegistry::registerAction(QStringLiteral("mmSysSet"), [](QWidget* parent) {
        SysSetDialog dialog(parent);
        dialog.exec();
        // A changed company name shows in the title at once.
        if (MainWindow* frame = MainWindow::instance())
            frame->updateTitle();
    });
    WindowRegistry::registerAction(QStringLiteral("mmSQL"), [](QWidget* parent) {
        SqlToolDialog dialog(parent);
        dialog.exec();
    });
    // Start-up shows the server settings after a failed connection, before or after the
    // data module exists.
    const auto settings = []() -> Settings* {
        return Dm::hasCurrent() ? &Dm::current().settings() : nullptr;
    };
    setServerConfigWindow(929, [settings](QWidget* parent) {
        NetConfigDialog dialog(settings(), parent);
        dialog.exec();
    });
    setServerConfigWindow(912, [settings](QWidget* parent) {
        YunConfigDialog dialog(settings(), parent);
        dialog.exec();
    });
}

} // namespace hemu::ui
