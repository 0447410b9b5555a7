/*
 * Edits the server address, port, database user and password, and writes them into the settings
 * file through a Settings object. The constructor fills the fields from the given Settings, or
 * from one it loads and owns when none is given. save() checks the fields and writes the four keys
 * one after another, and the save button closes the dialog only when save() returns true. The
 * database login group starts hidden. toggleMore() shows or hides it by switching the fixed height
 * between the two constants, so the current height is the only record of whether the group is
 * open.
 */
#include "ui/admin/NetConfigDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/Messenger.h"
#include "common/Settings.h"

namespace hemu::ui {

NetConfigDialog::NetConfigDialog(Settings* settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    // With no settings from the caller, the dialog reads the file itself and keeps that object in
    // m_own, which the destructor deletes. An object from the caller is only borrowed, and save()
    // writes through it either way.
    if (!m_settings) {
        m_own = new Settings(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()));
        m_settings = m_own;
    }
    setObjectName(QStringLiteral("frmNetConfig"));
    setWindowTitle(QStringLiteral("服务器配置程序"));

    m_lan = new QRadioButton(QStringLiteral("局域网服务器"), this);
    m_lan->setObjectName(QStringLiteral("rbLan"));
    m_lan->setChecked(true);
    m_host = new QLineEdit(m_settings->ServerIP, this);
    m_host->setObjectName(QStringLiteral("edtServer"));
    // A missing port key proposes the directory edition's usual port.
    const bool hasPort =
        IniFile(AppPaths::sysSetIni()).hasKey(QStringLiteral("Servercfg"), QStringLiteral("ServerPort"));
    // The key is checked in the file itself rather than in the Settings fields, so a key that is
    // present but empty keeps its empty value instead of the proposed port.
    m_port = new QLineEdit(hasPort ? m_settings->ServerPort : QStringLiteral("9296"), this);
    m_port->setObjectName(QStringLiteral("edtPort"));
    // Only digits can be typed. An empty field still passes the validator and is caught by save()
    // instead.
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_user = new QLineEdit(m_settings->LoginName, this);
    m_user->setObjectName(QStringLiteral("edtUser"));
    m_password = new QLineEdit(m_settings->PWD, this);
    m_password->setObjectName(QStringLiteral("edtPwd"));
    m_password->setEchoMode(QLineEdit::Password);

    auto* top = new QVBoxLayout;
    top->addWidget(m_lan);
    top->addWidget(new QLabel(QStringLiteral("请输入服务器端电脑的IP地址或计算机名称"), this));
    top->addWidget(m_host);
    auto* portForm = new QFormLayout;
    portForm->addRow(QStringLiteral("服务器端口号："), m_port);
    top->addLayout(portForm);

    auto* more = new QGroupBox(QStringLiteral("数据库登陆"), this);
    more->setObjectName(QStringLiteral("gbMore"));
    auto* moreForm = new QFormLayout(more);
    moreForm->addRow(QStringLiteral("数据库用户名："), m_user);
    moreForm->addRow(QStringLiteral("SA用户密码："), m_password);
    // Hidden from the start to match the short height set at the end of the constructor.
    more->hide();

    auto* moreButton = new QPushButton(QStringLiteral("更多(&M)..."), this);
    moreButton->setObjectName(QStringLiteral("btnMore"));
    auto* saveButton = new QPushButton(QStringLiteral("保存(&Y)"), this);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(moreButton, &QPushButton::clicked, this, &NetConfigDialog::toggleMore);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(moreButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(more);
    layout->addStretch();
    setFixedSize(420, kShortHeight);
}

NetConfigDialog::~NetConfigDialog()
{
    delete m_own;
}

void NetConfigDialog::toggleMore()
{
    auto* more = findChild<QGroupBox*>(QStringLiteral("gbMore"));
    // At the short height the group is shown and the window grows. At any other height the group
    // is hidden and the window shrinks back.
    const bool tall = height() == kShortHeight;
    more->setVisible(tall);
    setFixedSize(width(), tall ? kTallHeight : kShortHeight);
}

bool NetConfigDialog::save()
{
    // Only the LAN server choice is saved. When it is not checked, nothing is written and no
    // message is shown.
    if (!m_lan->isChecked())
        return false;
    if (m_host->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("服务器名或IP地址不能为空。"), caption::warning());
        m_host->setFocus();
        return false;
    }
    if (m_port->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请输入服务器端口号。"), caption::warning());
        m_port->setFocus();
        return false;
    }
    if (m_user->text().trimmed().isEmpty()) {
        // The user field lives in the hidden group, so the group is opened first and the warning
        // and focus point at a visible field.
        if (height() == kShortHeight)
            toggleMore();
        ShowWarning(QStringLiteral("数据库用户名不能为空。默认为：SYSDBA"), caption::warning());
        m_user->setFocus();
        return false;
    }
    const QString ini = AppPaths::sysSetIni();
    // The && chain stops at the first key that fails to write, so keys before it may already be
    // written when the error shows. Every value is trimmed, the password included.
    const bool written = m_settings->set(ini, QStringLiteral("ServerIP"), m_host->text().trimmed()) &&
                         m_settings->set(ini, QStringLiteral("ServerPort"), m_port->text().trimmed()) &&
                         m_settings->set(ini, QStringLiteral("LoginName"), m_user->text().trimmed()) &&
                         m_settings->set(ini, QStringLiteral("PWD"), m_password->text().trimmed());
    if (!written) {
        ShowError(QStringLiteral("不能写入文件 ") + ini, caption::error());
        return false;
    }
    // This only reports success. The new server is used after a restart, and the constructor's
    // lambda closes the dialog on this true.
    ShowTip(QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"), caption::tip());
    return true;
}

} // namespace hemu::ui
