/*
 * Registers one MoneyListPage factory for each of the five money kinds under that kind's menu
 * name. Each factory captures its id and builds a new page on every call.
 */
#include "core/money/MoneyKind.h"
#include "ui/main/WindowRegistry.h"
#include "ui/money/MoneyListPage.h"

namespace hemu::ui {

void registerMoneyWindows()
{
    using core::MoneyKindId;
    for (const MoneyKindId id : {MoneyKindId::InitGet, MoneyKindId::InitPay, MoneyKindId::YsMoney,
                                 MoneyKindId::YfMoney, MoneyKindId::SzMoney})
        WindowRegistry::registerPage(core::moneyKind(id).menuName, [id] { return new MoneyListPage(id); });
}

} // namespace hemu::ui
