/*
 * Shows a modal lock that ends only through unlock or a confirmed quit. unlock tests the trimmed
 * password with the check function and accepts on a match, while quitProgram ends with result
 * kQuit after a yes answer. Both set m_done first; until then reject and closeEvent refuse to
 * close and warn instead, which covers both Esc and the title bar.
 */
#include "ui/main/LockDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/app/OperatorSession.h"

namespace hemu::ui {

LockDialog::LockDialog(QWidget* parent, std::function<bool(const QString&)> check)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_check(std::move(check))
{
    // An empty check falls back to the operator session's unlock comparison.
    if (!m_check)
        m_check = [](const QString& typed) { return core::OperatorSession::unlockMatches(typed); };
    setObjectName(QStringLiteral("frmLockSys"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setModal(true);
    setFixedSize(360, 150);

    auto* label = new QLabel(QStringLiteral("系统已锁定，请输入密码："), this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(20);
    auto* unlockButton = new QPushButton(QStringLiteral("解锁"), this);
    unlockButton->setObjectName(QStringLiteral("btnUnlock"));
    unlockButton->setDefault(true);
    auto* quitButton = new QPushButton(QStringLiteral("退出系统"), this);
    quitButton->setObjectName(QStringLiteral("btnQuit"));
    // Not auto-default, so Enter always goes to the unlock button.
    quitButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(unlockButton);
    buttons->addWidget(quitButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(unlockButton, &QPushButton::clicked, this, &LockDialog::unlock);
    connect(quitButton, &QPushButton::clicked, this, &LockDialog::quitProgram);
}

void LockDialog::unlock()
{
    // A wrong password keeps the dialog open and selects the typed text so it can be retyped at
    // once.
    if (!m_check(m_password->text().trimmed())) {
        ShowWarning(QStringLiteral("当前用户密码错误，不能解锁，请输入正确的密码！"), caption::warning());
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    m_done = true;
    accept();
}

void LockDialog::quitProgram()
{
    if (!AskYesNo(QStringLiteral("退出系统吗？"), caption::question()))
        return;
    m_done = true;
    done(kQuit);
}

void LockDialog::reject()
{
    // Esc and the window manager's close go through here: the lock stays.
    if (m_done) {
        QDialog::reject();
        return;
    }
    ShowWarning(QStringLiteral("请输入正确的密码解锁。"), caption::warning());
}

void LockDialog::closeEvent(QCloseEvent* event)
{
    if (m_done) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    ShowWarning(QStringLiteral("请输入正确的密码解锁。"), caption::warning());
}

} // namespace hemu::ui
