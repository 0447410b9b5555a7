#pragma once

#include "core/masterdata/Bank.h"
#include "ui/framework/BaseInputDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

class DataGrid;

/// The settlement account dialog (TfrmEditBank): code, name, opening balance, state, note,
/// and "修改编码" changing the code in every money bill at once.
class BankEditDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankEditDialog)

public:
    explicit BankEditDialog(QWidget* parent = nullptr, const DataGrid* listGrid = nullptr);

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* stateCombo() const { return m_cbbState; }
    QPushButton* editCodeButton() const { return m_btnEditCode; }

    /// "修改编码".
    void editCode();

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& code) override;

private:
    core::Bank collect() const;

    QPushButton* m_btnEditCode = nullptr;
    QComboBox* m_cbbState = nullptr;
    QString m_loadedCode;
};

} // namespace hemu::ui
