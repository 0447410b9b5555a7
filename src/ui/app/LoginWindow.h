#pragma once

#include <QDialog>

#include "core/app/LoginService.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hemu {
class Dm;
}

namespace hemu::ui {

class OperatorCombo;

/// The login window (TfrmLogin, "系统登陆"): chooses the operator and checks the password.
/// Success sets the data module's operator, remembers the name as LastLoginUser and
/// closes with canLogin() true; "退 出(&C)" or closing leaves it false (the program ends).
class LoginWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginWindow)

public:
    explicit LoginWindow(Dm& dm, QWidget* parent = nullptr);

    bool canLogin() const { return m_canLogin; }

    OperatorCombo* operatorList() const { return m_operator; }
    QLineEdit* passwordEdit() const { return m_password; }
    /// "登 陆(&L)".
    void login();
    /// The "找回密码" link.
    void recoverPassword();

private:
    Dm& m_dm;
    core::LoginService m_service;
    OperatorCombo* m_operator = nullptr;
    QLineEdit* m_password = nullptr;
    bool m_canLogin = false;
};

} // namespace hemu::ui
