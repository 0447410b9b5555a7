#pragma once

#include <vector>

#include <QString>

namespace hemu::ui {

/// One entry of the main menu: an item (component name and caption), a separator (empty
/// name and caption) or a sub-menu (an item with children).
struct MenuEntry
{
    QString name;
    QString caption;
    std::vector<MenuEntry> children;

    bool isSeparator() const { return name.isEmpty(); }
};

/// The main menu: the top menus in order, each with its entries. The component names are
/// the objectNames of the actions and the names the rights and the window registry use.
/// The sub-items of the day, month and year sales statistics are mmDaySaleBill/mmDaySale,
/// mmMonthSaleBill/mmMonthSale and mmYearSaleBill/mmYearSale (按整单统计/按商品统计).
const std::vector<MenuEntry>& mainMenu();

/// The caption of a menu item by its component name (any depth), empty when unknown.
QString menuCaption(const QString& name);

} // namespace hemu::ui
