/*
 * Writes a SheetTable to an Excel file. A path ending in .xls is handed to XlsWriter, and any
 * other path goes through libxlsxwriter. writeXlsx sizes the columns from the widest cell text,
 * then writes a bold header row and the data rows in order. It picks a number or text cell from
 * each value's type and rounds Decimal values to the column's places. safeSheetName and
 * exportFileName tidy the names the caller passes in.
 */
#include "core/framework/ExcelExport.h"

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "common/Decimal.h"
#include "core/framework/XlsWriter.h"

namespace hemu::core::excel {
namespace {

int displayWidth(const QString& text)
{
    int w = 0;
    // Characters above U+2E80 count as two columns and all others as one, so 销售 is 4 wide and ab
    // is 2.
    for (QChar c : text)
        w += c.unicode() > 0x2E80 ? 2 : 1;
    return w;
}

QString numberFormat(int places)
{
    // Two places give the format 0.00; zero or negative places give 0.
    return places <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}

} // namespace

QString safeSheetName(const QString& name)
{
    QString s;
    for (QChar c : name) {
        // Drops the characters Excel forbids in sheet names and any control characters, then trims
        // and cuts the result to 31 characters.
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            continue;
        s.append(c);
    }
    s = s.trimmed().left(31);
    // A name may not start or end with an apostrophe.
    while (s.startsWith(QLatin1Char('\'')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\'')))
        s.chop(1);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

QString exportFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // A name already ending in xlsx or xls, in any case, is kept; report.csv becomes
    // report.csv.xlsx.
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return fileName;
    return fileName + QStringLiteral(".xlsx");
}

bool writeXlsx(const QString& path, const QString& sheetName, const SheetTable& table, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows are written in order; large lists stay small in memory
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    // The pointer into tmp stays valid until the function returns, which is after workbook_close.
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        if (error)
            *error = QStringLiteral("无法创建文件 %1").arg(path);
        return false;
    }
    const QByteArray name = safeSheetName(sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    // Formats cover 0 to 4 places. A Decimal column with more places is rounded to its own places
    // but shown with the 4-place format.
    lxw_format* numbers[5];
    for (int p = 0; p < 5; ++p) {
        numbers[p] = workbook_add_format(wb);
        const QByteArray f = numberFormat(p).toUtf8();
        format_set_num_format(numbers[p], f.constData());
    }

    const int cols = table.columnCount();
    // Widths must be set before the first row in constant-memory mode.
    for (int c = 0; c < cols; ++c) {
        // Each column scans every row for its widest text, adds two and caps the result at 60; a
        // header of 4 CJK characters gives 8 + 2 = 10.
        int w = displayWidth(table.headers[c]);
        for (const auto& row : table.rows)
            if (c < int(row.size()))
                w = std::max(w, displayWidth(row[size_t(c)].toString()));
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(w + 2, 60), nullptr);
    }
    for (int c = 0; c < cols; ++c) {
        const QByteArray h = table.headers[c].toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), h.constData(), title);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        const lxw_row_t xr = lxw_row_t(r + 1);
        // Rows shorter than the header leave their trailing cells blank, and values past the
        // header count are ignored.
        for (int c = 0; c < cols && c < int(row.size()); ++c) {
            const QVariant& v = row[size_t(c)];
            // Invalid and null values leave the cell blank.
            if (!v.isValid() || v.isNull())
                continue;
            const int typeId = v.metaType().id();
            if (v.metaType() == QMetaType::fromType<Decimal>()) {
                // A negative place count writes the full double value with no number format.
                const int places = table.placesOf(c);
                const Decimal d = v.value<Decimal>();
                worksheet_write_number(ws, xr, lxw_col_t(c),
                                       places < 0 ? d.toDouble() : d.rounded(places).toDouble(),
                                       places < 0 ? nullptr : numbers[std::clamp(places, 0, 4)]);
            } else if (typeId == QMetaType::Int || typeId == QMetaType::LongLong ||
                       typeId == QMetaType::Double) {
                worksheet_write_number(ws, xr, lxw_col_t(c), v.toDouble(), nullptr);
            } else if (typeId == QMetaType::Bool) {
                const QByteArray t = (v.toBool() ? QStringLiteral("是") : QStringLiteral("否")).toUtf8();
                worksheet_write_string(ws, xr, lxw_col_t(c), t.constData(), nullptr);
            } else if (typeId == QMetaType::QDate) {
                const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                worksheet_write_string(ws, xr, lxw_col_t(c), t.constData(), nullptr);
            } else {
                const QByteArray t = v.toString().toUtf8();
                // Empty text is skipped, so the cell stays blank instead of holding an empty
                // string.
                if (!t.isEmpty())
                    worksheet_write_string(ws, xr, lxw_col_t(c), t.constData(), nullptr);
            }
        }
    }
    // The file is written and the workbook freed at close, and this result alone decides the
    // return value.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

bool write(const QString& path, const QString& sheetName, const SheetTable& table, QString* error)
{
    // Only the xls suffix, in any case, goes to XlsWriter, with the sheet name made safe here;
    // writeXlsx cleans the name itself.
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return XlsWriter::write(path, safeSheetName(sheetName), table, error);
    return writeXlsx(path, sheetName, table, error);
}

} // namespace hemu::core::excel
