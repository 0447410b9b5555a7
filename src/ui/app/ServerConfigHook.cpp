/*
 * Keeps a process-wide table from edition number to settings-window callback: set stores or
 * replaces one entry per edition, and show calls it only when the entry exists and holds a
 * callable.
 */
#include "ui/app/ServerConfigHook.h"

#include <map>

namespace hemu::ui {

namespace {

// A function-local static, so the table exists on first use, whichever of the two calls comes
// first.
std::map<int, ServerConfigWindow>& windows()
{
    static std::map<int, ServerConfigWindow> w;
    return w;
}

} // namespace

void setServerConfigWindow(int dbType, ServerConfigWindow window)
{
    windows()[dbType] = std::move(window);
}

void showServerConfigWindow(int dbType, QWidget* parent)
{
    const auto it = windows().find(dbType);
    if (it != windows().end() && it->second)
        it->second(parent);
}

} // namespace hemu::ui
