#pragma once

#include <QDialog>

class QLineEdit;

namespace hemu::printing {
class TemplateManager;
}

namespace hemu::ui {

/// 导入报表格式 (TfrmImPortReport): a name and a template file; 导入 checks both and closes
/// with FisSelect set.
class ImportReportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportReportDialog)

public:
    ImportReportDialog(const printing::TemplateManager& manager, QWidget* parent = nullptr);

    QString reportName() const;
    QString fileName() const;
    bool FisSelect = false;

    /// The 导入 button.
    void tryImport();

private:
    const printing::TemplateManager& m_manager;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_file = nullptr;
};

} // namespace hemu::ui
