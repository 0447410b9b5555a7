/*
 * Shows a prepared report as a vertical strip of pages in a scroll area, with toolbar actions for
 * printing, exporting to PDF, PNG or XLSX, zooming and moving between pages. PreviewCanvas keeps a
 * reference to the dialog's PreparedReport. It paints only the pages that meet the update
 * rectangle and resizes itself from the zoom and the page count. The dialog works out the current
 * page from the vertical scroll position and the page pitch, so a zoom change records the page
 * first and scrolls back to it afterwards. Each export picks a folder by file type, appends the
 * suffix when it is missing, and reports failure through ShowError.
 */
#include "ui/printing/ReportPreviewDialog.h"

#include <cmath>

#include <QAction>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Messenger.h"
#include "core/printing/ReportPainter.h"
#include "core/printing/ReportXlsx.h"
#include "ui/framework/FileDialogs.h"
#include "ui/printing/PrintOutput.h"

namespace hemu::ui {

namespace {
// Used above the first page, between pages and as the minimum side margin; the canvas height and
// every page-top calculation depend on it.
constexpr int kGap = 16; // pixels between pages and around them
constexpr double kMmPerInch = 25.4;
} // namespace

/// Paints the pages that are visible, at the zoom, from the prepared report.
class PreviewCanvas final : public QWidget
{
public:
    // The canvas stores a reference, not a copy, so the PreparedReport it is given must outlive
    // it; the dialog passes its own m_report, which is already moved in by then.
    explicit PreviewCanvas(const printing::PreparedReport& report, QWidget* parent)
        : QWidget(parent), m_report(report)
    {
        setBackgroundRole(QPalette::Dark);
        setAutoFillBackground(true);
        relayout();
    }

    double zoom() const { return m_zoom; }
    void setZoom(double z)
    {
        // Zoom is kept between 0.2 and 5.0; zooming in from 4.5 by 1.25 gives 5.625, which is
        // clamped to 5.0.
        m_zoom = std::clamp(z, 0.2, 5.0);
        relayout();
        update();
    }
    // Converts the page size to device pixels as millimetres / 25.4 × DPI × zoom; a 210 mm wide
    // page at 96 DPI and zoom 1 gives 793.7, rounded to 794 px.
    QSize pageSizePx() const
    {
        const double dpi = logicalDpiX();
        return QSize(static_cast<int>(std::lround(m_report.pageSize.width() / kMmPerInch * dpi * m_zoom)),
                     static_cast<int>(std::lround(m_report.pageSize.height() / kMmPerInch * dpi * m_zoom)));
    }
    // Each page occupies its height plus one gap, after an initial gap; with 1123 px pages, page 2
    // starts at 16 + 2 × 1139 = 2294.
    int pageTop(int page) const { return kGap + page * (pageSizePx().height() + kGap); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        const QSize ps = pageSizePx();
        // Centres the pages horizontally but never closer than kGap to the left edge when the
        // viewport is narrower than a page.
        const int left = std::max(kGap, (width() - ps.width()) / 2);
        for (int i = 0; i < m_report.pageCount(); ++i) {
            const QRect r(left, pageTop(i), ps.width(), ps.height());
            // Pages outside the dirty rectangle are skipped, so a scroll repaints only the newly
            // exposed pages.
            if (!r.intersects(e->rect()))
                continue;
            // A grey copy of the page offset by 3 px is painted first and serves as a drop shadow
            // under the white sheet.
            p.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
            p.fillRect(r, Qt::white);
            p.save();
            // The painter is moved to the page corner and scaled by the zoom, so paintPage
            // receives the unscaled logical DPI and the scale comes from the painter.
            p.translate(r.topLeft());
            p.scale(m_zoom, m_zoom);
            printing::paintPage(p, m_report, i, logicalDpiX(), logicalDpiY());
            p.restore();
        }
    }

private:
    void relayout()
    {
        const QSize ps = pageSizePx();
        // The height is the top of a page one past the last, which includes the trailing gap;
        // resizing to the minimum lets the scroll area pick up the new extent right away.
        setMinimumSize(ps.width() + 2 * kGap, pageTop(m_report.pageCount()));
        resize(minimumSize());
    }

    const printing::PreparedReport& m_report;
    double m_zoom = 1.0;
};

ReportPreviewDialog::ReportPreviewDialog(printing::PreparedReport report, QString printerName,
                                         QWidget* parent)
    : QDialog(parent), m_report(std::move(report)), m_printerName(std::move(printerName))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(QStringLiteral("打印预览 - %1").arg(m_report.tpl.name));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1100, 800);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a toolbar action, names it so it can be found by object name, and connects its
    // triggered signal; it captures the toolbar by reference and is used only inside the
    // constructor.
    const auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("actPrint"), QStringLiteral("打印"), [this] { print(); });
    bar->addSeparator();
    add(QStringLiteral("actPdf"), QStringLiteral("导出PDF"),
        [this] { exportAs(QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf")); });
    add(QStringLiteral("actPng"), QStringLiteral("导出图片"),
        [this] { exportAs(QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png")); });
    add(QStringLiteral("actXlsx"), QStringLiteral("导出Excel"),
        [this] { exportAs(QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx")); });
    bar->addSeparator();
    // Each step multiplies or divides the zoom by 1.25, within the canvas's 0.2 to 5.0 clamp.
    add(QStringLiteral("actZoomIn"), QStringLiteral("放大"), [this] { setZoom(zoom() * 1.25); });
    add(QStringLiteral("actZoomOut"), QStringLiteral("缩小"), [this] { setZoom(zoom() / 1.25); });
    // Gets the page width at zoom 1 by dividing the current pixel width by the zoom, then fits it
    // into the viewport minus two gaps; a 1000 px viewport and a 794 px page give (1000 − 32) /
    // 794 ≈ 1.22.
    add(QStringLiteral("actFitWidth"), QStringLiteral("适合宽度"), [this] {
        const double w = m_canvas->pageSizePx().width() / zoom();
        setZoom((m_scroll->viewport()->width() - 2 * kGap) / w);
    });
    add(QStringLiteral("actActual"), QStringLiteral("100%"), [this] { setZoom(1.0); });
    bar->addSeparator();
    add(QStringLiteral("actFirst"), QStringLiteral("首页"), [this] { showPage(0); });
    // Going past the first or last page is harmless because showPage clamps the index.
    add(QStringLiteral("actPrior"), QStringLiteral("上一页"), [this] { showPage(currentPage() - 1); });
    add(QStringLiteral("actNext"), QStringLiteral("下一页"), [this] { showPage(currentPage() + 1); });
    add(QStringLiteral("actLast"), QStringLiteral("末页"), [this] { showPage(m_report.pageCount() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setContentsMargins(12, 0, 12, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add(QStringLiteral("actClose"), QStringLiteral("关闭"), [this] { accept(); });

    m_scroll = new QScrollArea(this);
    // The canvas is created on the dialog's own m_report, so the report is never copied for
    // painting.
    m_canvas = new PreviewCanvas(m_report, m_scroll);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The page label follows every scroll, whether from the scroll bar, the wheel or showPage.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    updatePageLabel();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

double ReportPreviewDialog::zoom() const
{
    return m_canvas->zoom();
}

// The page is read before the canvas changes size, because currentPage depends on the page pitch
// at the old zoom.
void ReportPreviewDialog::setZoom(double z)
{
    const int page = currentPage();
    m_canvas->setZoom(z);
    showPage(page);
}

int ReportPreviewDialog::currentPage() const
{
    // step is the page pitch in pixels at the current zoom.
    const int step = m_canvas->pageSizePx().height() + kGap;
    // Adding a third of a pitch makes a page current once its top is within a third of a pitch of
    // the view top; a scroll of 800 with a pitch of 1139 gives (800 + 379) / 1139 = 1. max(1,
    // step) avoids a division by zero, and an empty report yields page 0.
    return std::clamp((m_scroll->verticalScrollBar()->value() + step / 3) / std::max(1, step), 0,
                      std::max(0, m_report.pageCount() - 1));
}

void ReportPreviewDialog::showPage(int page)
{
    // Out-of-range requests snap to the first or last page, and an empty report snaps to page 0.
    page = std::clamp(page, 0, std::max(0, m_report.pageCount() - 1));
    // Scrolls so that half a gap shows above the page top; changing the value also triggers the
    // label update through valueChanged, and the explicit call below covers the case where the
    // value does not change.
    m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(page) - kGap / 2);
    updatePageLabel();
}

void ReportPreviewDialog::updatePageLabel()
{
    // The page number shown is 1-based.
    m_pageLabel->setText(
        QStringLiteral("第 %1 页 / 共 %2 页").arg(currentPage() + 1).arg(m_report.pageCount()));
}

void ReportPreviewDialog::print()
{
    QString error;
    // From the preview the user picks the printer in the print dialog.
    if (printReport(m_report, QString(), this, &error)) {
        // printed is emitted only when printReport reports success.
        emit printed();
        return;
    }
    // A failure that leaves the error text empty shows no message.
    if (!error.isEmpty())
        ShowError(QStringLiteral("错误信息：") + error);
}

void ReportPreviewDialog::exportAs(const QString& filter, const QString& suffix)
{
    // Documents go to the user's documents folder, workbooks to the program's Excel folder.
    const QString folder =
        suffix == QLatin1String("xlsx") ? AppPaths::excelDir() : FileDialogs::documentsDir();
    QString path = FileDialogs::saveFileName(this, QStringLiteral("导出"), filter,
                                             FileDialogs::proposal(folder, windowTitle(), suffix));
    if (path.isEmpty())
        return;
    // The comparison ignores case, so "report.PDF" is kept as is and "report" becomes
    // "report.pdf".
    if (!path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    bool ok = false;
    // Any suffix other than pdf or png is exported as a workbook.
    if (suffix == QLatin1String("pdf"))
        ok = exportPdfTo(path);
    else if (suffix == QLatin1String("png"))
        ok = exportPngTo(path);
    else
        ok = exportXlsxTo(path);
    // A failed export has already shown its own error inside the matching export method, so only
    // success is reported here.
    if (ok)
        ShowTip(QStringLiteral("已成功导出到：") + path);
}

bool ReportPreviewDialog::exportPdfTo(const QString& path)
{
    QString error;
    if (printing::exportPdf(m_report, path, &error))
        return true;
    ShowError(QStringLiteral("导出失败：") + error);
    return false;
}

bool ReportPreviewDialog::exportPngTo(const QString& path)
{
    QString error;
    // exportPng signals success by returning a non-empty value, not a bool.
    if (!printing::exportPng(m_report, path, 200, &error).isEmpty())
        return true;
    ShowError(QStringLiteral("导出失败：") + error);
    return false;
}

bool ReportPreviewDialog::exportXlsxTo(const QString& path)
{
    QString error;
    if (printing::exportXlsx(m_report, path, &error))
        return true;
    ShowError(QStringLiteral("导出失败：") + error);
    return false;
}

} // namespace hemu::ui
