#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace hemu::ui {

/// How the main menu and the home page reach the program's windows without knowing them.
/// Each area registers its windows under the component name of the main-menu item that
/// opens them (e.g. "mmSp", "mmSXCH"); the main window looks the name up when the item or
/// its home-page button is triggered, and says plainly when nothing is registered yet.
///
/// Besides the menu names, the main window looks up the action "StockWarning" (the stock
/// warning window "库存警报簿", run on the first paint when iShowWarning is set and goods are
/// outside their limits). The sub-items of the day, month and year sales statistics are
/// registered as mmDaySaleBill/mmDaySale, mmMonthSaleBill/mmMonthSale, mmYearSaleBill/mmYearSale.
///
/// A page factory makes a tab page (shown through ShowMPIForm, one page per window class:
/// the page's objectName() identifies the class); an action runs a modal tool.
class WindowRegistry
{
public:
    using PageFactory = std::function<QWidget*()>;
    using Action = std::function<void(QWidget* parent)>;

    static void registerPage(const QString& menuName, PageFactory factory);
    static void registerAction(const QString& menuName, Action action);
    static const PageFactory* page(const QString& menuName);
    static const Action* action(const QString& menuName);
};

/// Called once by the main window before it builds its menu; calls every area's
/// registration function (one line per area, each area owns its function).
void registerAllWindows();

} // namespace hemu::ui
