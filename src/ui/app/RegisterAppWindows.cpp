#include "data/Dm.h"
#include "ui/app/ModPwdWindow.h"
#include "ui/app/ModWenTiWindow.h"
#include "ui/main/WindowRegistry.h"

namespace hemu::ui {

/// The operator's own password and question windows, opened from the system menu.
void registerAppWindows()
{
    WindowRegistry::registerAction(QStringLiteral("mmModPas"), [](QWidget* parent) {
        ModPwdWindow window(Dm::current(), parent);
        window.exec();
    });
    WindowRegistry::registerAction(QStringLiteral("mmModWenTi"), [](QWidget* parent) {
        ModWenTiWindow window(Dm::current(), parent);
        window.exec();
    });
}

} // namespace hemu::ui
