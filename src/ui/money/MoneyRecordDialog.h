#pragma once

#include "core/money/MoneyKind.h"
#include "core/money/MoneyService.h"
#include "ui/framework/BaseInputDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace hemu::ui {

class DataGrid;

/// The record dialog of the money records, one class for the three of them, shaped by the
/// kind it is given: TfrmInitMoneyBill (opening receivable/payable: partner, handler,
/// 期初金额), TfrmYsYfMoneyBill (advance receipt/payment: account, partner, handler, 本次金额,
/// 审核) and TfrmSZBill (income/expense: account, 收支类型, 费用类型, handler, 收支金额, 审核).
/// Opening balances are live once saved; the other two are saved as drafts and take effect
/// through 审核(&Y), which is allowed only after a save in this dialog.
class MoneyRecordDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyRecordDialog)

public:
    MoneyRecordDialog(const core::MoneyKind& kind, QWidget* parent = nullptr,
                      const DataGrid* listGrid = nullptr);

    const core::MoneyKind& kind() const { return m_kind; }
    QLineEdit* edit(const QString& objectName) const;
    QComboBox* bankCombo() const { return m_cbbBank; }
    QComboBox* szTypeCombo() const { return m_cbbSZType; }
    QDateEdit* dateEdit() const { return m_dtpDate; }
    QPlainTextEdit* noteEdit() const { return m_edtNote; }
    QPushButton* auditButton() const { return m_btnAudit; }
    /// Whether the record was saved in this dialog (FIfSave).
    bool savedHere() const { return m_savedHere; }

    /// Sets the partner field ("code)name"), as the picker does.
    void setPartner(const QString& code, const QString& name);
    /// The 保存 button.
    void saveRecord();
    /// The 审核(&Y) button.
    void auditRecord();

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& code) override;

private:
    /// Whether the operator's rights allow the list button `control` of this kind's window.
    bool allows(const char* control) const;
    core::MoneyRecord collect() const;
    void fillAccounts(const QString& keep = {});
    void pickPartner();
    void pickEmployee();
    void pickFeeType();

    core::MoneyKind m_kind;
    QDateEdit* m_dtpDate = nullptr;
    QComboBox* m_cbbBank = nullptr;
    QComboBox* m_cbbSZType = nullptr;
    QPlainTextEdit* m_edtNote = nullptr;
    QPushButton* m_btnAudit = nullptr;
    bool m_savedHere = false;
};

} // namespace hemu::ui
