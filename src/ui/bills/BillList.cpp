/*
 * List window for one bill kind. searchRecord fills the master grid through readBillList, and
 * loadDetail fills the line grid for the current code. Each action checks the current row first,
 * then works through a ReceiptBillForm for settlement-side kinds, a form from createBillWindow, or
 * BillService. Most actions end with reloadAt, which repeats m_search and puts the caret back on
 * the bill. m_kind is held by reference, so the kind must outlive the window.
 */
#include "ui/bills/BillList.h"

#include <functional>
#include <memory>

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/Messenger.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/BillService.h"
#include "core/bills/OrderState.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/bills/BillColumns.h"
#include "ui/bills/BillWindows.h"
#include "ui/bills/TradeBillForm.h"
#include "ui/receipts/ReceiptBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/printing/ShowReport.h"

namespace hemu::ui {

namespace {

// Null or invalid values become nullopt, so orderCompleted sees a missing quantity rather than
// zero.
std::optional<Decimal> decimalOrNothing(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return fb::toDecimal(v);
}

} // namespace

BillList::BillList(const bills::BillKind& kind, QWidget* parent) : BaseDataManager(parent), m_kind(kind)
{
    setObjectName(kind.windowName);
    setWindowTitle(kind.listCaption);
    std::vector<GridColumn> columns = billHeaderColumns(kind);
    // For orders the state column is inserted second, right after the first header column.
    if (kind.isOrder()) {
        columns.insert(columns.begin() + 1,
                       gridColumn(QStringLiteral("DHSTATE"), QStringLiteral("订单状态")));
        // Unaudited rows are red; a fully delivered order is green even while a draft.
        master()->model()->setRowColor([](const RowsModel& m, int row) {
            if (bills::orderCompleted(decimalOrNothing(m.value(row, QStringLiteral("BILLQTY"))),
                                      decimalOrNothing(m.value(row, QStringLiteral("BILLDHQTY")))))
                return QColor(Qt::darkGreen);
            // An invalid QColor leaves an audited row in the default colour.
            return m.value(row, QStringLiteral("ISSH")).toBool() ? QColor() : QColor(Qt::red);
        });
        QRadioButton* over = addOptionButton(QStringLiteral("btnOver"), QStringLiteral("已完成订单"));
        QRadioButton* noOver = addOptionButton(QStringLiteral("btnNoOver"), QStringLiteral("未完成订单"));
        connect(over, &QRadioButton::clicked, this, [this] { completedChosen(true); });
        connect(noOver, &QRadioButton::clicked, this, [this] { completedChosen(false); });
    }
    master()->setColumns(columns);
    detail()->setColumns(billLineColumns(kind));
    if (kind.listAuditSetsOver) {
        QRadioButton* overed = addOptionButton(QStringLiteral("btnOvered"), QStringLiteral("已结算单据"));
        QRadioButton* noOver = addOptionButton(QStringLiteral("btnNoOver"), QStringLiteral("未结算单据"));
        connect(overed, &QRadioButton::clicked, this, [this] { settledChosen(true); });
        connect(noOver, &QRadioButton::clicked, this, [this] { settledChosen(false); });
    }
    fillComboBoxField();
    // The first load uses the window's current search.
    runSearch(m_search);
}

TradeBillForm* BillList::createBillForm()
{
    return createBillWindow(m_kind, this);
}

void BillList::settledChosen(bool settled)
{
    // The current search is kept, but its state is forced to Audited.
    bills::BillSearch s = m_search;
    s.state = bills::BillState::Audited;
    s.settled = settled ? bills::SettledFilter::Settled : bills::SettledFilter::Unsettled;
    runSearch(s);
}

void BillList::completedChosen(bool completed)
{
    // This starts from this month's search, so any other criteria of m_search are dropped.
    bills::BillSearch s = bills::BillSearch::thisMonth();
    s.delivered = completed ? bills::OrderFilter::Completed : bills::OrderFilter::Open;
    runSearch(s);
}

QString BillList::noBillText() const
{
    return m_kind.noBillText;
}

QString BillList::noCodeToViewText() const
{
    return m_kind.noCodeToViewText;
}

void BillList::runBillForm(const std::function<void(TradeBillForm&)>& run)
{
    try {
        // The unique_ptr deletes the form once `run` returns or throws.
        std::unique_ptr<TradeBillForm> form(createBillForm());
        run(*form);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打开窗体失败。") + QString::fromUtf8(e.what()));
    }
}

QString BillList::currentCode() const
{
    return hasCurrentRow() ? currentValue(QStringLiteral("BILLCODE")).toString().trimmed() : QString();
}

void BillList::fillComboBoxField()
{
    fieldCombo()->clear();
    for (const bills::BillSearchField& f : bills::searchFields(m_kind))
        addSearchField(f.column, f.caption);
    // Index -1 leaves no search field selected at first.
    fieldCombo()->setCurrentIndex(-1);
}

void BillList::searchRecord(const bills::BillSearch& search)
{
    try {
        master()->model()->setRows(bills::readBillList(Dm::current().connection(), m_kind, search));
        // The first bill becomes current so that loadDetail has a code to read.
        if (master()->model()->rowCount() > 0)
            master()->setCurrentSourceRow(0);

    } catch (const fb::DbError& e) {
        // A failed search empties the master grid, so no stale bills stay in view.
        master()->model()->clear();
        ShowError(e.message());
    }
    // This runs on success and on failure; with no current row, the detail grid is cleared.
    loadDetail();
}

void BillList::loadDetail()
{
    const QString code = currentCode();
    if (code.isEmpty()) {
        detail()->model()->clear();
        return;
    }
    try {
        detail()->model()->setRows(bills::readBillLines(Dm::current().connection(), m_kind, code));
        detail()->fitColumns();
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
}

void BillList::reloadAt(const QString& billCode)
{
    searchRecord(m_search);
    RowsModel* m = master()->model();
    // Codes are compared trimmed. When no code matches, including the empty code used after a
    // delete, the first row that searchRecord made current stays current.
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->value(r, QStringLiteral("BILLCODE")).toString().trimmed() == billCode.trimmed()) {
            master()->setCurrentSourceRow(r);
            break;
        }
    }
    // The detail is reloaded here because the current row may have moved since searchRecord loaded
    // it.
    loadDetail();
}

void BillList::addRecord()
{
    QString code;
    // Settlement-side kinds use a ReceiptBillForm on the stack, and its code is read after
    // addRecord returns.
    if (bills::settleSide(m_kind)) {
        ReceiptBillForm form(m_kind, this);
        form.addRecord();
        reloadAt(form.code());
        return;
    }
    // `code` stays empty if the form fails to open, so reloadAt then keeps the first row.
    runBillForm([&code](TradeBillForm& form) {
        form.addRecord();
        code = form.codeEdit()->text();
    });
    reloadAt(code);
}

void BillList::editRecord()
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
    if (bills::settleSide(m_kind)) {
        ReceiptBillForm form(m_kind, this);
        form.editRecord(code);
    } else {
        runBillForm([&code](TradeBillForm& form) { form.editRecord(code); });
    }
    // The list is reloaded after every edit attempt, whatever its outcome.
    reloadAt(code);
}

void BillList::viewRecord()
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
    if (bills::settleSide(m_kind)) {
        ReceiptBillForm form(m_kind, this);
        form.viewRecord(code);
    } else {
        runBillForm([&code](TradeBillForm& form) { form.viewRecord(code); });
    }
    // Viewing only refreshes the lines; the master grid is not reloaded.
    loadDetail();
}

void BillList::delRecord()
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
    if (!AskYesNo(m_kind.deleteQuestion))
        return;
    try {
        // An AlreadyAudited outcome from the service gets the same warning as the list's own ISSH
        // check.
        if (bills::BillService(Dm::current()).remove(m_kind, currentCode()) ==
            bills::BillOutcome::AlreadyAudited)
            ShowWarning(audited);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("单据删除失败。错误信息：") + e.message());
    }
    // The empty code lands the caret on the first bill after the reload.
    reloadAt(QString());
}

void BillList::printRecord()
{
    if (!hasCurrentRow()) {
        ShowWarning(QStringLiteral("没有数据可打印。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // The list is reloaded only when ShowReport returns true.
    if (ShowReport(m_kind.printKind, code, this))
        reloadAt(code);
}

bool BillList::mayChangeAudit(bool audited, const QString& already) const
{
    if (!hasCurrentRow()) {
        ShowTip(noBillText());
        return false;
    }
    // Compares the row's ISSH flag with the state being asked for: auditing an audited bill, or
    // un-auditing an unaudited one, stops here.
    if (currentValue(QStringLiteral("ISSH")).toBool() == audited) {
        ShowWarning(already);
        return false;
    }
    return true;
}

void BillList::auditRecord()
{
    const QString already = QStringLiteral("单据已经处于审核状态，不需执行此操作。");
    if (!mayChangeAudit(true, already))
        return;
    const QString code = currentCode();
    try {
        // Any outcome other than Done or AlreadyAudited is reported with the kind's no-bill text.
        switch (bills::BillService(Dm::current()).audit(m_kind, code, true)) {
        case bills::BillOutcome::Done:
            ShowTip(QStringLiteral("审核成功"));
            break;
        case bills::BillOutcome::AlreadyAudited:
            ShowWarning(already);
            break;
        default:
            ShowTip(noBillText());
            break;
        }
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("单据审核失败。") + e.message());
    }
    // The list is reloaded even after a database error.
    reloadAt(code);
}

void BillList::unauditRecord()
{
    const QString already = m_kind.notAuditedText;
    if (!mayChangeAudit(false, already))
        return;
    const QString code = currentCode();
    try {
        bills::BillService svc(Dm::current());
        // A bill already settled against is refused before unaudit is tried; a Settled outcome
        // from unaudit gets the same warning.
        if (svc.isSettledAgainst(m_kind, code)) {
            ShowWarning(m_kind.settleRefusal);
            // This early return skips the reload at the end.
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
