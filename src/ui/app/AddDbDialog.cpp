/*
 * Collects name, note and a twice-typed password for a new account set and passes them to the
 * given AccountSetService. save applies the static name rule, then the password rule, stopping at
 * the first refusal with that field focused and selected. Only then is create called; its reply is
 * always shown, and the window is accepted unless the reply names the name field.
 */
#include "ui/app/AddDbDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/AccountSetService.h"
#include "ui/app/FormKeys.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

AddDbDialog::AddDbDialog(core::AccountSetService& service, QWidget* parent)
    : QDialog(parent), m_service(service)
{
    setObjectName(QStringLiteral("frmAddDB"));
    setWindowTitle(QStringLiteral("新建账套"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtDBName"));
    // Names longer than 100 characters cannot be typed.
    m_name->setMaxLength(100);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("edtDBNote"));
    m_note->setTabChangesFocus(true); // Enter leaves it too (FormKeys), as every input does
    m_password = newPasswordEdit(this, "edtDBPwd");
    m_password2 = newPasswordEdit(this, "edtDBPwd2");

    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &AddDbDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("账套名称："), this), m_name);
    form->addRow(new QLabel(QStringLiteral("账套说明："), this), m_note);
    form->addRow(new QLabel(QStringLiteral("账套密码："), this), m_password);
    form->addRow(new QLabel(QStringLiteral("确认密码："), this), m_password2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 300);
    FormKeys::install(this);
    m_name->setFocus();
}

void AddDbDialog::save()
{
    // The fields in their order: the name first, then the password.
    if (const core::Reply refused = core::AccountSetService::checkNewName(m_name->text().trimmed());
        refused.failed()) {
        refused.show();
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // The two passwords are checked untrimmed; on a refusal the first box is selected, not the
    // repeat.
    if (const core::Reply refused =
            core::AccountSetService::checkNewPassword(m_password->text(), m_password2->text());
        refused.failed()) {
        refused.show();
        m_password->setFocus();
        m_password->selectAll();
        return;
    }
    // The note goes over as plain text, and the password from the first box.
    const core::Reply reply = m_service.create(m_name->text(), m_note->toPlainText(), m_password->text());
    reply.show();
    // A reply naming the name field keeps the window open with the name selected; any other reply,
    // after being shown, closes it as accepted.
    if (reply.field == core::AccountSetService::NameField) {
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    accept();
}

} // namespace hemu::ui
