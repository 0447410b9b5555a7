#include "core/backup/DataClearing.h"

#include "common/Messenger.h"
#include "core/bills/InOutTotals.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::backup {

namespace {

QString str(const char* text)
{
    return QString::fromUtf8(text);
}

int rowOf(const QString& table)
{
    const auto& all = DataClearing::tables();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].table.compare(table, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

QString clearedText()
{
    return str("已清除");
}

QString failedText()
{
    return str("已失败");
}

const std::vector<ClearTable>& DataClearing::tables()
{
    static const std::vector<ClearTable> list = [] {
        const struct
        {
            const char* table;
            const char* description;
            bool business;
        } rows[] = {
            {"ZLTYPE", "清空基础类型表", false},
            {"ZLCKINFO", "清空仓库设置信息表", false},
            {"ZlEmployeeClass", "清空职员类别表", false},
            {"ZlEmployee", "清空职员信息表", false},
            {"ZlCustomClass", "清空往来单位类别表", false},
            {"ZlCustom", "清空往来单位信息表", false},
            {"ZlSpClass", "清空商品类别表", false},
            {"ZlSpInfo", "清空商品资料表", false},
            {"ZLBank", "清空结算帐户", false},
            {"CUSTOMPRICE", "清空销售价格设置", false},
            {"BUSBILL", "清空业务单据主表", true},
            {"BUSBILL_2", "清空业务单据明细", true},
            {"RKBILL", "清空其它出入库主表", true},
            {"RKBILL_2", "清空其它出入库明细", true},
            {"LRBILL", "清空仓库业务单主表", true},
            {"LRBILL_2", "清空仓库业务单明细", true},
            {"PDBILL", "清空仓库盘点主表", true},
            {"PDBILL_2", "清空仓库盘点明细", true},
            {"DBBILL", "清空仓库调货主表", true},
            {"DBBILL_2", "清空仓库调货明细", true},
            {"DBILL", "清空订单主表", true},
            {"DBILL_2", "清空订单明细表", true},
            {"INITMONEY", "清空期初应收应付表", true},
            {"YSYFMONEY", "清空预收预付款表", true},
            {"SKFKBILL", "清空收款付款主表", true},
            {"SKFKBILL_2", "清空收款付款明细表", true},
            {"SZBILL", "清空日常收支表", true},
            {"STOCKINFO", "清空库存表", true},
        };
        std::vector<ClearTable> out;
        for (const auto& r : rows)
            out.push_back({QString::fromLatin1(r.table), str(r.description), r.business});
        return out;
    }();
    return list;
}

std::vector<bool> DataClearing::checksFor(ClearChoice choice)
{
    std::vector<bool> checks;
    for (const ClearTable& t : tables()) {
        switch (choice) {
        case ClearChoice::SelectAll:
        case ClearChoice::Everything:
            checks.push_back(true);
            break;
        case ClearChoice::SelectNone:
            checks.push_back(false);
            break;
        case ClearChoice::Business:
            checks.push_back(t.business);
            break;
        }
    }
    return checks;
}

DataClearing::DataClearing(Dm& dm) : m_dm(dm) {}

std::vector<QString> DataClearing::run(const std::vector<bool>& checked, ClearChoice choice,
                                       const RowDone& rowDone)
{
    // The selection is checked before the irreversible question: asking "continue?" about
    // nothing and only then saying nothing was chosen would be backwards.
    bool any = false;
    for (bool c : checked)
        any = any || c;
    if (!any) {
        ShowWarning(str("至少要选中一个项目。"));
        return {};
    }
    if (!AskYesNo(str("是否真的要执行此操作，数据将不能再恢复，继续吗？")))
        return {};

    const auto& list = tables();
    std::vector<QString> status(list.size());
    auto isChecked = [&](size_t i) { return i < checked.size() && checked[i]; };
    for (size_t i = 0; i < list.size(); ++i)
        if (rowDone)
            rowDone(int(i), status[i]);
    // One transaction for everything: a failure anywhere leaves the account set as it was,
    // never half cleared with balances that no longer match the bills.
    try {
        fb::Transaction tx(m_dm.connection());
        for (size_t i = 0; i < list.size(); ++i)
            if (isChecked(i)) // the table name comes from the fixed list above, never from input
                fb::exec(tx, QStringLiteral("DELETE FROM ") + list[i].table);
        if (choice == ClearChoice::Business)
            resetBalances(tx, checked);
        // The monthly in/out totals follow the stock bills that are left.
        bool billsCleared = false;
        for (size_t i = 0; i < list.size(); ++i)
            billsCleared = billsCleared || (isChecked(i) && list[i].business);
        if (billsCleared)
            bills::rebuildInOutTotals(tx);
        tx.commit();
        for (size_t i = 0; i < list.size(); ++i)
            if (isChecked(i))
                status[i] = clearedText();
    } catch (const fb::DbError& e) {
        for (size_t i = 0; i < list.size(); ++i)
            if (isChecked(i))
                status[i] = failedText();
        ShowError(str("数据清除失败，所有数据保持原样：") + e.message());
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (rowDone && isChecked(i))
            rowDone(int(i), status[i]);
    m_dm.writeLog(str("执行了数据初始化清除操作"));
    return status;
}

void DataClearing::resetBalances(fb::Transaction& tx, const std::vector<bool>& checked)
{
    auto cleared = [&](const char* table) {
        const int row = rowOf(QString::fromLatin1(table));
        return row >= 0 && size_t(row) < checked.size() && checked[size_t(row)];
    };
    // The customers' advance balances come from the advance bills.
    if (cleared("YSYFMONEY"))
        fb::exec(tx, QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=0, YFMONEY=0"));
    // BANKMONEY is the sum of the movements of the audited money bills: receipts and
    // payments, advances and daily income and expense. Only when all three kinds are gone
    // is 0 its true value; with some of them kept, zeroing it would lose their amounts.
    if (cleared("YSYFMONEY") && cleared("SKFKBILL") && cleared("SZBILL"))
        fb::exec(tx, QStringLiteral("UPDATE ZLBANK SET BANKMONEY=0"));
}

} // namespace hemu::backup
