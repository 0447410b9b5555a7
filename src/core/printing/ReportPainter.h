#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "core/printing/ReportEngine.h"

class QPainter;
class QPagedPaintDevice;

namespace hemu::printing {

/// Paints one prepared page (0-based) with the painter, whose device has the given
/// resolution in dots per inch; millimetres are converted to device dots. The painter's
/// current transform is kept, so callers may translate it (preview margins).
void paintPage(QPainter& painter, const PreparedReport& report, int page, double dpiX, double dpiY);

/// One page as an image at the given resolution, white background.
QImage renderPageImage(const PreparedReport& report, int page, double dpi);

/// Prints pages from..to (1-based, inclusive; to = 0 means the last) on a paged device
/// (QPdfWriter, QPrinter), each page sized as the template's paper. Returns false with
/// *error set when the device cannot be painted on.
bool renderToDevice(const PreparedReport& report, QPagedPaintDevice& device, QString* error, int fromPage = 1,
                    int toPage = 0);

/// Writes the whole report as a PDF file (text stays text, searchable and extractable).
bool exportPdf(const PreparedReport& report, const QString& path, QString* error);

/// Writes one PNG per page: "<base>.png" for a single page, else "<base>_1.png", "<base>_2.png" …
/// (base = path without ".png"). Returns the written files; empty with *error on failure.
QStringList exportPng(const PreparedReport& report, const QString& path, double dpi, QString* error);

} // namespace hemu::printing
