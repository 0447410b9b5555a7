#include "ui/app/ModPwdWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Dm.h"
#include "ui/app/FormKeys.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

ModPwdWindow::ModPwdWindow(Dm& dm, QWidget* parent) : QDialog(parent), m_service(dm)
{
    setObjectName(QStringLiteral("frmModPWD"));
    setWindowTitle(QStringLiteral("修改当前用户密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"]{background:#EBEBEB;color:#303030;}"));

    m_operator = new QLineEdit(dm.userName.trimmed(), this);
    m_operator->setObjectName(QStringLiteral("edtUserName"));
    m_operator->setReadOnly(true);
    m_operator->setFocusPolicy(Qt::NoFocus);
    m_old = newPasswordEdit(this, "edtOldPassword");
    m_new = newPasswordEdit(this, "edtNewPassword");
    m_repeat = newPasswordEdit(this, "edtNewPassword2");

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(save, &QPushButton::clicked, this, &ModPwdWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), m_operator);
    form->addRow(QStringLiteral("旧密码"), m_old);
    form->addRow(QStringLiteral("输入新密码"), m_new);
    form->addRow(QStringLiteral("再次输入新密码"), m_repeat);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(380);
    adjustSize();
    FormKeys::install(this);
    m_old->setFocus();
}

void ModPwdWindow::save()
{
    const core::Reply reply =
        m_service.changeOwnPassword(m_operator->text(), m_old->text(), m_new->text(), m_repeat->text());
    reply.show();
    switch (reply.field) {
    case core::LoginService::OldPasswordField:
        m_old->setFocus();
        break;
    case core::LoginService::RepeatPasswordField:
        m_repeat->setFocus();
        m_repeat->selectAll();
        break;
    default:
        break;
    }
    if (reply.level == core::Reply::Level::Tip)
        accept();
}

} // namespace hemu::ui
