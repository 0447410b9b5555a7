/*
 * Registers the goods list page. It also registers, for each menu name in the table, an action
 * that opens TypeListDialog on that lookup-list type number.
 */
#include "ui/main/WindowRegistry.h"

#include "ui/masterdata/GoodsListPage.h"
#include "ui/masterdata/TypeListDialog.h"

namespace hemu::ui {

void registerMasterDataWindows()
{
    WindowRegistry::registerPage(QStringLiteral("mmSpInfo"), [] { return new GoodsListPage; });
    // The lookup lists of the 基础资料 menu and the home page's 类型设置 button.
    const struct
    {
        const char* menu;
        int type;
    } lists[] = {{"mmColor", 1},  {"mmPinPai", 2}, {"mmSpKG", 3},     {"mmDW", 6},     {"mmMoneyType", 7},
                 {"mmShType", 8}, {"mmCarNO", 9},  {"mmOutType", 11}, {"mmInType", 10}};
    for (const auto& l : lists) {
        // The type is captured by value, so each registered action keeps its own number after the
        // loop ends.
        const int type = l.type;
        WindowRegistry::registerAction(QString::fromUtf8(l.menu),
                                       [type](QWidget* parent) { TypeListDialog::showMe(type, parent); });
    }
}

} // namespace hemu::ui
