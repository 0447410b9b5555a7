/*
 * Asks for a template name and a template file, and checks both through the template manager
 * before closing. The browse button fills the file field from a file dialog that opens in the
 * reports directory. The import button runs tryImport, which closes the dialog with FisSelect set
 * only when the manager returns no refusal text. Afterwards the caller reads the trimmed values
 * through reportName and fileName.
 */
#include "ui/printing/ImportReportDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/printing/ReportTemplate.h"
#include "core/printing/TemplateManager.h"
#include "ui/framework/FileDialogs.h"

namespace hemu::ui {

ImportReportDialog::ImportReportDialog(const printing::TemplateManager& manager, QWidget* parent)
    : QDialog(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("frmImPortReport"));
    setWindowTitle(QStringLiteral("导入报表格式"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edtFile"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnSelectFile"));
    browse->setFixedWidth(32);
    auto* ok = new QPushButton(QStringLiteral("导入"), this);
    ok->setObjectName(QStringLiteral("btnImport"));
    ok->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("输入格式名称"), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("选择格式文件"), this), 1, 0);
    grid->addWidget(m_file, 1, 1);
    grid->addWidget(browse, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = FileDialogs::openFileName(this, QStringLiteral("选择格式文件"),
                                                    printing::templateFileFilter(), AppPaths::reportsDir());
        if (!f.isEmpty())
            m_file->setText(f);
    });
    connect(ok, &QPushButton::clicked, this, &ImportReportDialog::tryImport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QString ImportReportDialog::reportName() const
{
    return m_name->text().trimmed();
}
QString ImportReportDialog::fileName() const
{
    return m_file->text().trimmed();
}

void ImportReportDialog::tryImport()
{
    bool focusName = false;
    QString refusal;
    try {
        // The check gets the raw field texts; reportName and fileName return trimmed ones.
        refusal = m_manager.importRefusal(m_name->text(), m_file->text(), &focusName);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("导入失败：") + QString::fromUtf8(e.what()));
        return;
    }
    // A refusal is shown as a tip, and focus moves to the name field only when the manager asks
    // for it through focusName.
    if (!refusal.isEmpty()) {
        ShowTip(refusal);
        if (focusName)
            m_name->setFocus();
        return;
    }
    FisSelect = true;
    accept();
}

} // namespace hemu::ui
