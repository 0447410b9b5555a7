#pragma once

#include <QDialog>

#include "core/printing/ReportEngine.h"

class QLabel;
class QScrollArea;

namespace hemu::ui {

class PreviewCanvas;

/// The preview window of a prepared report: pages one below the other, zoom, page
/// navigation, printing and export to PDF, PNG and Excel. Emits printed() after pages went
/// to a printer, so the caller can mark the bill printed.
class ReportPreviewDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportPreviewDialog)

public:
    ReportPreviewDialog(printing::PreparedReport report, QString printerName, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    const printing::PreparedReport& report() const { return m_report; }
    double zoom() const;
    void setZoom(double zoom);
    int currentPage() const; // 0-based, the page at the top of the view
    void showPage(int page);

    /// The actions, callable from tests: export with the given file name.
    bool exportPdfTo(const QString& path);
    bool exportPngTo(const QString& path);
    bool exportXlsxTo(const QString& path);

signals:
    void printed();

private:
    void print();
    void exportAs(const QString& filter, const QString& suffix);
    void updatePageLabel();

    printing::PreparedReport m_report;
    QString m_printerName;
    PreviewCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace hemu::ui
