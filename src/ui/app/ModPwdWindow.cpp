/*
 * Lets the logged-in operator change his own password. The name comes read-only from the data
 * module's userName, and save() sends it with the old password and the new one typed twice to
 * LoginService. The reply is always shown, and a refused old or repeated password takes the focus.
 * Only a Tip-level reply closes the dialog as accepted.
 */
#include "ui/app/ModPwdWindow.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "data/Dm.h"
#include "ui/app/AccountDialogParts.h"
#include "ui/app/FormKeys.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

ModPwdWindow::ModPwdWindow(Dm& dm, QWidget* parent) : QDialog(parent), m_service(dm)
{
    setObjectName(QStringLiteral("frmModPWD"));
    setWindowTitle(QStringLiteral("修改当前用户密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Greys read-only inputs, here the operator name, so they stand apart from the editable ones.
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"]{background:#EBEBEB;color:#303030;}"));

    m_operator = newShownField(this, "edtUserName", dm.userName.trimmed());
    m_old = newPasswordEdit(this, "edtOldPassword");
    m_new = newPasswordEdit(this, "edtNewPassword");
    m_repeat = newPasswordEdit(this, "edtNewPassword2");

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    QPushButton* close = newCloseButton(this);
    connect(save, &QPushButton::clicked, this, &ModPwdWindow::save);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), m_operator);
    form->addRow(QStringLiteral("旧密码"), m_old);
    form->addRow(QStringLiteral("输入新密码"), m_new);
    form->addRow(QStringLiteral("再次输入新密码"), m_repeat);
    layOutAccountDialog(this, form, nullptr, {save, close}, 380);
    FormKeys::install(this);
    m_old->setFocus();
}

void ModPwdWindow::save()
{
    const core::Reply reply =
        m_service.changeOwnPassword(m_operator->text(), m_old->text(), m_new->text(), m_repeat->text());
    reply.show();
    focusRefusedField(reply.field, {{core::LoginService::OldPasswordField, m_old},
                                    {core::LoginService::RepeatPasswordField, m_repeat}});
    // In this dialog only a Tip-level reply closes it; any other level keeps it open for another
    // try.
    if (reply.level == core::Reply::Level::Tip)
        accept();
}

} // namespace hemu::ui
