#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/Decimal.h"

namespace hemu::bills {

/// The text file of a handheld counting device (盘点机): one barcode and one quantity per line.
/// Fields are separated by commas, blanks or TABs (both separator choices of the import window
/// read the same files); a field in double quotes may hold them, and "" inside quotes is one
/// quote. Blank lines are skipped; CRLF, LF and CR all end a line.

/// The largest file read (a day's counting is far smaller); a larger one is refused.
constexpr qint64 kCountFileMaxBytes = 4 * 1024 * 1024;
/// The rows one import keeps (the import window's grid); later rows are reported by line.
constexpr int kCountRowsMax = 1000;
/// The longest barcode accepted (the goods' SPSN column).
constexpr int kCountBarcodeMax = 100;

/// One counted row: the file line it came from (1-based), the barcode and the quantity.
struct CountRow
{
    int line = 0;
    QString barcode;
    Decimal qty;
};

/// What a counting-device file held.
struct CountFileRead
{
    std::vector<CountRow> rows; // at most the row limit, in file order
    std::vector<int> beyond;    // file lines of rows past the limit (not taken)
    QString encoding;           // "UTF-8" or "GBK" (UTF-16 when the file says so)
    QString error;              // the fault that stopped the reading; empty when none
    int errorLine = 0;          // its file line (0: the file as a whole)

    bool ok() const { return error.isEmpty(); }
};

/// A counted quantity as typed or read: a number within ±9 999 999 999, else nothing.
std::optional<Decimal> countQuantity(const QString& text);

/// Decodes a counting-device file: UTF-8 with or without a byte-order mark when the bytes are
/// valid UTF-8, UTF-16 with its byte-order mark, else GBK (what counting devices and Windows
/// editors write). `encoding` gets the name of what was used.
QString decodeCountText(const QByteArray& bytes, QString* encoding = nullptr);

/// The fields of one line (separators and quotes as above). `unterminated` is set when a quote
/// is not closed on the line.
QStringList splitCountLine(const QString& line, bool* unterminated = nullptr);

/// Parses the file's bytes. Rows up to `maxRows` are kept; the lines of later rows are listed
/// in `beyond`. A line with fewer than two fields, a quantity that is not a number (or beyond
/// ±9 999 999 999), a barcode longer than its column or an open quote stops the reading: the
/// rows before stay and `error` names the line. More than two fields: the rest is ignored.
CountFileRead parseCountFile(const QByteArray& bytes, int maxRows = kCountRowsMax);

/// Reads and parses a file; a missing, unreadable or too large file is an error of line 0.
CountFileRead readCountFile(const QString& path, int maxRows = kCountRowsMax);

} // namespace hemu::bills
