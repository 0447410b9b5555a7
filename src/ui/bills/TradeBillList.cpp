/*
 * Lists the bills of one trade kind and their lines, and runs new, edit, view, delete, print,
 * audit and un-audit on them. The constructor sets both grids' columns from the kind, fills the
 * search field list and runs the stored search. searchRecord fills the master grid, puts the caret
 * on its first row and calls loadDetail, which loads the lines of the current bill. Entry
 * operations open a TradeBillForm through runBillForm; afterwards reloadAt searches again and
 * returns the caret to the bill worked on. Delete, audit and un-audit go through BillService, and
 * each outcome it returns is turned into a message.
 */
#include "ui/bills/TradeBillList.h"

#include <functional>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/Messenger.h"
#include "core/bills/BillService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/bills/BillColumns.h"
#include "ui/bills/TradeBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/printing/ShowReport.h"

namespace hemu::ui {

namespace {

/// What a kind's list says when there is no bill to work on.
struct NoBillWords
{
    const char* noBill;
    const char* noCodeToView;
};

// Sales and purchase returns share their wording, and so do customer and purchase orders; every
// other kind gets the generic sentences.
NoBillWords noBillWords(bills::KindId id)
{
    switch (id) {
    case bills::KindId::SalesDelivery:
        return {"当前没有销售送货单据。", "请选择一张销售送货单后点查看。"};
    case bills::KindId::SalesReturn:
    case bills::KindId::PurchaseReturn:
        return {"当前没有退货单据。", "请选择一张退货单后点查看。"};
    case bills::KindId::CustomerOrder:
    case bills::KindId::PurchaseOrder:
        return {"当前没有订单据。", "请选择一张订单后点查看。"};
    default:
        return {"当前没有单据。", "请选择一单后点查看。"};
    }
}

} // namespace

TradeBillList::TradeBillList(const bills::BillKind& kind, QWidget* parent)
    : BaseDataManager(parent), m_kind(kind)
{
    setObjectName(kind.windowName);
    setWindowTitle(kind.listCaption);
    master()->setColumns(billHeaderColumns(kind));
    detail()->setColumns(billLineColumns(kind));
    fillComboBoxField();
    runSearch(m_search);
}

TradeBillForm* TradeBillList::createBillForm()
{
    return new TradeBillForm(m_kind, this);
}

QString TradeBillList::noBillText() const
{
    return QString::fromUtf8(noBillWords(m_kind.id).noBill);
}

QString TradeBillList::noCodeToViewText() const
{
    return QString::fromUtf8(noBillWords(m_kind.id).noCodeToView);
}

// The form gets this list as its Qt parent, but the unique_ptr deletes it as soon as `run`
// returns. An exception from creating the form or from `run` is shown as an error and not passed
// on, so the caller still reloads.
void TradeBillList::runBillForm(const std::function<void(TradeBillForm&)>& run)
{
    try {
        std::unique_ptr<TradeBillForm> form(createBillForm());
        run(*form);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

QString TradeBillList::currentCode() const
{
    // The code is trimmed so that it matches the trimmed comparison in reloadAt.
    return hasCurrentRow() ? currentValue(QStringLiteral("BILLCODE")).toString().trimmed() : QString();
}

void TradeBillList::fillComboBoxField()
{
    fieldCombo()->clear();
    for (const bills::BillSearchField& f : bills::searchFields(m_kind))
        addSearchField(f.column, f.caption);
    // Index -1 leaves no search field chosen after the combo is refilled.
    fieldCombo()->setCurrentIndex(-1);
}

void TradeBillList::searchRecord(const bills::BillSearch& search)
{
    const core::ListQuery q = bills::billListQuery(m_kind, search);
    try {
        // The first row is made current so that the detail grid has a bill to show.
        master()->model()->setRows(fb::select(Dm::current().connection(), q.sql(), q.params));
        if (master()->model()->rowCount() > 0)
            master()->setCurrentSourceRow(0);

    } catch (const fb::DbError& e) {
        // On a database error the master grid is emptied, so the loadDetail call that follows
        // finds no code and clears the lines as well.
        master()->model()->clear();
        ShowError(e.message());
    }
    // loadDetail runs on both the success path and the error path, so the lines always follow the
    // master grid.
    loadDetail();
}

void TradeBillList::loadDetail()
{
    const QString code = currentCode();
    // With no current bill the old lines are cleared rather than left on screen.
    if (code.isEmpty()) {
        detail()->model()->clear();
        return;
    }
    try {
        detail()->model()->setRows(fb::select(Dm::current().connection(), bills::billLinesSql(m_kind),
                                              {{QStringLiteral("sCode"), code}}));
        detail()->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

// searchRecord already loads the lines of row 0; once the caret has moved to the wanted code,
// loadDetail runs again so the lines match that row. When the code is empty or not found, the
// caret stays on the first row.
void TradeBillList::reloadAt(const QString& billCode)
{
    searchRecord(m_search);
    RowsModel* m = master()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->value(r, QStringLiteral("BILLCODE")).toString().trimmed() == billCode.trimmed()) {
            master()->setCurrentSourceRow(r);
            break;
        }
    }
    loadDetail();
}

void TradeBillList::addRecord()
{
    QString code;
    // The code is read from the form after addRecord returns, so the list can put the caret on the
    // bill just entered. If the form failed to open, the code stays empty.
    runBillForm([&code](TradeBillForm& form) {
        form.addRecord();
        code = form.codeEdit()->text();
    });
    reloadAt(code);
}

void TradeBillList::editRecord()
{
    if (!hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    // Audited bills are refused here, before any form is opened.
    if (currentValue(QStringLiteral("ISSH")).toBool()) {
        ShowWarning(QStringLiteral("已审核的单据不能修改，请点击去审后再修改。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("请选择一张单据后点修改。"));
        return;
    }
    runBillForm([&code](TradeBillForm& form) { form.editRecord(code); });
    reloadAt(code);
}

void TradeBillList::viewRecord()
{
    if (!hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty()) {
        ShowWarning(noCodeToViewText());
        return;
    }
    runBillForm([&code](TradeBillForm& form) { form.viewRecord(code); });
    // Viewing changes nothing, so only the lines are reloaded and the master rows keep their
    // state.
    loadDetail();
}

void TradeBillList::delRecord()
{
    if (!hasCurrentRow()) {
        ShowWarning(QStringLiteral("当前没有记录。"));
        return;
    }
    const QString audited = QStringLiteral("单据已审核不能删除，请点击去审后再删除。");
    if (currentValue(QStringLiteral("ISSH")).toBool()) {
        ShowWarning(audited);
        return;
    }
    if (!AskYesNo(QStringLiteral("是否真的要删除当前选中的单据？")))
        return;
    try {
        // The service checks the audit state again, so a bill audited after the list was loaded is
        // still refused.
        if (bills::BillService(Dm::current()).remove(m_kind, currentCode()) ==
            bills::BillOutcome::AlreadyAudited)
            ShowWarning(audited);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("单据删除失败。错误信息：") + e.message());
    }
    // Reloading with an empty code puts the caret on the first row, because the deleted bill is
    // gone.
    reloadAt(QString());
}

void TradeBillList::printRecord()
{
    if (!hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // The list reloads only when ShowReport returns true.
    if (ShowReport(m_kind.printKind, code, this))
        reloadAt(code);
}

bool TradeBillList::mayChangeAudit(bool audited, const QString& already) const
{
    if (!hasCurrentRow()) {
        ShowTip(noBillText());
        return false;
    }
    // The stored ISSH flag is compared with the target state. For example, audit asks for true, so
    // a bill whose ISSH is already true is refused.
    if (currentValue(QStringLiteral("ISSH")).toBool() == audited) {
        ShowWarning(already);
        return false;
    }
    return true;
}

void TradeBillList::confirRecord()
{
    const QString already = QStringLiteral("单据已经处于审核状态，不需执行此操作。");
    if (!mayChangeAudit(true, already))
        return;
    const QString code = currentCode();
    try {
        switch (bills::BillService(Dm::current()).audit(m_kind, code, true)) {
        case bills::BillOutcome::Done:
            ShowTip(QStringLiteral("审核成功"));
            break;
        case bills::BillOutcome::AlreadyAudited:
            ShowWarning(already);
            break;
        // Any other outcome, such as a bill that no longer exists, is reported as having no bill.
        default:
            ShowTip(noBillText());
            break;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("单据审核失败。") + e.message());
    }
    reloadAt(code);
}

void TradeBillList::cancelRecord()
{
    const QString already = QStringLiteral("单据已经处于未审核状态，不需执行此操作。");
    if (!mayChangeAudit(false, already))
        return;
    const QString code = currentCode();
    try {
        bills::BillService svc(Dm::current());
        // The settlement check comes before un-auditing. Returning here skips reloadAt, while the
        // service can still answer Settled on its own.
        if (svc.isSettledAgainst(m_kind, code)) {
            ShowWarning(m_kind.settleRefusal);
            return;
        }
        switch (svc.unaudit(m_kind, code)) {
        case bills::BillOutcome::Done:
            ShowTip(QStringLiteral("去审成功。"));
            break;
        case bills::BillOutcome::Settled:
            ShowWarning(m_kind.settleRefusal);
            break;
        case bills::BillOutcome::NotAudited:
            ShowWarning(already);
            break;
        default:
            ShowTip(noBillText());
            break;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("单据去审失败。") + e.message());
    }
    reloadAt(code);
}

} // namespace hemu::ui
