/*
 * Manages the print templates of one bill type. A grid lists the templates held by m_manager, and
 * side buttons preview, print, design, delete, renumber, export, import, rename, show or hide the
 * chosen one. The printer choice and both checkboxes persist to settings when present. Most
 * actions first ask the manager whether a row is chosen, then work on the grid's current row and
 * refill the grid from the manager's rows on success. The grid stays empty until loadTemplates
 * runs. Preview, direct print and design close the window afterwards unless 打印不关闭本窗口 is checked,
 * and static hooks can replace the modal exec of the window, preview and designer.
 */
#include "ui/printing/BillReportWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "common/Settings.h"
#include "core/printing/BillPrintData.h"
#include "core/printing/BillType.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "ui/framework/FileDialogs.h"
#include "ui/printing/ImportReportDialog.h"
#include "ui/printing/PrintOutput.h"
#include "ui/printing/ReportDesignerDialog.h"
#include "ui/printing/ReportPreviewDialog.h"
#include "ui/widgets/InputBox.h"

namespace hemu::ui {

namespace {

// Function-local statics: each hook is one process-wide slot shared by every window and empty
// until set. An empty hook means the real exec() runs.
std::function<void(ReportPreviewDialog&)>& previewHook()
{
    static std::function<void(ReportPreviewDialog&)> h;
    return h;
}

std::function<void(BillReportWindow&)>& runHook()
{
    static std::function<void(BillReportWindow&)> h;
    return h;
}

std::function<void(ReportDesignerDialog&)>& designerHook()
{
    static std::function<void(ReportDesignerDialog&)> h;
    return h;
}

// Same rule as elsewhere: the DbError message when there is one, otherwise what() as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

/// The template grid; shows "无格式数据" when it has no rows.
class TemplateGrid final : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

protected:
    // The placeholder is drawn over the viewport after the normal paint, and only while the grid
    // has no rows.
    void paintEvent(QPaintEvent* e) override
    {
        QTableWidget::paintEvent(e);
        if (rowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("无格式数据"));
        }
    }
};

/// The printer list, refilled from the installed printers on every drop-down; typing is
/// not possible.
class PrinterCombo final : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Keeps the shown printer even when it is no longer installed. For example, current "P1" with
    // installed {A, B} becomes the list P1, A, B with P1 selected. Signals are blocked while the
    // list is rebuilt, so clear and addItems emit no selection changes. If listing the printers
    // throws, the error is shown and the popup still opens.
    void showPopup() override
    {
        const QString current = currentText();
        try {
            const QStringList printers = installedPrinters();
            blockSignals(true);
            clear();
            addItems(printers);
            const int i = findText(current);
            if (i >= 0)
                setCurrentIndex(i);
            else {
                insertItem(0, current);
                setCurrentIndex(0);
            }
            blockSignals(false);
        } catch (const std::exception& e) {
            blockSignals(false);
            ShowError(QStringLiteral("获取打印机失败：") + QString::fromUtf8(e.what()));
        }
        QComboBox::showPopup();
    }
};

} // namespace

void BillReportWindow::setRunHook(std::function<void(BillReportWindow&)> hook)
{
    runHook() = std::move(hook);
}

// A set run hook replaces the modal exec().
void BillReportWindow::run()
{
    if (runHook())
        runHook()(*this);
    else
        exec();
}

void BillReportWindow::setPreviewHook(std::function<void(ReportPreviewDialog&)> hook)
{
    previewHook() = std::move(hook);
}
void BillReportWindow::setDesignerHook(std::function<void(ReportDesignerDialog&)> hook)
{
    designerHook() = std::move(hook);
}

BillReportWindow::BillReportWindow(const ReportEnvironment& env, ReportRequest request, QWidget* parent)
    : QDialog(parent), m_env(env), m_request(std::move(request)), m_manager(*env.connection, m_request.type)
{
    setObjectName(QStringLiteral("frmBillReport"));
    setWindowTitle(QStringLiteral("单据格式管理"));

    m_grid = new TemplateGrid(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("报表格式")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 60);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { preview(); });

    m_printer = new PrinterCombo(this);
    m_printer->setObjectName(QStringLiteral("cbbPrinter"));
    // The combo starts with only the stored printer name, empty without settings. The installed
    // list appears on the first drop-down.
    m_printer->addItem(m_env.settings ? m_env.settings->Printer : QString());
    m_printer->setMinimumWidth(220);
    // Only activated, which is a user choice, stores the printer. A blank name is never stored.
    connect(m_printer, &QComboBox::activated, this, [this](int i) {
        const QString name = m_printer->itemText(i).trimmed();
        if (!name.isEmpty() && m_env.settings)
            m_env.settings->set(m_env.iniPath, QStringLiteral("Printer"), name);
    });

    m_keepOpen = new QCheckBox(QStringLiteral("打印不关闭本窗口"), this);
    m_keepOpen->setObjectName(QStringLiteral("cbxNotClose"));
    m_showHidden = new QCheckBox(QStringLiteral("显示隐藏报表"), this);
    m_showHidden->setObjectName(QStringLiteral("cbxShowHidden"));
    // Without settings both boxes start unchecked and their changes are not stored.
    if (m_env.settings) {
        m_keepOpen->setChecked(m_env.settings->printfClosefrm);
        m_showHidden->setChecked(m_env.settings->reportsstate);
    }
    connect(m_keepOpen, &QCheckBox::toggled, this, [this](bool on) {
        if (m_env.settings)
            m_env.settings->setFlag(m_env.iniPath, QStringLiteral("printfClosefrm"), on);
    });
    connect(m_showHidden, &QCheckBox::toggled, this, [this](bool on) {
        if (m_env.settings)
            m_env.settings->setFlag(m_env.iniPath, QStringLiteral("reportsstate"), on);
        // Toggling hidden reports reloads the templates, so the list follows the new filter.
        loadTemplates();
    });

    auto* buttons = new QVBoxLayout;
    // Creates a named button in the side column and connects its click to slot.
    const auto button = [&](const char* name, const char* text, auto slot) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(96);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("btnPreview", "打印预览", [this] { preview(); });
    button("btnPrint", "直接打印", [this] { printDirect(); });
    button("btnDesign", "修改格式", [this] { design(); });
    buttons->addSpacing(8);
    button("btnDelete", "删除格式", [this] { deleteTemplate(); });
    button("btnOrderNo", "更改序号", [this] { changeOrderNo(); });
    button("btnExport", "导出格式", [this] { exportTemplate(); });
    button("btnImport", "导入格式", [this] { importTemplate(); });
    button("btnRename", "更改名称", [this] { renameTemplate(); });
    button("btnShow", "显示该格式", [this] { setTemplateVisible(true); });
    button("btnHide", "隐藏该格式", [this] { setTemplateVisible(false); });
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前打印机"), this));
    top->addWidget(m_printer, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_keepOpen);
    bottom->addWidget(m_showHidden);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(520, 420);
}

BillReportWindow::~BillReportWindow() = default;

// On a load error the message is shown, the grid keeps its previous rows, and the result is false.
bool BillReportWindow::loadTemplates()
{
    try {
        m_manager.load(m_showHidden->isChecked());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("载入报表数据出错：") + errorText(e));
        return false;
    }
    fillGrid();
    return true;
}

void BillReportWindow::fillGrid()
{
    // The current row is kept across refills and clamped to the new count. With row 4 current and
    // 3 rows left, row 2 is selected; with no current row (-1), row 0 is selected. With no rows,
    // nothing is selected.
    const int keep = currentIndex();
    const auto& rows = m_manager.rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        auto* order = new QTableWidgetItem(QString::number(row.orderNo));
        order->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(r, 0, order);
        auto* name = new QTableWidgetItem(row.name);
        if (!row.visible)
            name->setForeground(palette().color(QPalette::PlaceholderText));
        m_grid->setItem(r, 1, name);
    }
    if (!rows.empty())
        setCurrentIndex(std::clamp(keep, 0, static_cast<int>(rows.size()) - 1));
}

int BillReportWindow::currentIndex() const
{
    return m_grid->currentRow();
}

void BillReportWindow::setCurrentIndex(int row)
{
    m_grid->setCurrentCell(row, 1);
}

bool BillReportWindow::prepare(printing::PreparedReport* out)
{
    // The result is always true; failures arrive as exceptions to the caller.
    const printing::ReportTemplate tpl = m_manager.document(currentIndex());
    *out = printing::prepareReport(tpl, m_request.data);
    return true;
}

void BillReportWindow::afterAction()
{
    if (!m_keepOpen->isChecked())
        accept();
}

void BillReportWindow::markPrinted()
{
    // Set before the database mark, so it stays true even when marking fails.
    m_printed = true;
    // Marking is a courtesy to the bill list: a failure (a lock) does not undo a print run that
    // already happened, but the user learns that the list will not show it as printed.
    try {
        printing::markBillPrinted(*m_env.connection, m_request.type, m_request.billCode);
    } catch (const fb::DbError& e) {
        ShowTip(QStringLiteral("打印标记未能保存：") + e.message());
    }
}

// A print from inside the preview marks the bill through the printed signal. Errors are shown, and
// afterAction still runs, so the window can close after a failed preview.
void BillReportWindow::preview()
{
    if (!m_manager.checkChosen(currentIndex()))
        return;
    try {
        printing::PreparedReport rep;
        prepare(&rep);
        ReportPreviewDialog dialog(std::move(rep), m_printer->currentText(), this);
        connect(&dialog, &ReportPreviewDialog::printed, this, [this] { markPrinted(); });
        if (previewHook())
            previewHook()(dialog);
        else
            dialog.exec();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误信息：") + errorText(e));
    }
    afterAction();
}

void BillReportWindow::printDirect()
{
    if (!m_manager.checkChosen(currentIndex()))
        return;
    const QString printer = m_printer->currentText().trimmed();
    // An empty printer name warns and opens the printer list instead of printing, and afterAction
    // is not reached.
    if (printer.isEmpty()) {
        ShowWarning(QStringLiteral("请选择打印机。"));
        m_printer->showPopup();
        return;
    }
    try {
        printing::PreparedReport rep;
        prepare(&rep);
        QString error;
        // A false result with an empty error counts as a cancel, so nothing is marked or shown.
        if (printReport(rep, printer, this, &error))
            markPrinted();
        else if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误信息：") + errorText(e));
    }
    afterAction();
}

void BillReportWindow::design()
{
    if (!m_manager.checkChosen(currentIndex()))
        return;
    try {
        // The index is read once, so the template is saved back to the same row the designer
        // opened.
        const int index = currentIndex();
        ReportDesignerDialog designer(m_manager.document(index), &m_request.data, this);
        if (designerHook())
            designerHook()(designer);
        else
            designer.exec();
        // Stored back whatever the designer was closed with, as the designer saves its file.
        m_manager.saveDocument(index, designer.reportTemplate());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("错误信息：") + errorText(e));
    }
    afterAction();
}

void BillReportWindow::deleteTemplate()
{
    if (m_manager.removeChosen(currentIndex()))
        fillGrid();
}

void BillReportWindow::changeOrderNo()
{
    // With no rows the manager is still called so it can show its own message, and the input box
    // is skipped.
    if (m_manager.rows().empty()) {
        m_manager.changeOrderNo(currentIndex(), std::nullopt); // shows "没有报表记录"
        return;
    }
    const QString answer = InputBox::ask(QStringLiteral("更改序号"), QStringLiteral("请输入序号数字："));
    if (m_manager.changeOrderNo(currentIndex(), answer))
        fillGrid();
}

void BillReportWindow::exportTemplate()
{
    // With no rows the manager gets an empty path and reports on its own; the file dialog is
    // skipped.
    if (m_manager.rows().empty()) {
        m_manager.exportChosen(currentIndex(), {});
        return;
    }
    const QString path = FileDialogs::saveFileName(this, QStringLiteral("导出格式"),
                                                   printing::templateFileFilter(), AppPaths::reportsDir());
    if (!path.isEmpty())
        m_manager.exportChosen(currentIndex(), path);
}

void BillReportWindow::importTemplate()
{
    // Import needs a loaded manager. After a successful import, the templates are reloaded through
    // the manager rather than only refilled.
    if (!m_manager.isLoaded()) {
        ShowTip(QStringLiteral("当前数据集不可用，请重新打开软件重试"));
        return;
    }
    ImportReportDialog dialog(m_manager, this);
    // The dialog must be accepted and must also have set FisSelect.
    if (dialog.exec() != QDialog::Accepted || !dialog.FisSelect)
        return;
    if (m_manager.importTemplate(dialog.reportName(), dialog.fileName()))
        loadTemplates();
}

void BillReportWindow::renameTemplate()
{
    if (!m_manager.checkChosen(currentIndex()))
        return;
    // checkChosen above guards this index. The old name becomes the input box's default.
    const QString old = m_manager.rows()[static_cast<std::size_t>(currentIndex())].name;
    const QString answer = InputBox::ask(QStringLiteral("更改名称"), QStringLiteral("请输入报表名称："), old);
    if (m_manager.renameChosen(currentIndex(), answer))
        fillGrid();
}

void BillReportWindow::setTemplateVisible(bool visible)
{
    // The grid is refilled only when the manager reports a change, so the new colour of the row
    // shows.
    if (m_manager.setChosenVisible(currentIndex(), visible))
        fillGrid();
}

} // namespace hemu::ui
