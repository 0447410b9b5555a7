/*
 * Builds the login dialog over a LoginService bound to the data module. It has an operator
 * drop-down that queries active operator names only when opened, and a masked password field.
 * login() checks the pair through the service, records the name as the last login and closes
 * accepted with m_canLogin set; any failure leaves the dialog open. The recovery link opens
 * GetPasswordWindow modally, seeded with the shown name.
 */
#include "ui/app/LoginWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/app/FormKeys.h"
#include "ui/app/GetPasswordWindow.h"
#include "ui/app/OperatorCombo.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

LoginWindow::LoginWindow(Dm& dm, QWidget* parent) : QDialog(parent), m_dm(dm), m_service(dm)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* banner = new QLabel(QStringLiteral("禾木进销存高级版"), this);
    banner->setObjectName(QStringLiteral("lbTitle"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(64);
    banner->setStyleSheet(
        QStringLiteral("background:#2F7FD8;color:#FFFFFF;font-size:22px;font-weight:bold;"));

    m_operator = new OperatorCombo(this);
    m_operator->setObjectName(QStringLiteral("cbbUser"));
    // The loader runs each time the list opens; a database error is shown and yields an empty list
    // instead of escaping from the popup.
    m_operator->setLoader([this]() -> QStringList {
        try {
            return m_service.activeOperatorNames();
        } catch (const fb::DbError& e) {
            ShowError(e.message());
            return {};
        }
    });
    // At start only the last login name is shown, without a query; the full list is filled when
    // opened.
    m_operator->setName(m_dm.settings().LastLoginUser.trimmed());

    m_password = newPasswordEdit(this, "edtPassword");

    auto* hint = new QLabel(QStringLiteral("初次使用密码为空，请直接点击登陆！"), this);
    hint->setObjectName(QStringLiteral("lbHint"));
    hint->setStyleSheet(QStringLiteral("color:#808080;"));
    auto* link = new QPushButton(QStringLiteral("找回密码"), this);
    link->setObjectName(QStringLiteral("lbGetPassword"));
    link->setFlat(true);
    link->setAutoDefault(false);
    link->setStyleSheet(QStringLiteral("QPushButton{color:#1F5FAF;text-decoration:underline;border:none;}"));
    // The link takes no focus, so Tab and FormKeys skip it and only the mouse reaches it.
    link->setFocusPolicy(Qt::NoFocus);

    auto* loginButton = new QPushButton(QStringLiteral("登 陆(&L)"), this);
    loginButton->setObjectName(QStringLiteral("btnLogin"));
    loginButton->setDefault(true);
    auto* quitButton = new QPushButton(QStringLiteral("退 出(&C)"), this);
    quitButton->setObjectName(QStringLiteral("btnClose"));
    quitButton->setAutoDefault(false);
    connect(loginButton, &QPushButton::clicked, this, &LoginWindow::login);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(link, &QPushButton::clicked, this, &LoginWindow::recoverPassword);
    // Enter in the password logs in directly; the field is released from FormKeys below so Enter
    // is not turned into Tab first.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginWindow::login);

    auto* form = new QFormLayout;
    form->setContentsMargins(40, 16, 40, 0);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("操作员"), m_operator);
    form->addRow(QStringLiteral("密    码"), m_password);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(hint);
    hintRow->addStretch();
    hintRow->addWidget(link);
    form->addRow(hintRow);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(40, 0, 40, 16);
    buttons->addStretch();
    buttons->addWidget(loginButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 270);

    FormKeys::install(this)->release(m_password); // Enter in the password logs in
    m_password->setFocus();
}

void LoginWindow::login()
{
    const QString name = m_operator->currentText().trimmed();
    if (name.isEmpty()) {
        ShowTip(QStringLiteral("操作员名称不能为空。"));
        // Opening the list reloads the operators, so the user can pick one straight away.
        m_operator->showPopup();
        return;
    }
    bool ok = false;
    try {
        ok = m_service.checkLogin(name, m_password->text());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    if (!ok) {
        ShowTip(QStringLiteral("操作员或密码不正确。"));
        m_password->setFocus();
        // Selecting the wrong password lets the next keystrokes replace it.
        m_password->selectAll();
        return;
    }
    // The name is remembered only after a successful check.
    m_service.rememberLastLogin(name);
    m_canLogin = true;
    accept();
}

void LoginWindow::recoverPassword()
{
    GetPasswordWindow window(m_dm, m_operator->currentText().trimmed(), this);
    window.exec();
}

} // namespace hemu::ui
