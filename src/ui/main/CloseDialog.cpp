/*
 * Asks how to leave the program and records the answer in m_choice, which the caller reads after
 * the dialog ends. The dialog is frameless, styled by object name and bordered in paintEvent. The
 * backup button is enabled only when the backup right is granted.
 */
#include "ui/main/CloseDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/admin/RightsCheck.h"

namespace hemu::ui {

CloseDialog::CloseDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmClose"));
    setWindowTitle(QStringLiteral("退出系统"));
    setFixedSize(360, 170);
    setStyleSheet(QStringLiteral("QDialog#frmClose { background: #FAFAFA; }"
                                 "QPushButton { font-size: 15px; padding: 8px 18px; }"
                                 "QToolButton#btnX { border: none; font-size: 15px; color: #555; }"
                                 "QToolButton#btnX:hover { color: white; background: #E81123; }"));

    auto* x = new QToolButton(this);
    x->setObjectName(QStringLiteral("btnX"));
    x->setText(QStringLiteral("X"));
    x->setFixedSize(32, 28);
    auto* title = new QLabel(QStringLiteral("退出系统"), this);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 2, 2, 0);
    top->addWidget(title);
    top->addStretch();
    top->addWidget(x);

    auto* direct = new QPushButton(QStringLiteral("直接退出"), this);
    direct->setObjectName(QStringLiteral("btnExit"));
    direct->setMinimumSize(130, 56);
    auto* backup = new QPushButton(QStringLiteral("备份退出"), this);
    backup->setObjectName(QStringLiteral("btnBackupExit"));
    backup->setMinimumSize(130, 56);
    // Leaving is no way around a withheld backup right.
    backup->setEnabled(core::rightAllows(QStringLiteral("mmBackup"), {}));
    // The default button is always an enabled one: backup-and-leave when allowed, otherwise plain
    // leaving. Enter therefore never lands on a disabled button.
    backup->setDefault(backup->isEnabled());
    direct->setDefault(!backup->isEnabled());
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->addWidget(direct);
    buttons->addSpacing(20);
    buttons->addWidget(backup);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    // Only this button sets Cancel. Because m_choice starts as Leave, Escape or any other reject
    // still reads as leaving.
    connect(x, &QToolButton::clicked, this, [this] {
        m_choice = Choice::Cancel;
        reject();
    });
    // Both leaving buttons accept, so the dialog's result alone cannot tell them apart; callers
    // read choice().
    connect(direct, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Leave;
        accept();
    });
    connect(backup, &QPushButton::clicked, this, [this] {
        m_choice = Choice::BackupAndLeave;
        accept();
    });
}

void CloseDialog::paintEvent(QPaintEvent* event)
{
    // The frame matches the about box: it is shrunk by one pixel so the one-pixel pen stays inside
    // the widget.
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace hemu::ui
