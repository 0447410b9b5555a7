/*
 * Streams a report statement's rows into a CSV or XLSX file, and formats single values as text for
 * the grid and both exports. exportReport picks a Sink and opens a ReportCursor. It maps each
 * export column to a result column by name and writes the header, then pulls blocks of kBlock rows
 * and hands each row to the sink until the cursor ends or progress returns false. Both sinks share
 * placesOf and exportText, so numbers take their places from Settings. The calls must run as
 * header, rows, finish, and a failed or cancelled run deletes the file unless the path is "-".
 */
#include "core/reports/ReportExport.h"

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include "common/Settings.h"
#include "common/TextUtil.h"
#include "core/framework/ExcelExport.h"
#include "data/fb/Connection.h"

namespace hemu::reports {

namespace {

// Rows per fetch, and so also the step between progress calls. A smaller block calls progress more
// often; a larger one holds more rows in memory at once.
constexpr int kBlock = 2000;

// Decimal places for the three numeric kinds, read from the settings on each call. Every other
// kind gives -1, which the callers take as "format as text".
int placesOf(ColumnKind kind, const Settings& s)
{
    switch (kind) {
    case ColumnKind::Price:
        return s.pricePlaces();
    case ColumnKind::Count:
        return s.countPlaces();
    case ColumnKind::Money:
        return s.moneyPlaces();
    default:
        return -1;
    }
}

// Quotes a field only when it holds a comma, a quote or a line break, doubling inner quotes: a,b
// becomes "a,b" and say "hi" becomes "say ""hi""". Other text, the empty text included, is written
// bare.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString q = text;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Result column of each export column, -1 when the result lacks it.
std::vector<int> mapColumns(const QStringList& result, const std::vector<ReportColumn>& columns)
{
    // Indexed like columns, and matching ignores case. The inner loop does not stop at a match, so
    // a result with the same name twice maps to the later one. Example: result {ID, spmoney} with
    // columns {SPMONEY, X} gives {1, -1}.
    std::vector<int> map;
    for (const ReportColumn& c : columns) {
        int found = -1;
        for (int i = 0; i < result.size(); ++i)
            if (result[i].compare(c.field, Qt::CaseInsensitive) == 0)
                found = i;
        map.push_back(found);
    }
    return map;
}

// exportReport calls header once, row for each result row in order, then finish. finish is the
// only call that reports a failed final write.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual void header(const std::vector<ReportColumn>& columns) = 0;
    // map[i] is the index in values of columns[i], or -1 when the result has no such column.
    virtual void row(const std::vector<ReportColumn>& columns, const std::vector<QVariant>& values,
                     const std::vector<int>& map) = 0;
    virtual void finish() = 0;
};

class CsvSink final : public Sink
{
public:
    CsvSink(const QString& path, const Settings& s) : m_file(path), m_settings(s)
    {
        // The path "-" wraps the process's standard output instead of opening a file; any other
        // path is created or emptied.
        const bool ok = path == QLatin1String("-") ? m_file.open(stdout, QIODevice::WriteOnly)
                                                   : m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!ok)
            throw ReportError(QStringLiteral("无法写入文件：%1").arg(path));
    }
    void header(const std::vector<ReportColumn>& columns) override
    {
        QStringList t;
        for (const ReportColumn& c : columns)
            t << csvField(c.title);
        write(t);
    }
    void row(const std::vector<ReportColumn>& columns, const std::vector<QVariant>& values,
             const std::vector<int>& map) override
    {
        QStringList t;
        for (size_t i = 0; i < columns.size(); ++i)
            t << csvField(map[i] < 0 ? QString()
                                     : exportText(columns[i], values[size_t(map[i])], m_settings));
        write(t);
    }
    void finish() override
    {
        // Flushing before close makes a failed buffered write raise ReportError instead of being
        // lost at close.
        if (!m_file.flush())
            throw ReportError(QStringLiteral("无法写入文件：%1").arg(m_file.fileName()));
        m_file.close();
    }

private:
    void write(const QStringList& fields)
    {
        // Each line is joined and encoded as UTF-8 on its own and ends with a bare \n; a short
        // write throws at once.
        const QByteArray line = (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
        if (m_file.write(line) != line.size())
            throw ReportError(QStringLiteral("无法写入文件：%1").arg(m_file.fileName()));
    }
    QFile m_file;
    const Settings& m_settings;
};

class XlsxSink final : public Sink
{
public:
    XlsxSink(const QString& path, const QString& sheet, const Settings& s) : m_settings(s)
    {
        const QByteArray file = QFile::encodeName(path);
        lxw_workbook_options options{};
        // In constant_memory mode libxlsxwriter flushes a row when the next one starts, so rows
        // must arrive in order, which the single forward pass of exportReport keeps. Its temporary
        // files go to Qt's temp directory.
        options.constant_memory = LXW_TRUE;
        const QByteArray tmp = QFile::encodeName(QDir::tempPath());
        options.tmpdir = const_cast<char*>(tmp.constData());
        m_wb = workbook_new_opt(file.constData(), &options);
        if (!m_wb)
            throw ReportError(QStringLiteral("无法写入文件：%1").arg(path));
        const QByteArray name = core::excel::safeSheetName(sheet).toUtf8();
        m_ws = workbook_add_worksheet(m_wb, name.constData());
        m_bold = workbook_add_format(m_wb);
        format_set_bold(m_bold);
        // One number format for each place count from 0 to 4, "0", "0.0" up to "0.0000"; row picks
        // one by the column's places.
        for (int p = 0; p < 5; ++p) {
            m_numbers[p] = workbook_add_format(m_wb);
            const QByteArray f =
                (p == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(p, QLatin1Char('0'))).toUtf8();
            format_set_num_format(m_numbers[p], f.constData());
        }
    }
    // Closes a workbook that finish never closed, as when an exception unwinds; the file is then
    // written to disk and exportReport removes it.
    ~XlsxSink() override
    {
        if (m_wb)
            workbook_close(m_wb);
    }
    // The header goes in row 0, bold, with every column 14 wide. Data rows start at 1 because row
    // increments m_row before writing.
    void header(const std::vector<ReportColumn>& columns) override
    {
        for (size_t c = 0; c < columns.size(); ++c) {
            worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
            const QByteArray h = columns[c].title.toUtf8();
            worksheet_write_string(m_ws, 0, lxw_col_t(c), h.constData(), m_bold);
        }
    }
    void row(const std::vector<ReportColumn>& columns, const std::vector<QVariant>& values,
             const std::vector<int>& map) override
    {
        ++m_row;
        for (size_t c = 0; c < columns.size(); ++c) {
            // Missing result columns and null values leave the cell empty rather than holding an
            // empty string.
            if (map[c] < 0)
                continue;
            const QVariant& v = values[size_t(map[c])];
            if (!v.isValid() || v.isNull())
                continue;
            const int places = placesOf(columns[c].kind, m_settings);
            // Numeric kinds are written as numbers, rounded to their places and shown with the
            // format clamped to 0–4 places. So 6 places keep six in the value but display four.
            // Example: 2.345 with 2 places is written as 2.35 with format "0.00".
            if (places >= 0) {
                worksheet_write_number(m_ws, m_row, lxw_col_t(c), fb::toDecimal(v).rounded(places).toDouble(),
                                       m_numbers[std::clamp(places, 0, 4)]);
            } else {
                const QByteArray t = exportText(columns[c], v, m_settings).toUtf8();
                if (!t.isEmpty())
                    worksheet_write_string(m_ws, m_row, lxw_col_t(c), t.constData(), nullptr);
            }
        }
    }
    void finish() override
    {
        const lxw_error rc = workbook_close(m_wb);
        // Cleared before the result is checked, so the destructor does not close the workbook a
        // second time.
        m_wb = nullptr;
        if (rc != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("无法写入文件：") + QString::fromUtf8(lxw_strerror(rc)));
    }

private:
    const Settings& m_settings;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    lxw_format* m_bold = nullptr;
    lxw_format* m_numbers[5] = {};
    lxw_row_t m_row = 0;
};

} // namespace

QString exportText(const ReportColumn& column, const QVariant& value, const Settings& settings)
{
    // The checks run in a fixed order: null gives an empty text, then numeric kinds by places,
    // then booleans, dates and Decimal, and last QVariant's own text. Because places come first, a
    // Money column never takes the bool path.
    if (!value.isValid() || value.isNull())
        return {};
    const int places = placesOf(column.kind, settings);
    if (places >= 0)
        return fb::toDecimal(value).toString(places);
    // A bool value in any non-numeric column also gets the yes/no texts. With no trueText the two
    // fixed texts are used; otherwise trueText and falseText.
    if (column.kind == ColumnKind::Bool || value.metaType().id() == QMetaType::Bool) {
        if (column.trueText.isEmpty())
            return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        return value.toBool() ? column.trueText : column.falseText;
    }
    if (value.metaType().id() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toPlainString();
    return value.toString();
}

ExportOutcome exportReport(fb::Connection& connection, const ReportStatement& statement,
                           const std::vector<ReportColumn>& columns, const Settings& settings,
                           const QString& path, ExportFormat format, const QString& sheetName,
                           const ExportProgress& progress)
{
    ExportOutcome outcome;
    // Stays false on cancel, so the file is removed after finish has closed it.
    bool finished = false;
    try {
        // The sink lives inside the try, so on an exception its destructor closes the file before
        // the catch removes it. It is created before the cursor, so an unwritable path fails
        // before the statement runs.
        std::unique_ptr<Sink> sink;
        if (format == ExportFormat::Csv)
            sink = std::make_unique<CsvSink>(path, settings);
        else
            sink = std::make_unique<XlsxSink>(path, sheetName, settings);
        ReportCursor cursor(connection, statement);
        const std::vector<int> map = mapColumns(cursor.columns(), columns);
        sink->header(columns);
        // atEnd turns true only after a fetch finds no further row. When the count is a multiple
        // of kBlock, the last fetch therefore returns an empty block: 4000 rows fetch 2000, 2000
        // and 0, and progress is called with 2000, 4000 and 4000.
        while (!cursor.atEnd()) {
            const fb::ResultSet block = cursor.fetch(kBlock);
            for (const auto& row : block.rows)
                sink->row(columns, row, map);
            outcome.rows += block.size();
            if (progress && !progress(outcome.rows)) {
                outcome.cancelled = true;
                break;
            }
        }
        // finish still runs on cancel, so the partial file is closed before it is removed.
        sink->finish();
        finished = !outcome.cancelled;
    } catch (...) {
        // Standard output is never removed; any other path is deleted before the exception goes
        // on.
        if (path != QLatin1String("-"))
            QFile::remove(path);
        throw;
    }
    if (!finished && path != QLatin1String("-"))
        QFile::remove(path);
    return outcome;
}

} // namespace hemu::reports
