/*
 * Lists the bills of one money kind: opening balances, advances, or income and expense. The
 * MoneyKind record chooses the columns, the audit buttons and the filter radios. Every change
 * (add, edit, delete, audit, unaudit, filter) ends in refreshRecord. It reloads the rows from
 * MoneyService for the kind and the current SzFilter and keeps the cursor near its old row. Edit
 * and delete are refused for a locked bill. An opening bill is locked when it is referenced; any
 * other bill is locked when it is audited. Delete and audit also check the outcome the service
 * returns, because the grid row may be out of date.
 */
#include "ui/money/MoneyListPage.h"

#include <algorithm>
#include <vector>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/GridColumn.h"
#include "ui/framework/RowsModel.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/RecordDialog.h"
#include "ui/money/MoneyRecordDialog.h"

namespace hemu::ui {
namespace {

using core::MoneyFamily;
using K = GridColumn::Kind;

GridColumn col(const QString& field, const QString& title, K kind = K::Text, bool sum = false)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.kind = kind;
    c.sum = sum;
    return c;
}

// The char overload reads the field as Latin-1 and the title as UTF-8, then fills the column
// through the QString overload.
GridColumn col(const char* field, const char* title, K kind = K::Text, bool sum = false)
{
    return col(QString::fromLatin1(field), QString::fromUtf8(title), kind, sum);
}

// Chooses the column set by family. The partner and amount titles come from the kind, so kinds in
// the same family can label them differently. Opening bills add the settled GETEDMONEY total, and
// only Advance and IncomeExpense show the audit columns.
std::vector<GridColumn> columnsOf(const core::MoneyKind& k)
{
    const GridColumn code = col("BILLCODE", "单据编号");
    const GridColumn date = col("DDATE", "业务日期");
    const GridColumn man = col("BILLMAN", "经手人");
    const GridColumn cusCode = col(QStringLiteral("CUSCODE"), k.partnerCodeTitle);
    const GridColumn cusName = col(QStringLiteral("CUSNAME"), k.partnerNameTitle);
    const GridColumn amount = col(QStringLiteral("BILLMONEY"), k.amountTitle, K::Money, true);
    const GridColumn input = col("INPUTDATE", "录入时间");
    const GridColumn last = col("LASTDATE", "最后修改时间");
    const GridColumn oper = col("OPERMAN", "操作员");
    const GridColumn note = col("BILLNOTE", "摘要说明");
    const GridColumn bankCode = col("BANKCODE", "帐户编码");
    const GridColumn bankName = col("BANKNAME", "帐户名称");
    // ISSH is a Bool column shown as 已审核 when true and 未审核 when false.
    GridColumn sh = col("ISSH", "审核状态", K::Bool);
    sh.trueText = QStringLiteral("已审核");
    sh.falseText = QStringLiteral("未审核");
    const GridColumn shMan = col("SHMAN", "审核人");
    switch (k.family) {
    case MoneyFamily::Opening:
        return {code,    date,    man,
                cusCode, cusName, input,
                last,    amount,  col(QStringLiteral("GETEDMONEY"), k.settledTitle, K::Money, true),
                oper,    note};
    case MoneyFamily::Advance:
        return {code,     date, man, cusCode, cusName, amount, bankCode,
                bankName, note, sh,  shMan,   oper,    input,  last};
    case MoneyFamily::IncomeExpense:
        return {code,
                date,
                man,
                col("SZTYPE", "收支类型"),
                col("FEETYPE", "费用类型"),
                bankCode,
                bankName,
                amount,
                sh,
                shMan,
                oper,
                input,
                last,
                note};
    }
    // Reached only for a family value the switch does not cover, and yields no columns.
    return {};
}

// Each call builds a new service on the current connection instead of keeping one.
core::MoneyService service()
{
    return core::MoneyService(Dm::current().connection());
}

} // namespace

MoneyListPage::MoneyListPage(core::MoneyKindId id, QWidget* parent)
    : BaseListPage(parent), m_kind(core::moneyKind(id))
{
    setObjectName(m_kind.listName);
    setWindowTitle(m_kind.caption);
    setTableName(m_kind.table);
    setMenuName(m_kind.menuName);
    grid()->setColumns(columnsOf(m_kind));
    grid()->setFooterVisible(true);
    // Only auditing kinds get the 审核 and 去审 buttons and the row colours. Unaudited rows are drawn
    // blue (0, 0, 192) and audited rows black.
    if (m_kind.audits()) {
        connect(addToolButton(QStringLiteral("btnSh"), QStringLiteral("审核")), &QPushButton::clicked, this,
                &MoneyListPage::auditRecord);
        connect(addToolButton(QStringLiteral("btnNoSh"), QStringLiteral("去审")), &QPushButton::clicked, this,
                &MoneyListPage::unauditRecord);
        grid()->model()->setRowColor([](const RowsModel& m, int row) {
            return m.value(row, QStringLiteral("ISSH")).toBool() ? QColor(Qt::black) : QColor(0, 0, 192);
        });
    }
    // Only income-and-expense lists get the 全部, 收入 and 支出 radios. The QButtonGroup makes them
    // mutually exclusive.
    if (m_kind.family == MoneyFamily::IncomeExpense) {
        auto* bar = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        const struct
        {
            const char* name;
            const char* caption;
            core::SzFilter filter;
        } radios[] = {{"rbAll", "全部", core::SzFilter::All},
                      {"rbIncome", "收入单据", core::SzFilter::Income},
                      {"rbExpense", "支出单据", core::SzFilter::Expense}};
        for (const auto& r : radios) {
            auto* b = new QRadioButton(QString::fromUtf8(r.caption), this);
            b->setObjectName(QString::fromLatin1(r.name));
            // The check is set before the toggled connection exists, so the first state does not
            // trigger an extra setFilter and reload.
            b->setChecked(r.filter == core::SzFilter::All);
            group->addButton(b);
            bar->addWidget(b);
            const core::SzFilter f = r.filter;
            // toggled fires for the button turned off and for the one turned on. Only the one
            // turned on sets the filter, so each change reloads once.
            connect(b, &QRadioButton::toggled, this, [this, f](bool on) {
                if (on)
                    setFilter(f);
            });
        }
        bar->addStretch();
        topArea()->addLayout(bar);
    }
    // Rows are loaded first, so finishShow and the column fitting run on a filled grid.
    refreshRecord();
    finishShow();
    fitColumnsWithoutLayout(grid(), objectName());
}

void MoneyListPage::setFilter(core::SzFilter filter)
{
    m_filter = filter;
    refreshRecord();
}

void MoneyListPage::refreshRecord()
{
    // The cursor is kept by index and clamped to the last row. For example, keep 7 with 5 rows
    // left selects row 4.
    const int keep = grid()->currentRow();
    try {
        grid()->model()->setRows(service().list(m_kind, m_filter));
    } catch (const fb::DbError& e) {
        // On error the grid is emptied instead of showing rows that may be stale.
        grid()->model()->clear();
        ShowError(e.message());
        return;
    }
    // keep is -1 when there was no current row, and then no row is selected.
    if (keep >= 0 && grid()->model()->rowCount() > 0)
        grid()->setCurrentSourceRow(std::min(keep, grid()->model()->rowCount() - 1));
}

QString MoneyListPage::currentCode() const
{
    return grid()->hasCurrentRow() ? grid()->currentValue(QStringLiteral("BILLCODE")).toString() : QString();
}

bool MoneyListPage::checkCurrentRow() const
{
    if (grid()->hasCurrentRow())
        return true;
    ShowWarning(m_kind.noRow);
    return false;
}

std::unique_ptr<MoneyRecordDialog> MoneyListPage::makeDialog()
{
    return std::make_unique<MoneyRecordDialog>(m_kind, this, grid());
}

void MoneyListPage::addRecord()
{
    runRecordDialog([this] { return makeDialog(); }, RecordAction::Add);
    refreshRecord();
}

void MoneyListPage::editRecord()
{
    if (!checkCurrentRow())
        return;
    const QString code = currentCode();
    try {
        // An opening bill needs a query to find whether it is referenced. Other kinds use ISSH
        // from the grid as last loaded.
        if (m_kind.isOpening() ? service().isReferenced(code)
                               : grid()->currentValue(QStringLiteral("ISSH")).toBool()) {
            ShowWarning(m_kind.lockedEdit);
            return;
        }
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    // The list is refreshed after the dialog whatever it returns; the result of runRecordDialog is
    // not used.
    runRecordDialog([this] { return makeDialog(); }, RecordAction::Edit, code);
    refreshRecord();
}

void MoneyListPage::delRecord()
{
    if (!checkCurrentRow())
        return;
    const QString code = currentCode();
    try {
        if (m_kind.isOpening() ? service().isReferenced(code)
                               : grid()->currentValue(QStringLiteral("ISSH")).toBool()) {
            ShowWarning(m_kind.lockedDelete);
            return;
        }
        if (!AskYesNo(m_kind.askDelete))
            return;
        // The state is checked again inside the deletion, which another client may have raced.
        if (service().remove(m_kind, code) == core::MoneyOutcome::Locked) {
            // After a Locked result the list reloads, so the row shows its current state.
            ShowWarning(m_kind.lockedDelete);
            refreshRecord();
            return;
        }
    } catch (const fb::DbError& e) {
        // A database error skips the refresh.
        ShowError(QStringLiteral("删除失败。错误信息：") + e.message());
        return;
    }
    refreshRecord();
}

void MoneyListPage::auditRecord()
{
    flip(true);
}

void MoneyListPage::unauditRecord()
{
    flip(false);
}

// Shared by 审核 and 去审: true audits the bill and false removes the audit.
void MoneyListPage::flip(bool audit)
{
    if (!grid()->hasCurrentRow()) {
        ShowTip(m_kind.noBillToAudit);
        return;
    }
    const QString already = audit ? QStringLiteral("此单据已经处于审核状态，不需执行此操作。")
                                  : QStringLiteral("此单据已经处于去审核状态，不需执行此操作。");
    // Uses the grid's ISSH. Auditing an audited bill, or unauditing an unaudited one, stops with
    // the 'already' warning before any database call.
    if (grid()->currentValue(QStringLiteral("ISSH")).toBool() == audit) {
        ShowWarning(already);
        return;
    }
    const QString code = currentCode();
    // Starts as NotFound and is replaced by the service's answer.
    core::MoneyOutcome outcome = core::MoneyOutcome::NotFound;
    try {
        outcome = audit ? service().audit(m_kind, code, Dm::current().userName)
                        : service().unaudit(m_kind, code, Dm::current().userName);
    } catch (const fb::DbError& e) {
        ShowError((audit ? QStringLiteral("单据审核失败。") : QStringLiteral("单据去审核失败。")) +
                  e.message());
        return;
    }
    switch (outcome) {
    case core::MoneyOutcome::Done:
        ShowTip(audit ? QStringLiteral("单据审核成功。") : QStringLiteral("单据去审核成功。"));
        break;
    // Another client may have changed the state after the grid loaded, so the service's answer
    // gets the same 'already' warning.
    case core::MoneyOutcome::AlreadyAudited:
    case core::MoneyOutcome::NotAudited:
        ShowWarning(already);
        break;
    // NotFound and every other outcome are reported as a bill that is missing.
    default:
        ShowWarning(QStringLiteral("单据不存在，原因：没保存或已被删除。"));
        break;
    }
    // Every outcome reloads the list; only a database error returns earlier.
    refreshRecord();
}

} // namespace hemu::ui
