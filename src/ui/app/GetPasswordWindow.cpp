/*
 * Runs password recovery on LoginService in two stages. The name loads the operator's stored
 * question, and submit() checks name, question and answer. Only after that succeeds are those
 * three fields locked and the new-password group enabled. saveNewPassword() sends all five fields
 * again, together with the verified answer. Enter in the name, answer and repeat fields is taken
 * by this dialog's own filter instead of FormKeys.
 */
#include "ui/app/GetPasswordWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/Messenger.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/app/AccountDialogParts.h"
#include "ui/app/FormKeys.h"
#include "ui/app/PasswordEdit.h"

namespace hemu::ui {

namespace {

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

GetPasswordWindow::GetPasswordWindow(Dm& dm, const QString& operatorName, QWidget* parent)
    : QDialog(parent), m_service(dm)
{
    setObjectName(QStringLiteral("frmGetPassWord"));
    setWindowTitle(QStringLiteral("找回密码"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_name = new QLineEdit(operatorName, this);
    m_name->setObjectName(QStringLiteral("edtUserName"));
    m_question = new QLineEdit(this);
    m_question->setObjectName(QStringLiteral("edtWenTi"));
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("edtDaAn"));
    // editingFinished fires on Enter and on focus loss, so leaving the name field also reloads its
    // question.
    connect(m_name, &QLineEdit::editingFinished, this, &GetPasswordWindow::loadQuestion);

    m_submit = new QPushButton(QStringLiteral("提交(&Y)"), this);
    m_submit->setObjectName(QStringLiteral("btnOK"));
    QPushButton* close = newCloseButton(this);
    connect(m_submit, &QPushButton::clicked, this, &GetPasswordWindow::submit);

    m_newGroup = new QGroupBox(QStringLiteral("设置新密码"), this);
    m_new = ui::newPasswordEdit(m_newGroup, "edtNewPassword");
    m_repeat = ui::newPasswordEdit(m_newGroup, "edtNewPassword2");
    auto* save = new QPushButton(QStringLiteral("保存新密码(&S)"), m_newGroup);
    save->setObjectName(QStringLiteral("btnSave"));
    connect(save, &QPushButton::clicked, this, &GetPasswordWindow::saveNewPassword);
    auto* newForm = new QFormLayout(m_newGroup);
    newForm->addRow(QStringLiteral("输入新密码"), m_new);
    newForm->addRow(QStringLiteral("再次输入新密码"), m_repeat);
    newForm->addRow(QString(), save);
    // The group stays disabled until submit() accepts the answer; m_accepted guards
    // saveNewPassword() the same way when it is called directly.
    m_newGroup->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员名称"), m_name);
    form->addRow(QStringLiteral("密码提示问题"), m_question);
    form->addRow(QStringLiteral("密码提示答案"), m_answer);
    layOutAccountDialog(this, form, m_newGroup, {m_submit, close}, 400);

    FormKeys* keys = FormKeys::install(this);
    // These fields are released from FormKeys so its Enter-as-Tab does not act first; this
    // dialog's filter then moves to the next stage instead.
    for (QLineEdit* own : {m_name, m_answer, m_repeat}) {
        keys->release(own);
        own->installEventFilter(this);
    }
    // With a name passed in, the question is filled at once and the focus goes straight to the
    // answer.
    if (!operatorName.isEmpty())
        loadQuestion();
    (operatorName.isEmpty() ? m_name : m_answer)->setFocus();
}

void GetPasswordWindow::loadQuestion()
{
    // A blank name makes no service call, and an empty question from the service leaves the
    // field's current text in place.
    if (m_name->text().trimmed().isEmpty())
        return;
    try {
        const QString question = m_service.passwordQuestion(m_name->text());
        if (!question.isEmpty())
            m_question->setText(question);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("找回失败：") + e.message());
    }
}

void GetPasswordWindow::focusField(int field)
{
    // Maps the field codes in LoginService replies to this dialog's inputs, so the refused input
    // takes the focus.
    focusRefusedField(field, {{core::LoginService::OperatorField, m_name},
                              {core::LoginService::QuestionField, m_question},
                              {core::LoginService::AnswerField, m_answer},
                              {core::LoginService::RepeatPasswordField, m_repeat}});
}

void GetPasswordWindow::submit()
{
    const core::Reply reply = m_service.verifyRecovery(m_name->text(), m_question->text(), m_answer->text());
    if (reply.failed()) {
        reply.show();
        focusField(reply.field);
        return;
    }
    // Name, question and answer are frozen, so the later reset is sent with exactly the values
    // just verified.
    m_accepted = true;
    for (QLineEdit* e : {m_name, m_question, m_answer})
        e->setReadOnly(true);
    m_submit->setEnabled(false);
    m_newGroup->setEnabled(true);
    ShowTip(QStringLiteral("密码提示答案正确，请设置新的登陆密码。"));
    m_new->setFocus();
}

void GetPasswordWindow::saveNewPassword()
{
    if (!m_accepted)
        return;
    const core::Reply reply = m_service.resetPassword(m_name->text(), m_question->text(), m_answer->text(),
                                                      m_new->text(), m_repeat->text());
    // The reply is shown whichever way it went, so a success message appears before the dialog
    // closes.
    reply.show();
    if (reply.failed()) {
        focusField(reply.field);
        return;
    }
    accept();
}

bool GetPasswordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter in the three released fields is handled here; every other event goes to the base
    // filter.
    if (isEnter(event)) {
        if (watched == m_name) {
            loadQuestion();
            m_answer->setFocus();
            return true;
        }
        if (watched == m_answer) {
            submit();
            return true;
        }
        if (watched == m_repeat) {
            saveNewPassword();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace hemu::ui
