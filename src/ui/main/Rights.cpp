/*
 * Applies the logged-in operator's rights from core::OperatorRights::current() to Qt objects: menu
 * entries by component name, a window's widgets and actions by objectName, and the
 * enabled-and-shown checks in mayRun.
 */
#include "ui/main/Rights.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "core/admin/OperatorRights.h"

namespace hemu::ui {

void applyMenuRights(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    const auto& rights = core::OperatorRights::current();
    // An operator who is not restricted keeps the menu exactly as it was built.
    if (!rights.restricted())
        return;
    for (QAction* top : menuBar->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            // A sub-menu is looked up by its QMenu's objectName, falling back to the action's
            // objectName when that is empty. buildMenu gives both the same name.
            const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
            // An empty optional leaves the item untouched. A value sets the action and its
            // sub-menu to the same state.
            if (const auto granted = rights.menuRight(name.isEmpty() ? item->objectName() : name)) {
                item->setEnabled(*granted);
                if (item->menu())
                    item->menu()->setEnabled(*granted);
            }
        }
    }
}

void applyRights(QWidget* window, const QString& menuName)
{
    if (!window)
        return;
    try {
        const auto rows = core::OperatorRights::current().controlRights(menuName);
        if (rows.empty())
            return;
        // A control is withheld only when a row has canPop false and its enName equals the
        // control's objectName, ignoring case. Unnamed controls never match.
        auto withheld = [&](const QString& name) {
            if (name.isEmpty())
                return false;
            for (const auto& r : rows)
                if (!r.canPop && r.enName.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        for (QWidget* w : window->findChildren<QWidget*>())
            if (withheld(w->objectName()))
                w->setEnabled(false);
        for (QAction* a : window->findChildren<QAction*>())
            if (withheld(a->objectName()))
                a->setEnabled(false);
    } catch (...) {
        // Applying rights never stops a window from opening.
    }
}

bool mayRun(const QWidget* control)
{
    // isHidden reflects only an explicit hide, so a control on a page that is merely out of view
    // still may run.
    return control && control->isEnabled() && !control->isHidden();
}

bool mayRun(const QAction* action)
{
    return action && action->isEnabled() && action->isVisible();
}

} // namespace hemu::ui
