#pragma once

#include <QString>

class QWidget;

namespace hemu::printing {
struct PreparedReport;
}

namespace hemu::ui {

/// Prints straight to the named printer; a name that is not among the installed printers
/// (or none) brings up the print dialog first. Returns true when pages went to a printer;
/// false when the user cancelled (no message) or printing failed (*error set).
bool printReport(const printing::PreparedReport& report, const QString& printerName, QWidget* parent,
                 QString* error);

/// Names of the installed printers.
QStringList installedPrinters();

} // namespace hemu::ui
