#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace hemu::core {
class AccountSetService;
}

namespace hemu::ui {

/// The new-account-set dialog (TfrmAddDB, "新建账套"): a name and a description; "确定(&Y)"
/// copies the template and records the account set in the catalogue.
class AddDbDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddDbDialog)

public:
    AddDbDialog(core::AccountSetService& service, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    void save();

private:
    core::AccountSetService& m_service;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_note = nullptr;
};

} // namespace hemu::ui
