/*
 * Creates a demo account set from the template, then opens its file in a private Dm and fills it
 * with master data, bills, money records and receipts while that Dm is set as the current one.
 */
#include "core/setup/DemoAccountSet.h"

#include "common/AppPaths.h"
#include "core/bills/ReceiptGenerator.h"
#include "core/money/MoneyGenerator.h"
#include "core/setup/AccountSets.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/Dm.h"

namespace hemu::setup {

QString createDemoAccountSet(const QString& name)
{
    const QString failure = createLocalAccountSet(name, QStringLiteral("示范账套：禾木示范商贸有限公司"));
    if (!failure.isEmpty())
        return failure;
    Dm dm;
    dm.openFile(AppPaths::accountSetFile(name.trimmed()));
    dm.userCode = QStringLiteral("admin");
    dm.userName = QStringLiteral("admin");
    // The previous current Dm goes back on both the normal and the throwing path; dm is local, so
    // leaving it current would point at a destroyed object once this function returns.
    Dm* previous = Dm::hasCurrent() ? &Dm::current() : nullptr;
    Dm::setCurrent(&dm);
    try {
        fillDemoMasterData(dm.connection());
        fillDemoBills(dm);
        core::generateMoneyRecords(dm.connection(), 2, dm.userName);
        bills::generateReceipts(dm.connection(), dm.userName, 6);
    } catch (...) {
        Dm::setCurrent(previous);
        throw;
    }
    Dm::setCurrent(previous);
    return {};
}

} // namespace hemu::setup
