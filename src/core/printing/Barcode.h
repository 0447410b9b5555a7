#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace hemu::printing {

/// Symbologies a template may name: "auto" picks EAN-13 for 12 or 13 digits, Code 128 for
/// other ASCII text and QR for anything else (Chinese text).
QStringList barcodeSymbologies();

/// Draws a barcode of the text into the rectangle (device units) with zint's vector output.
/// 1-D symbols fill the rectangle, leaving room for the human-readable text below when
/// showText is set; QR stays square and centred. Returns an empty string on success, else
/// zint's reason (nothing is drawn then).
QString paintBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& text,
                     bool showText, const QFont& textFont);

/// Checks that the text can be encoded; the same reason text as paintBarcode on failure.
QString checkBarcode(const QString& symbology, const QString& text);

} // namespace hemu::printing
