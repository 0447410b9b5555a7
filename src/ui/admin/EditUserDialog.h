#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace hemu::ui {

/// The operator dialog (TfrmEditUser): "新增操作员" makes an operator of an employee,
/// "修改操作员" changes the selected one. Passwords are stored as hashes, so when editing
/// the password fields start empty and a blank password keeps the stored one.
class EditUserDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditUserDialog)

public:
    /// Code and name of a chosen employee; nothing when the choice was cancelled.
    using EmployeePick = std::optional<std::pair<QString, QString>>;
    using EmployeePicker = std::function<EmployeePick(QWidget* parent)>;

    /// adding: AddUser; otherwise EditUser on the operator whose code is given.
    EditUserDialog(bool adding, const QString& code = {}, QWidget* parent = nullptr);

    /// Replaces the employee choice (the employee picker of the master data, tests).
    static void setEmployeePicker(EmployeePicker picker);
    /// The employee choice in use.
    static EmployeePicker employeePicker();

    /// "保存(&S)": checks, saves and closes; stays open on a fault or failure.
    void save();
    /// Takes an employee as the operator (code and name).
    void setEmployee(const QString& code, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseEmployee();
    void load();

    bool m_adding;
    QString m_code;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_password2 = nullptr;
    QComboBox* m_state = nullptr;
    QComboBox* m_question = nullptr;
    QLineEdit* m_answer = nullptr;
    QLineEdit* m_note = nullptr;
};

} // namespace hemu::ui
