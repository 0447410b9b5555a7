#pragma once

#include "core/masterdata/Employee.h"
#include "ui/framework/BaseInputDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace hemu::ui {

class DataGrid;

/// The employee edit dialog (TfrmEditEmployee): automatic "E" codes, the code editable when
/// changing an employee (bills keep names, not codes), the department from its class tree and
/// "设为单据的默认经手人".
class EmployeeEditDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmployeeEditDialog)

public:
    /// listGrid: the employee list's grid when it is open, whose column titles become the labels.
    explicit EmployeeEditDialog(QWidget* parent = nullptr, const DataGrid* listGrid = nullptr);

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* sexCombo() const { return m_cbbSex; }
    QComboBox* stateCombo() const { return m_cbbState; }
    QDateEdit* dateEdit() const { return m_dDate; }
    QPlainTextEdit* noteEdit() const { return m_mmNote; }
    QCheckBox* autoCodeBox() const { return m_btnAutoCode; }
    QCheckBox* defaultBox() const { return m_btnDefault; }
    QString savedCode() const { return m_savedCode; }

    /// "工号自动编码" clicked: writes AutoEmpCode and fills or clears the code.
    void autoCodeClicked(bool on);

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& code) override;

private:
    void pickClass();
    core::Employee collect() const;
    QString nextCode() const;
    void writeDefault(const QString& name);

    QCheckBox* m_btnAutoCode = nullptr;
    QCheckBox* m_btnDefault = nullptr;
    QComboBox* m_cbbSex = nullptr;
    QComboBox* m_cbbState = nullptr;
    QDateEdit* m_dDate = nullptr;
    QPlainTextEdit* m_mmNote = nullptr;
    QString m_savedCode;
    QString m_loadedCode;
};

} // namespace hemu::ui
