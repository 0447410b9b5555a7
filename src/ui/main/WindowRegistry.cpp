/*
 * Keeps two name-to-callback tables, one of tab-page factories and one of modal actions. The
 * register calls fill them and page() and action() read them. A name lives in at most one table,
 * because registering it in one erases it from the other. Names go through key() first, so " mmSp"
 * and "MMSP" reach the same entry.
 */
#include "ui/main/WindowRegistry.h"

#include <map>

namespace hemu::ui {

namespace {

// Keyed without regard to letter case, as the rights compare menu names.
std::map<QString, WindowRegistry::PageFactory>& pages()
{
    static std::map<QString, WindowRegistry::PageFactory> m;
    return m;
}

std::map<QString, WindowRegistry::Action>& actions()
{
    static std::map<QString, WindowRegistry::Action> m;
    return m;
}

QString key(const QString& menuName)
{
    return menuName.trimmed().toLower();
}

} // namespace

void WindowRegistry::registerPage(const QString& menuName, PageFactory factory)
{
    actions().erase(key(menuName));
    pages()[key(menuName)] = std::move(factory);
}

void WindowRegistry::registerAction(const QString& menuName, Action action)
{
    pages().erase(key(menuName));
    actions()[key(menuName)] = std::move(action);
}

const WindowRegistry::PageFactory* WindowRegistry::page(const QString& menuName)
{
    const auto it = pages().find(key(menuName));
    // A std::map node does not move, so this pointer stays valid until the name is registered on
    // the other side, which erases the node.
    return it == pages().end() ? nullptr : &it->second;
}

const WindowRegistry::Action* WindowRegistry::action(const QString& menuName)
{
    const auto it = actions().find(key(menuName));
    return it == actions().end() ? nullptr : &it->second;
}

} // namespace hemu::ui
