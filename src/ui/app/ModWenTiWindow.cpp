/*
 * Lets the logged-in operator replace his password question and answer. The current question is
 * read once at construction and shown read-only. The operator types his password and the old
 * answer, then picks or types a new question from the standard list. save() sends all six values
 * to LoginService, shows the reply and closes only on a Notice-level reply.
 */
#include "ui/app/ModWenTiWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/app/AccountDialogParts.h"
#include "ui/app/FormKeys.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

ModWenTiWindow::ModWenTiWindow(Dm& dm, QWidget* parent) : QDialog(parent), m_service(dm)
{
    setObjectName(QStringLiteral("frmModWenTi"));
    setWindowTitle(QStringLiteral("修改当前操作员的密码提示问题"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"]{background:#EBEBEB;color:#303030;}"));

    m_operator = newShownField(this, "edtUserName", dm.userName.trimmed());
    m_password = newPasswordEdit(this, "edtPassword");
    m_oldQuestion = newShownField(this, "edtOldWenTi", QString());
    m_oldAnswer = new QLineEdit(this);
    m_oldAnswer->setObjectName(QStringLiteral("edtOldDaAn"));
    m_newQuestion = new QComboBox(this);
    m_newQuestion->setObjectName(QStringLiteral("cbbNewWenTi"));
    m_newQuestion->setEditable(true);
    m_newQuestion->addItems(core::LoginService::standardQuestions());
    // No standard question is preselected, so the new question starts empty until one is chosen or
    // typed.
    m_newQuestion->setCurrentIndex(-1);
    m_newAnswer = new QLineEdit(this);
    m_newAnswer->setObjectName(QStringLiteral("edtNewDaAn"));

    try {
        m_oldQuestion->setText(m_service.passwordQuestion(m_operator->text()));
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }

    auto* ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* close = newCloseButton(this);
    connect(ok, &QPushButton::clicked, this, &ModWenTiWindow::save);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前操作员"), m_operator);
    form->addRow(QStringLiteral("操作员密码"), m_password);
    form->addRow(QStringLiteral("旧的密码问题"), m_oldQuestion);
    form->addRow(QStringLiteral("旧的密码答案"), m_oldAnswer);
    form->addRow(QStringLiteral("新的密码问题"), m_newQuestion);
    form->addRow(QStringLiteral("新的密码答案"), m_newAnswer);
    layOutAccountDialog(this, form, nullptr, {ok, close}, 380);
    FormKeys::install(this);
    m_password->setFocus();
}

void ModWenTiWindow::save()
{
    const core::Reply reply =
        m_service.changeOwnQuestion(m_operator->text(), m_password->text(), m_oldQuestion->text(),
                                    m_oldAnswer->text(), m_newQuestion->currentText(), m_newAnswer->text());
    reply.show();
    // This dialog closes on a Notice-level reply, while ModPwdWindow closes on Tip; other levels
    // keep it open.
    if (reply.level == core::Reply::Level::Notice)
        accept();
}

} // namespace hemu::ui
