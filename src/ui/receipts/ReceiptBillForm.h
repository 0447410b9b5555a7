#pragma once

#include <functional>

#include <QDialog>

#include "ui/bills/BillHeaderTexts.h"

#include "core/bills/BillDocument.h"
#include "core/bills/Settlement.h"
#include "ui/receipts/SelectBillDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace hemu::ui {

/// The sales receipt and purchase payment window (TfrmSXSKBill / TfrmJHFKBill): header with
/// code, date, own number, handler, partner, settlement account, advance balance, the
/// advance check box and the total; a line grid of 200 rows whose lines are referenced bills.
/// Only 本次收款 (column 8) and 备注说明 (9) take typing. Saving, auditing and printing go
/// through the bill engine; what differs between the two comes from the settlement table.
class ReceiptBillForm : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiptBillForm)

public:
    enum Mode
    {
        NewMode = 0,
        EditMode = 1,
        ViewMode = 2
    };
    static constexpr int kRows = 200;

    explicit ReceiptBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);

    // New, edit and view without the modal run (false when the bill is missing), and with it.
    bool prepareAdd();
    bool prepareEdit(const QString& code);
    bool prepareView(const QString& code);
    void addRecord();
    void editRecord(const QString& code);
    void viewRecord(const QString& code);

    /// Sets the partner as the partner picker does: code ")" name, and its advance balance.
    void setPartner(const QString& code, const QString& name);
    /// Puts picked bills into the grid (one replaces the cursor row, several fill empty rows).
    void fillBills(const std::vector<SelectBillDialog::Picked>& picked);
    /// btnSelectSP: opens the bill picker for the partner (`dialogHook` may drive it in tests).
    void selectBills();
    /// 删除选中行 without asking (the toolbar command asks first).
    void deleteRow(int row);
    void recalcTotal();
    bool checkBill();
    /// Checks and stores the bill (no questions asked); false when refused or failed.
    bool save();
    /// Audits what the window shows: a new bill must have been saved; changes are saved first.
    bool auditBill();
    void print();
    /// 保存 as in the other bill windows: check, store ("保存失败" when that fails), then
    /// audit at once with SaveAndSh or after the question whether to audit.
    void saveClicked();
    /// 审核 as in the other bill windows: auditBill, then "审核成功，本单据已生效！".
    void auditClicked();
    /// Something was typed or picked since the bill was opened, saved or cleared.
    bool isDirty() const { return m_dirty; }

    QString code() const;
    int opt() const { return m_opt; }
    QTableWidget* grid() const { return m_grid; }
    QComboBox* accountCombo() const { return m_cbbBank; }
    QCheckBox* advanceCheck() const { return m_chkAdvance; }
    QLineEdit* totalEdit() const { return m_edtTotal; }
    QLineEdit* balanceEdit() const { return m_edtBalance; }
    QLineEdit* partnerEdit() const { return m_edtCus; }
    QLineEdit* handlerEdit() const { return m_edtEmp; }
    QLabel* stamp() const { return m_stamp; }

    /// Called with the picker before it runs modally; when it returns false the picker does not
    /// run and its state is taken as it is (tests).
    std::function<bool(SelectBillDialog&)> dialogHook;

protected:
    /// Every way out passes here: unsaved changes of a bill that can still be saved bring the
    /// other bill windows' question; a save refused on the way out keeps the window open.
    void done(int result) override;
    /// The operator's rights of the list's menu item apply to the window's buttons.
    void showEvent(QShowEvent* event) override;

private:
    HeaderTextFields headerTextFields() const;
    void buildUi();
    /// Writes the checked bill; false after the reason was shown.
    bool store();
    /// Audits the stored bill; false after the reason was shown.
    bool auditStored();
    void clearGrid();
    void fillAccounts();
    bool load(const QString& code);
    void applyMode();
    bills::BillDocument document() const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text, bool editable = false);

    const bills::BillKind& m_kind;
    const bills::SettleSide& m_side;
    int m_opt = NewMode;
    bool m_audited = false;
    bool m_dirty = false;
    bool m_closing = false;
    QString m_lastDate;
    QLabel* m_title = nullptr;
    QLabel* m_stamp = nullptr;
    QLabel* m_stampNo = nullptr;
    QLineEdit* m_edtCode = nullptr;
    QDateEdit* m_dDate = nullptr;
    QLineEdit* m_edtMyCode = nullptr;
    QLineEdit* m_edtEmp = nullptr;
    QLineEdit* m_edtCus = nullptr;
    QComboBox* m_cbbBank = nullptr;
    QLineEdit* m_edtBalance = nullptr;
    QCheckBox* m_chkAdvance = nullptr;
    QLineEdit* m_edtTotal = nullptr;
    QLineEdit* m_edtNote = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnAudit = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPushButton* m_btnSelect = nullptr;
    QPushButton* m_btnDelRow = nullptr;
};

} // namespace hemu::ui
