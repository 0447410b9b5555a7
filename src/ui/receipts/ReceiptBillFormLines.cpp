/*
 * Handles the receipt window's line grid: cells, picked bills, row deletion, the running total,
 * the pre-save check, the document it builds and the settled figures reloaded after an audit. Each
 * grid edit goes through setCell and signal blocking, then sets m_dirty and calls recalcTotal.
 * checkBill calls recalcTotal before comparing the total with the advance balance, then validates
 * the rows and builds document() for the header-text check. A row counts only when its code cell
 * is filled.
 */
#include "ui/receipts/ReceiptBillForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include "common/Messenger.h"
#include "core/bills/NumberFormats.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillHeaderTexts.h"
#include "ui/receipts/ReceiptColumns.h"

// The receipt window's line grid: cells, picked bills, deleted rows, the total, the check
// before saving, the document it stores and the settled figures read again after an audit.

namespace hemu::ui {

using namespace receipt;

QString ReceiptBillForm::cell(int row, int column) const
{
    // A missing item reads as empty, so rows never written still test as blank.
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void ReceiptBillForm::setCell(int row, int column, const QString& text, bool editable)
{
    // Each call replaces the item, so the flags and alignment are set again from scratch.
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (column >= kBill && column <= kPay)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(row, column, item);
}

void ReceiptBillForm::clearGrid()
{
    // Blocked so that rewriting 200 rows raises no item-change signals; every cell is recreated,
    // which also resets the editable flags.
    m_grid->blockSignals(true);
    for (int r = 0; r < kRows; ++r) {
        setCell(r, kNo, QString::number(r + 1));
        // Only the pay and note cells take typing in a cleared row.
        for (int c = kCode; c < kColumns; ++c)
            setCell(r, c, QString(), c == kPay || c == kNote);
    }
    m_grid->blockSignals(false);
}

void ReceiptBillForm::recalcTotal()
{
    Decimal total;
    for (int r = 0; r < kRows; ++r) {
        // A row adds to the total only when code, type and each money cell up to pay are filled; a
        // half-filled row is skipped rather than counted as zero.
        if (cell(r, kCode).isEmpty() || cell(r, kType).isEmpty() || cell(r, kYs).isEmpty() ||
            cell(r, kGeted).isEmpty() || cell(r, kOpen).isEmpty() || cell(r, kPay).isEmpty())
            continue;
        total += Decimal::fromString(cell(r, kPay));
    }
    m_edtTotal->setText(formats().moneyText(total));
}

void ReceiptBillForm::selectBills()
{
    // Only the code part of the partner text is passed to the picker.
    const QString cus = before(m_edtCus->text());
    if (cus.isEmpty()) {
        ShowWarning(m_side.pickNoPartner);
        return;
    }
    SelectBillDialog picker(m_side, cus, this);
    // With a hook, its return value replaces the modal result; if it returns false, nothing is
    // filled.
    if (dialogHook ? dialogHook(picker) : picker.exec() == QDialog::Accepted) {
        if (picker.isSelect())
            fillBills(picker.picked());
    }
}

void ReceiptBillForm::fillBills(const std::vector<SelectBillDialog::Picked>& picked)
{
    if (picked.empty())
        return;
    const int cursor = std::max(0, m_grid->currentRow());
    for (const SelectBillDialog::Picked& p : picked) {
        for (int r = 0; r < kRows; ++r) {
            // The cursor row is exempt because a single pick overwrites it; any other row with the
            // same code (case ignored) aborts the whole pick before anything is written.
            if (r != cursor && cell(r, kCode).compare(p.code, Qt::CaseInsensitive) == 0) {
                ShowWarning(QStringLiteral("表格中已存在相同业务单据信息，请重新选择。单号：") + p.code);
                return;
            }
        }
    }
    const bills::NumberFormats f = formats();
    m_grid->blockSignals(true);
    auto put = [&](int row, const SelectBillDialog::Picked& p) {
        const bills::SettledSource* src = bills::sourceOf(m_side, {}, p.code);
        // With no source found, the sign is 1 and the type text is empty. For a sign of -1 and an
        // open amount of 100, every money cell shows -100.
        const Decimal k = Decimal::fromInt(src ? src->sign : 1);
        setCell(row, kCode, p.code);
        setCell(row, kType, src ? src->typeText : QString());
        setCell(row, kBill, f.moneyText(p.billMoney * k));
        setCell(row, kYh, f.moneyText(p.yhMoney * k));
        setCell(row, kYs, f.moneyText(p.ysMoney * k));
        setCell(row, kGeted, f.moneyText(p.getedMoney * k));
        setCell(row, kOpen, f.moneyText(p.noMoney * k));
        // Pay starts as the open amount and is the only money cell left editable.
        setCell(row, kPay, f.moneyText(p.noMoney * k), true);
        m_grid->setCurrentCell(row, kPay);
    };
    if (picked.size() == 1) {
        put(cursor, picked.front());
    } else {
        std::size_t next = 0;
        // Multiple picks go into empty rows in order. With 3 picks and 2 empty rows, the third is
        // dropped and the warning follows.
        for (int r = 0; r < kRows && next < picked.size(); ++r) {
            if (cell(r, kCode).isEmpty())
                put(r, picked[next++]);
        }
        if (next < picked.size())
            ShowWarning(QStringLiteral(
                "您批量选择的信息条数已超出表格现有的空行数，部份被截断，请在下一张单中录入。"));
    }
    m_grid->blockSignals(false);
    m_dirty = true;
    recalcTotal();
}

void ReceiptBillForm::deleteRow(int row)
{
    // Removing and re-inserting at the end keeps the grid at kRows rows.
    m_grid->removeRow(row);
    m_grid->insertRow(kRows - 1);
    m_grid->blockSignals(true);
    int last = 0;
    // Filled rows keep their numbers. If rows numbered 1 to 5 are filled and 2 is deleted, the
    // rest stay 1, 3, 4, 5, and the empty rows continue from 6.
    for (int r = 0; r < kRows; ++r) {
        if (!cell(r, kCode).isEmpty())
            last = std::max(last, cell(r, kNo).toInt());
    }
    for (int r = 0; r < kRows; ++r) {
        if (cell(r, kCode).isEmpty()) {
            setCell(r, kNo, QString::number(++last));
            for (int c = kCode; c < kColumns; ++c)
                setCell(r, c, QString(), c == kPay || c == kNote);
        }
    }
    m_grid->blockSignals(false);
    m_dirty = true;
    recalcTotal();
}

bool ReceiptBillForm::checkBill()
{
    // The total is refreshed first so the advance check below compares a current figure.
    recalcTotal();
    if (code().isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"));
        m_edtCode->setFocus();
        return false;
    }
    if (m_edtEmp->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择经手人。"));
        return false;
    }
    if (m_cbbBank->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择结算帐户。"));
        m_cbbBank->setFocus();
        return false;
    }
    if (before(m_edtCus->text()).isEmpty()) {
        ShowWarning(m_side.noPartner);
        return false;
    }
    // With the advance box ticked, a total of 500 against a balance of 300 is refused.
    if (m_chkAdvance->isChecked() &&
        Decimal::fromString(m_edtTotal->text()) > Decimal::fromString(m_edtBalance->text())) {
        ShowWarning(m_side.advanceShort);
        return false;
    }
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
        if (cell(r, kCode).isEmpty())
            continue;
        for (int c = kType; c <= kPay; ++c) {
            // Every cell from type to pay must be filled, and pay must also parse as a number.
            if (cell(r, c).isEmpty() || (c == kPay && !Decimal::parse(cell(r, c)))) {
                ShowWarning(QStringLiteral("表格中的业务单据信息填写不完整。"));
                return false;
            }
        }
        any = true;
    }
    if (!any) {
        ShowWarning(QStringLiteral("表格中的业务单据信息填写不完整。"));
        return false;
    }
    return checkHeaderTexts(kind(), document().header, headerTextFields());
}

HeaderTextFields ReceiptBillForm::headerTextFields() const
{
    return {{QStringLiteral("MYBILLCODE"), m_edtMyCode}, {QStringLiteral("BILLNOTE"), m_edtNote}};
}

bills::BillDocument ReceiptBillForm::document() const
{
    bills::BillDocument doc;
    bills::BillHeader& h = doc.header;
    h.code = code();
    h.date = m_dDate->date();
    h.myCode = m_edtMyCode->text().trimmed();
    h.billMan = m_edtEmp->text().trimmed();
    h.cusCode = before(m_edtCus->text());
    h.cusName = after(m_edtCus->text());
    h.bankCode = before(m_cbbBank->currentText());
    h.bankName = after(m_cbbBank->currentText());
    h.drawsAdvance = m_chkAdvance->isChecked();
    h.billNote = m_edtNote->text();
    h.lastDate = m_lastDate;
    for (int r = 0; r < kRows; ++r) {
        // A row with a code but no pay amount is left out of the stored document.
        if (cell(r, kCode).isEmpty() || cell(r, kPay).isEmpty())
            continue;
        bills::BillLine l;
        // The line number is read from the number column, so gaps left by deleteRow carry into the
        // stored lines.
        l.sh = cell(r, kNo).toInt();
        l.refCode = cell(r, kCode);
        l.refType = cell(r, kType);
        l.money = Decimal::fromString(cell(r, kPay));
        l.note = m_grid->item(r, kNote) ? m_grid->item(r, kNote)->text() : QString();
        // The header amount is the sum of the stored lines' pay values.
        h.billMoney += l.money;
        doc.lines.push_back(l);
    }
    return doc;
}

void ReceiptBillForm::refreshSettled()
{
    // The audit changed what the referenced bills have settled: 已收 and 未收 of every line show
    // the stored figures again (the lines themselves are what was just saved).
    fb::ResultSet lines;
    try {
        // A database error is shown and leaves the grid as it was.
        lines = bills::receiptLines(Dm::current().connection(), m_side, code());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    const bills::NumberFormats f = formats();
    // The blocker releases the signals when the function returns.
    const QSignalBlocker block(m_grid);
    for (int i = 0; i < lines.size(); ++i) {
        const QString ref = lines.value(i, QStringLiteral("BUSBILLCODE")).toString().trimmed();
        auto money = [&](const char* c) {
            const QVariant v = lines.value(i, QString::fromLatin1(c));
            // A null or missing value leaves the cell empty.
            return v.isValid() && !v.isNull() ? f.moneyText(fb::toDecimal(v)) : QString();
        };
        for (int r = 0; r < kRows; ++r) {
            // Only the first grid row whose code matches (case ignored) is refreshed; the pay and
            // note cells are not touched.
            if (cell(r, kCode).compare(ref, Qt::CaseInsensitive) != 0)
                continue;
            setCell(r, kBill, money("BILLMONEY"));
            setCell(r, kYh, money("YHMONEY"));
            setCell(r, kYs, money("YSMONEY"));
            setCell(r, kGeted, money("GETED"));
            setCell(r, kOpen, money("NOMONEY"));
            break;
        }
    }
}

} // namespace hemu::ui
