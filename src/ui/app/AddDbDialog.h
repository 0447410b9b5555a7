#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace hemu::core {
class AccountSetService;
}

namespace hemu::ui {

/// The new-account-set dialog (TfrmAddDB, "新建账套"): a name, a description and the new
/// account set's own password, typed twice; "确定(&Y)" copies the template and records the
/// account set in the catalogue with that password (no account set gets a built-in one).
class AddDbDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddDbDialog)

public:
    AddDbDialog(core::AccountSetService& service, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* password2Edit() const { return m_password2; }
    void save();

private:
    core::AccountSetService& m_service;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_password2 = nullptr;
};

} // namespace hemu::ui
