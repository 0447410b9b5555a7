/*
 * Declares the own-password dialog. Its LoginService is built from the data module, and the
 * operator field has no accessor because it only shows the logged-in user.
 */
#pragma once

#include <QDialog>

#include "core/app/LoginService.h"

class QLineEdit;

namespace hemu {
class Dm;
}

namespace hemu::ui {

/// The logged-in operator changes his own password (TfrmModPWD, "修改当前用户密码").
class ModPwdWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModPwdWindow)

public:
    explicit ModPwdWindow(Dm& dm, QWidget* parent = nullptr);

    QLineEdit* oldEdit() const { return m_old; }
    QLineEdit* newEdit() const { return m_new; }
    QLineEdit* repeatEdit() const { return m_repeat; }
    /// "保存(&S)".
    void save();

private:
    core::LoginService m_service;
    QLineEdit* m_operator = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_repeat = nullptr;
};

} // namespace hemu::ui
