/*
 * Edits the cloud key and writes it as UKEY into SysSet.ini. Given no settings, the dialog reads
 * its own copy from the file, owns it and deletes it when destroyed; otherwise it works on the
 * caller's settings. save turns the text into one trimmed line, rejects an empty key and closes
 * the window only after a successful write.
 */
#include "ui/admin/YunConfigDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/Settings.h"

namespace hemu::ui {

YunConfigDialog::YunConfigDialog(Settings* settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    // A private copy is read from SysSet.ini and kept in m_own, so the destructor frees only what
    // this dialog made.
    if (!m_settings) {
        m_own = new Settings(Settings::load(AppPaths::sysSetIni(), AppPaths::programDir()));
        m_settings = m_own;
    }
    setObjectName(QStringLiteral("frmYunConfig"));
    setWindowTitle(QStringLiteral("云端服务器配置"));
    resize(460, 260);

    m_key = new QPlainTextEdit(m_settings->UKEY, this);
    m_key->setObjectName(QStringLiteral("mmoKey"));
    auto* saveButton = new QPushButton(QStringLiteral("保存配置"), this);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    // The window closes only when save returns true; an empty key or a failed write keeps it open.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入禾木软件云端身份验证密匙："), this));
    layout->addWidget(m_key, 1);
    layout->addLayout(buttons);
}

YunConfigDialog::~YunConfigDialog()
{
    delete m_own;
}

bool YunConfigDialog::save()
{
    QString key = m_key->toPlainText();
    // Line breaks are removed, not replaced, so a key pasted across lines joins up: "AB\nCD "
    // becomes "ABCD".
    key.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    key = key.trimmed();
    if (key.isEmpty()) {
        ShowTip(QStringLiteral("请输入密匙。"), caption::tip());
        return false;
    }
    // A false return from set is shown with the file path, and the dialog stays open.
    if (!m_settings->set(AppPaths::sysSetIni(), QStringLiteral("UKEY"), key)) {
        ShowError(QStringLiteral("不能写入文件 ") + AppPaths::sysSetIni(), caption::error());
        return false;
    }
    ShowTip(QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"), caption::tip());
    return true;
}

} // namespace hemu::ui
