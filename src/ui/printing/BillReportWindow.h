#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QDialog>

#include "core/printing/ReportData.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/TemplateManager.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace hemu {
struct Settings;
namespace fb {
class Connection;
}
} // namespace hemu

namespace hemu::ui {

/// What a print request hands to the template window.
struct ReportRequest
{
    int type = 0;              // MyBillType, a TBillType value
    printing::ReportData data; // MasterDs, DetailDs and the variables
    QString billCode;          // the printed bill, marked ISPRINT after a print run (empty: none)
};

/// Where the template window reads and writes: the account set and SysSet.ini.
struct ReportEnvironment
{
    fb::Connection* connection = nullptr;
    Settings* settings = nullptr;
    QString iniPath;
};

/// 单据格式管理 (TfrmBillReport): lists the templates of one print kind and previews,
/// prints, designs, imports, exports, renames, reorders, hides and deletes them.
class BillReportWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillReportWindow)

public:
    BillReportWindow(const ReportEnvironment& env, ReportRequest request, QWidget* parent = nullptr);
    ~BillReportWindow() override;

    /// Loads the template list; on failure shows "载入报表数据出错：…" and returns false.
    bool loadTemplates();
    /// True once a print run finished (from the window or its preview).
    bool hasPrinted() const { return m_printed; }

    int MyBillType() const { return m_request.type; }
    printing::TemplateManager& manager() { return m_manager; }
    QTableWidget* grid() const { return m_grid; }
    int currentIndex() const;
    void setCurrentIndex(int row);

    // The buttons, callable from tests.
    void preview();
    void printDirect();
    void design();
    void deleteTemplate();
    void changeOrderNo();
    void exportTemplate();
    void importTemplate();
    void renameTemplate();
    void setTemplateVisible(bool visible);

    /// Runs instead of the window's own modal run in ShowReport when set (tests drive the
    /// window through it).
    static void setRunHook(std::function<void(BillReportWindow&)> hook);
    /// Runs the window modally, or the run hook when one is set.
    void run();

    /// Runs instead of the modal preview/designer when set (tests look at what would show).
    static void setPreviewHook(std::function<void(class ReportPreviewDialog&)> hook);
    static void setDesignerHook(std::function<void(class ReportDesignerDialog&)> hook);

private:
    void fillGrid();
    void afterAction();
    void markPrinted();
    bool prepare(printing::PreparedReport* out);

    ReportEnvironment m_env;
    ReportRequest m_request;
    printing::TemplateManager m_manager;
    bool m_printed = false;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_printer = nullptr;
    QCheckBox* m_keepOpen = nullptr;
    QCheckBox* m_showHidden = nullptr;
};

} // namespace hemu::ui
