/*
 * Implements the check-balances command. It opens the named account set and asks the balance check
 * for every stored amount that disagrees with the audited documents. It then prints either a
 * single line saying all agree, or a tab-separated table of differences followed by their count.
 * Exit status is 2 for a missing name and 1 when the set cannot be opened or any difference is
 * found.
 */
#include "MoneyCommands.h"
#include "AccountSetAccess.h"

#include <cstdio>

#include "core/money/BalanceCheck.h"
#include "data/Dm.h"

namespace {

// Each line is written as UTF-8 and flushed at once, so it appears immediately even when the
// stream is a pipe.
void print(FILE* to, const QString& text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
    std::fflush(to);
}

} // namespace

int runCheckBalances(const QStringList& args)
{
    if (args.isEmpty()) {
        print(stderr, QStringLiteral("用法: hemu-admin --home DIR check-balances NAME"));
        return 2;
    }
    hemu::Dm dm;
    if (const QString failure = hemu::admin::openAccountSet(dm, args[0]); !failure.isEmpty()) {
        print(stderr, failure);
        return 1;
    }
    const auto diffs = hemu::core::checkBalances(dm.connection());
    if (diffs.empty()) {
        print(stdout, QStringLiteral("往来余额、已结算金额与帐户余额均与已审核单据一致。"));
        return 0;
    }
    print(stdout, QStringLiteral("表\t编码\t字段\t现值\t按单据计算"));
    for (const auto& d : diffs)
        print(stdout,
              QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(d.table, d.code, d.column, d.stored, d.expected));
    print(stdout, QStringLiteral("共 %1 处金额与已审核单据不一致。").arg(diffs.size()));
    return 1;
}
