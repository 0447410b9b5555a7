/*
 * Lists the installed printers and sends a prepared report to one of them. The print dialog is
 * used only when the given name is not an installed printer.
 */
#include "ui/printing/PrintOutput.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/printing/ReportPainter.h"

namespace hemu::ui {

QStringList installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

bool printReport(const printing::PreparedReport& report, const QString& printerName, QWidget* parent,
                 QString* error)
{
    // The name must match an installed printer exactly; empty or blank means the default printer
    // and the dialog.
    const bool known = !printerName.trimmed().isEmpty() && installedPrinters().contains(printerName);
    QPrinter printer(known ? QPrinterInfo::printerInfo(printerName) : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(report.tpl.name);
    printer.setFullPage(true);
    // These defaults reach renderToDevice unless the user picks a page range in the dialog.
    int from = 1;
    int to = 0;
    if (!known) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印"));
        dialog.setMinMax(1, report.pageCount());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    return printing::renderToDevice(report, printer, error, from, to);
}

} // namespace hemu::ui
