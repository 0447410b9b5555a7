/*
 * Reads .xls and .xlsx workbooks for import into SheetData grids of text. open() picks the format
 * from the file's first bytes. Impl then either loads the sheet list through freexl, or opens the
 * zip package and reads the relationships, the workbook part and the shared strings once. sheet()
 * later reads one sheet on demand through the same open handle. Both readers build a grid of
 * QStringList rows and hand it to toSheet, which drops trailing blank rows, takes the first row as
 * column names and pads the rest. Every failure, size limits included, is thrown as
 * std::runtime_error through fail.
 */
#include "core/framework/ExcelWorkbook.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

namespace hemu::core {

// Names match after trimming both sides and ignoring case, so " name" finds "Name". The first
// match wins, and -1 means no column has that name.
int SheetData::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A negative or past-the-end row gives an empty string. QStringList::value also gives an empty
// string for a column past the row's end, so callers need not check row widths.
QString SheetData::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows.size()) || column < 0)
        return {};
    return rows[size_t(row)].value(column);
}

namespace {

// Every import error goes through here, so callers of open and sheet only need to catch
// std::runtime_error. The Chinese text travels as UTF-8 through toStdString.
[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Bounds of what an import reads, so a crafted or broken workbook is refused in bounded time
// and memory. Rows and columns are Excel's own limits; the cell count bounds the padded grid.
constexpr qint64 kMaxEntryBytes = qint64(64) << 20;
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// toSheet and readXls check rows × columns against this before they allocate, and readXlsx checks
// its running count of padding cells against it.
constexpr qint64 kMaxCells = 5000000;

[[noreturn]] void failRow(qint64 row)
{
    fail(QStringLiteral("工作表的行号 %1 超出Excel的范围（最多 %2 行），不能导入。").arg(row).arg(kMaxRows));
}

[[noreturn]] void failColumn()
{
    fail(QStringLiteral("工作表的列超出Excel的范围（最多 %1 列），不能导入。").arg(kMaxColumns));
}

// The product is formed in 64 bits, so even 1048576 × 16384 cannot overflow before the comparison.
void checkCells(qint64 rows, qint64 cols)
{
    if (rows * cols > kMaxCells)
        fail(QStringLiteral("工作表过大（超过 %1 个单元格），不能导入。").arg(kMaxCells));
}

// Whole numbers without a fraction or exponent, so a code typed as a number reads back as typed.
QString numberText(double v)
{
    // Whole values below 1e17 in magnitude print through qint64, so 12345678901.0 gives
    // "12345678901" instead of an exponent form. The bound keeps the cast inside qint64's range.
    // Other values use 15 significant digits, e.g. 0.1 gives "0.1".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e17)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

QString normalizeNumber(const QString& raw)
{
    // Only texts with an exponent are reparsed, e.g. "1.23E+5" becomes "123000". "0012" keeps its
    // leading zeros because it has no 'E', and a text that does not parse stays as it was.
    if (!raw.contains(QLatin1Char('E')) && !raw.contains(QLatin1Char('e')))
        return raw;
    bool ok = false;
    const double v = raw.toDouble(&ok);
    return ok ? numberText(v) : raw;
}

// "AB12" → 27 (0-based column), -1 when the reference has no letters. Refuses a column past
// Excel's last.
int columnOfRef(QStringView ref)
{
    // Letters count in base 26 with A = 1, so "AB" is 1 × 26 + 2 = 28 and is returned as 27. The
    // check after each letter stops a long run of letters before the int can overflow.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            col = col * 26 + (c.unicode() - 'A' + 1);
            if (col > kMaxColumns)
                failColumn();
            ++letters;
        } else {
            // Only leading uppercase letters count. The row digits end the loop, and a lowercase
            // or missing reference gives -1.
            break;
        }
    }
    return letters ? col - 1 : -1;
}

SheetData toSheet(std::vector<QStringList> grid)
{
    // Only trailing rows whose cells are all blank after trimming are dropped; blank rows in the
    // middle stay.
    while (!grid.empty()) {
        bool empty = true;
        for (const QString& s : grid.back())
            if (!s.trimmed().isEmpty())
                empty = false;
        if (!empty)
            break;
        grid.pop_back();
    }
    SheetData sheet;
    if (grid.empty())
        return sheet;
    // The widest row sets the column count. The header row is included in the size check below.
    qsizetype cols = 0;
    for (const QStringList& row : grid)
        cols = std::max(cols, row.size());
    checkCells(qint64(grid.size()), cols);
    QStringList header = grid.front();
    for (qsizetype c = 0; c < cols; ++c) {
        const QString name = c < header.size() ? header[c].trimmed() : QString();
        // A blank or missing title becomes "F" plus its 1-based position, so an untitled third
        // column is named "F3".
        sheet.columns << (name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
    }
    // Index 0 was the header, so data starts at index 1. Every row is padded to cols, so a short
    // source row still has a cell for each column.
    for (size_t r = 1; r < grid.size(); ++r) {
        QStringList row = grid[r];
        while (row.size() < cols)
            row << QString();
        sheet.rows.push_back(row);
    }
    return sheet;
}

// Looks up a package part by name without regard to case. A missing part throws only when it is
// required; otherwise the result is an empty array, which the XML readers treat as a document with
// no elements.
QByteArray readZipEntry(zip_t* archive, const QString& name, bool required)
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, n.constData(), ZIP_FL_NOCASE, &st) != 0) {
        if (required)
            fail(QStringLiteral("工作簿缺少 %1").arg(name));
        return {};
    }
    const auto tooBig = [&name] {
        fail(QStringLiteral("工作簿中的 %1 过大（超过 %2 MB），不能导入。")
                 .arg(name)
                 .arg(kMaxEntryBytes >> 20));
    };
    // The declared size gives a cheap early refusal. The loop below still counts the bytes
    // actually read.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxEntryBytes))
        tooBig();
    zip_file_t* f = zip_fopen(archive, n.constData(), ZIP_FL_NOCASE);
    if (!f)
        fail(QStringLiteral("无法读取 %1").arg(name));
    QByteArray data;
    char buf[65536];
    zip_int64_t got = 0;
    // The stored size may lie: the count of bytes actually inflated is what is bounded.
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) {
        // fail never returns, so the entry is closed before tooBig throws.
        if (data.size() + got > kMaxEntryBytes) {
            zip_fclose(f);
            tooBig();
        }
        data.append(buf, qsizetype(got));
    }
    zip_fclose(f);
    // A negative result from zip_fread is a read error, not the end of the data.
    if (got < 0)
        fail(QStringLiteral("无法读取 %1").arg(name));
    return data;
}

// Text of an <si> or <is> element: every <t>, leaving out phonetic runs.
QString readRichText(QXmlStreamReader& xml)
{
    // The opening element's own name (si or is) marks where the loop stops. phonetic counts the
    // rPh nesting depth, so a <t> inside any rPh is skipped.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

} // namespace

// Holds the state of both readers; xlsx selects which set is in use. names keeps workbook order
// for sheetNames, sheetParts maps each name to its part path, and shared is the shared-string
// table that 's' cells index.
struct ExcelWorkbook::Impl
{
    bool xlsx = false;
    QString path;
    QStringList names;
    // .xls
    const void* xls = nullptr;
    // .xlsx
    zip_t* zip = nullptr;
    std::map<QString, QString> sheetParts; // sheet name → part name inside the package
    QStringList shared;

    // Releases whichever handle open left behind. zip_discard closes the read-only archive without
    // writing anything back.
    ~Impl()
    {
        if (xls)
            freexl_close(xls);
        if (zip)
            zip_discard(zip);
    }

    void openXls()
    {
        const QByteArray p = QFile::encodeName(path);
        // xls is reset on failure so the destructor does not close a handle that was never opened.
        if (freexl_open(p.constData(), &xls) != FREEXL_OK) {
            xls = nullptr;
            fail(QStringLiteral("无法打开Excel文件 %1").arg(path));
        }
        unsigned int count = 0;
        freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            // A sheet whose name cannot be read gets "Sheet" plus its 1-based position. This keeps
            // names aligned with the index readXls selects.
            if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
                names << QString::fromUtf8(name);
            else
                names << QStringLiteral("Sheet%1").arg(i + 1);
        }
    }

    SheetData readXls(int index) const
    {
        if (freexl_select_active_worksheet(xls, static_cast<unsigned short>(index)) != FREEXL_OK)
            fail(QStringLiteral("无法读取工作表"));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(xls, &rows, &cols) != FREEXL_OK)
            fail(QStringLiteral("无法读取工作表"));
        // Rows and cells are checked before reserve, so an oversized claimed dimension is refused
        // before any memory is taken.
        if (rows > unsigned(kMaxRows))
            failRow(rows);
        checkCells(rows, cols);
        std::vector<QStringList> grid;
        grid.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                // A cell freexl cannot read becomes empty instead of aborting the sheet.
                if (freexl_get_cell_value(xls, r, c, &v) != FREEXL_OK) {
                    row << QString();
                    continue;
                }
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row << QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    row << numberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times arrive as the text freexl formats for them.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row << QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    row << QString();
                }
            }
            grid.push_back(row);
        }
        return toSheet(std::move(grid));
    }

    void openXlsx()
    {
        const QByteArray p = QFile::encodeName(path);
        int err = 0;
        zip = zip_open(p.constData(), ZIP_RDONLY, &err);
        if (!zip)
            fail(QStringLiteral("无法打开Excel文件 %1").arg(path));

        std::map<QString, QString> targets;
        {
            // A relationship target is relative to xl/ unless it starts with '/', which makes it
            // absolute within the package. For example "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            QXmlStreamReader xml(readZipEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), true));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("Relationship")) {
                    QString target = xml.attributes().value(QLatin1String("Target")).toString();
                    if (target.startsWith(QLatin1Char('/')))
                        target = target.mid(1);
                    else
                        target = QStringLiteral("xl/") + target;
                    targets[xml.attributes().value(QLatin1String("Id")).toString()] = target;
                }
            }
        }
        {
            QXmlStreamReader xml(readZipEntry(zip, QStringLiteral("xl/workbook.xml"), true));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.name() == QLatin1String("sheet")) {
                    const QString name = xml.attributes().value(QLatin1String("name")).toString();
                    QString rid;
                    // The r:id attribute is matched by its local name only, whatever its namespace
                    // prefix.
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == QLatin1String("id"))
                            rid = a.value().toString();
                    names << name;
                    sheetParts[name] = targets[rid];
                }
            }
            // Only parse errors in workbook.xml are reported here.
            if (xml.hasError())
                fail(QStringLiteral("工作簿格式错误：") + xml.errorString());
        }
        {
            // The shared-strings part is optional. Without it shared stays empty, and every 's'
            // cell reads as empty text.
            QXmlStreamReader xml(readZipEntry(zip, QStringLiteral("xl/sharedStrings.xml"), false));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                    shared << readRichText(xml);
            }
        }
    }

    SheetData readXlsx(const QString& name) const
    {
        auto it = sheetParts.find(name);
        if (it == sheetParts.end())
            fail(QStringLiteral("工作表不存在：") + name);
        QXmlStreamReader xml(readZipEntry(zip, it->second, true));
        std::vector<QStringList> grid;
        QStringList* row = nullptr;
        int nextCol = 0;
        qint64 cells = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                // r is the 1-based row number. A missing or unparsable r gives 0, and that row is
                // then appended after the last one in the grid.
                const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong();
                if (r > kMaxRows)
                    failRow(r);
                const size_t index = r > 0 ? size_t(r - 1) : grid.size();
                if (index >= size_t(kMaxRows))
                    failRow(qint64(index) + 1);
                // Row numbers that are skipped leave empty lists in between, which toSheet later
                // pads.
                if (grid.size() <= index)
                    grid.resize(index + 1);
                // grid grows only in this branch, and row is reset right after, so the pointer
                // stays valid for the cells that follow.
                row = &grid[index];
                nextCol = 0;
            } else if (xml.name() == QLatin1String("c") && row) {
                const QXmlStreamAttributes attrs = xml.attributes();
                // A cell without a reference takes the column after the previous cell in the same
                // row.
                int col = columnOfRef(attrs.value(QLatin1String("r")));
                if (col < 0)
                    col = nextCol;
                if (col >= kMaxColumns)
                    failColumn();
                nextCol = col + 1;
                const QString type = attrs.value(QLatin1String("t")).toString();
                QString value;
                // Scans the cell's children up to its end tag. <v> holds the stored value, and
                // <is> holds inline rich text.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText();
                    } else if (xml.name() == QLatin1String("is")) {
                        value = readRichText(xml);
                    }
                }
                // An 's' value indexes the shared strings, and an index out of range gives empty
                // text. Untyped or 'n' cells go through normalizeNumber, and 'b' cells become TRUE
                // or FALSE. Other types keep their text.
                if (type == QLatin1String("s"))
                    value = shared.value(value.toInt());
                else if (type.isEmpty() || type == QLatin1String("n"))
                    value = normalizeNumber(value);
                else if (type == QLatin1String("b"))
                    value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                // cells counts the padding created across the whole sheet. For example, one cell
                // at column index 16383 in each of 400 rows adds 16384 per row, 6553600 in all,
                // which exceeds 5000000 and is refused.
                if (row->size() <= col) {
                    // Sparse cells far to the right would otherwise pad every row.
                    cells += col + 1 - row->size();
                    checkCells(cells, 1);
                    row->resize(col + 1);
                }
                (*row)[col] = value;
            }
        }
        if (xml.hasError())
            fail(QStringLiteral("工作表格式错误：") + xml.errorString());
        return toSheet(std::move(grid));
    }
};

ExcelWorkbook::ExcelWorkbook() : d(std::make_unique<Impl>()) {}
ExcelWorkbook::ExcelWorkbook(ExcelWorkbook&&) noexcept = default;
ExcelWorkbook& ExcelWorkbook::operator=(ExcelWorkbook&&) noexcept = default;
ExcelWorkbook::~ExcelWorkbook() = default;

ExcelWorkbook ExcelWorkbook::open(const QString& path)
{
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("文件不存在：") + path);
    ExcelWorkbook wb;
    wb.d->path = path;
    QFile probe(path);
    QByteArray magic;
    // A file that cannot be opened leaves magic empty and ends in the not-Excel error.
    if (probe.open(QIODevice::ReadOnly))
        magic = probe.read(4);
    // Decide by content, not by extension: users rename files freely.
    if (magic.startsWith("PK")) {
        wb.d->xlsx = true;
        wb.d->openXlsx();
    } else if (magic == QByteArray::fromHex("D0CF11E0")) {
        wb.d->openXls();
    } else {
        fail(QStringLiteral("不是Excel文件：") + path);
    }
    // The workbook is moved out, and Impl keeps the open handle for later sheet() calls.
    return wb;
}

QStringList ExcelWorkbook::sheetNames() const
{
    return d->names;
}

// .xlsx sheets are found by name in sheetParts. .xls sheets are found by the position of the name
// in names, and the first match wins when two sheets share a name.
SheetData ExcelWorkbook::sheet(const QString& name) const
{
    if (d->xlsx)
        return d->readXlsx(name);
    const int index = int(d->names.indexOf(name));
    if (index < 0)
        fail(QStringLiteral("工作表不存在：") + name);
    return d->readXls(index);
}

} // namespace hemu::core
