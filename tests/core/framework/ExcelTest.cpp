/*
 * Checks the spreadsheet reader and writers end to end. Hand-built .xlsx packages probe the
 * reader's limits on row numbers, columns, sheet size and entry size, and tables from sample() are
 * written in both formats and read back through ExcelWorkbook. The .xls writer is also pushed past
 * its row limit and past the size where its file allocation table needs extra sectors. Sheet and
 * file name helpers and unreadable files close the suite.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/Decimal.h"
#include "core/framework/ExcelExport.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/framework/XlsWriter.h"

#include <zip.h>

using namespace hemu;
using namespace hemu::core;

namespace {

// Only the third column has a places value (2). Row i gets a zero-padded code, so row 0 is S00001
// and row 1999 is S02000.
SheetTable sample(int rows)
{
    SheetTable t;
    t.headers = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("送货单价"),
                 QStringLiteral("条码")};
    t.places = {-1, -1, 2, -1};
    for (int i = 0; i < rows; ++i) {
        t.rows.push_back({QStringLiteral("S%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                          QStringLiteral("红茶 500ml '%1'").arg(i),
                          QVariant::fromValue(Decimal::fromRaw(123456 + i)),
                          QStringLiteral("6901234567890")});
    }
    return t;
}

// A minimal .xlsx package with one sheet "S" whose part holds `sheetXml`, and an optional
// shared-strings part.
QString craftedXlsx(const QTemporaryDir& dir, const QString& fileName, const QByteArray& sheetXml,
                    const QByteArray& sharedXml = {})
{
    // libzip writes the archive only at zip_close, so every part is queued first.
    const QString path = dir.filePath(fileName);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    std::vector<QByteArray> keep; // libzip reads the buffers at close
    auto add = [&](const char* name, const QByteArray& data) {
        keep.push_back(data);
        zip_source_t* src =
            zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
    };
    // At most four parts are added, so reserving four keeps the vector from reallocating while
    // libzip holds pointers into its elements' data.
    keep.reserve(4);
    // The package holds just the workbook relationships, the workbook, the sheet and the optional
    // shared strings.
    add("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    add("xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\" "
                           "xmlns:r=\"urn:r\"/></sheets></workbook>");
    add("xl/worksheets/sheet1.xml", sheetXml);
    if (!sharedXml.isEmpty())
        add("xl/sharedStrings.xml", sharedXml);
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

// Wraps raw row XML in the worksheet and sheetData elements.
QByteArray sheetOf(const QByteArray& rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

} // namespace

TEST(Excel, CraftedWorkbooksAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    // Every crafted sheet starts with this valid header row so the refusal comes from what follows
    // it.
    const QByteArray header = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>code</t></is></c></row>";
    // Cases: a row number far past the limit; 1048577, one past the 1048576 rows a sheet allows; a
    // twelve-letter column reference; 398 rows each with one cell in XFD, the last column, so a
    // dense grid would be 16384 wide; and a sheet part padded with 65 MiB of spaces, past the 64
    // MB limit.
    const struct
    {
        const char* name;
        QByteArray sheet;
        const char* message;
    } cases[] = {
        {"huge-row", sheetOf(header + "<row r=\"1048000000\"><c r=\"A1048000000\"><v>1</v></c></row>"),
         "行号 1048000000 超出Excel的范围"},
        {"past-last-row", sheetOf(header + "<row r=\"1048577\"><c><v>1</v></c></row>"), "超出Excel的范围"},
        {"huge-column", sheetOf(header + "<row r=\"2\"><c r=\"ZZZZZZZZZZZZ2\"><v>1</v></c></row>"),
         "列超出Excel的范围"},
        {"sparse-far-right",
         sheetOf(header +
                 [] {
                     QByteArray rows;
                     for (int r = 2; r < 400; ++r)
                         rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" +
                                 QByteArray::number(r) + "\"><v>1</v></c></row>";
                     return rows;
                 }()),
         "工作表过大"},
        {"huge-entry", sheetOf(header + QByteArray(65 << 20, ' ')), "过大（超过 64 MB）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = craftedXlsx(dir, QString::fromLatin1(c.name) + QStringLiteral(".xlsx"), c.sheet);
        try {
            // Both open and sheet run inside the try, so a refusal at either step counts; only a
            // std::runtime_error whose text contains the expected message passes.
            ExcelWorkbook::open(path).sheet(QStringLiteral("S"));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QString::fromUtf8(c.message))) << e.what();
        }
    }

    // Within the bounds a sparse sheet reads as before, gaps as empty rows.
    const QString fine = craftedXlsx(dir, QStringLiteral("fine.xlsx"),
                                     sheetOf(header + "<row r=\"5\"><c r=\"B5\" t=\"s\"><v>0</v></c></row>"),
                                     "<sst><si><t>红茶</t></si></sst>");
    // Row 1 is the header and row 5 the only data, so rows 2 to 5 read as four rows; B5 is index
    // 3, column 1, and its shared string index 0 resolves to the first entry.
    const SheetData s = ExcelWorkbook::open(fine).sheet(QStringLiteral("S"));
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.cell(3, 1), QStringLiteral("红茶"));
    EXPECT_EQ(s.cell(0, 1), QString());
}

TEST(Excel, BothFormatsReadBackWithSheetColumnsAndRowOrder)
{
    QTemporaryDir dir;
    for (const char* ext : {"xlsx", "xls"}) {
        SCOPED_TRACE(ext);
        const QString path = dir.filePath(QStringLiteral("goods.") + QString::fromLatin1(ext));
        // 2000 rows mixing padded codes, quoted text, a rounded decimal and a 13-digit barcode
        // that must read back as the same digits.
        const SheetTable table = sample(2000);
        QString error;
        ASSERT_TRUE(excel::write(path, QStringLiteral("SPZL"), table, &error)) << error.toStdString();

        const ExcelWorkbook wb = ExcelWorkbook::open(path);
        ASSERT_EQ(wb.sheetNames(), QStringList{QStringLiteral("SPZL")});
        const SheetData s = wb.sheet(QStringLiteral("SPZL"));
        EXPECT_EQ(s.columns, table.headers);
        ASSERT_EQ(s.rows.size(), 2000u);
        // Rows keep their written order in both formats, checked by the first and last codes.
        EXPECT_EQ(s.cell(0, 0), QStringLiteral("S00001"));
        EXPECT_EQ(s.cell(1999, 0), QStringLiteral("S02000"));
        EXPECT_EQ(s.cell(7, 1), QStringLiteral("红茶 500ml '7'"));
        EXPECT_EQ(s.cell(0, 2), QStringLiteral("12.35")); // written with the column's two places
        EXPECT_EQ(s.cell(0, 3), QStringLiteral("6901234567890"));
    }
}

TEST(Excel, XlsPastItsRowLimitIsRefusedAndLargeFilesUseExtraFatSectors)
{
    // A table of exactly kMaxRows data rows is already refused with std::runtime_error.
    EXPECT_THROW(XlsWriter::build(QStringLiteral("a"), sample(XlsWriter::kMaxRows)), std::runtime_error);

    // Large enough to need more than 109 FAT sectors (a DIFAT chain).
    QTemporaryDir dir;
    // Each row holds 120 copies of one of 50 CJK characters, about 14 MB of UTF-16 text over 60000
    // rows.
    SheetTable big;
    big.headers = {QStringLiteral("t")};
    for (int i = 0; i < 60000; ++i)
        big.rows.push_back({QString(120, QChar(0x4E00 + (i % 50)))});
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    QString error;
    ASSERT_TRUE(XlsWriter::write(path, QStringLiteral("big"), big, &error)) << error.toStdString();
    // 109 FAT sectors of 512 bytes each map 128 sectors of 512 bytes, about 7.1 MB; the header
    // holds only 109 FAT sector entries, so a larger file needs a DIFAT chain.
    EXPECT_GT(QFile(path).size(), 109LL * 128 * 512);
    const SheetData s = ExcelWorkbook::open(path).sheet(QStringLiteral("big"));
    ASSERT_EQ(s.rows.size(), 60000u);
    // The last row reading back intact shows that sectors listed beyond the header's 109 entries
    // are reachable.
    EXPECT_EQ(s.cell(59999, 0), big.rows.back()[0].toString());
}

TEST(Excel, NamesAndBrokenFiles)
{
    EXPECT_EQ(excel::safeSheetName(QStringLiteral("a[b]:c*?/\\d")), QStringLiteral("abcd"));
    EXPECT_EQ(excel::safeSheetName(QStringLiteral("???")), QStringLiteral("Sheet1"));
    EXPECT_EQ(excel::safeSheetName(QString(40, QLatin1Char('x'))).size(), 31);
    // A path without extension gets .xlsx; an existing .XLS is kept with its case.
    EXPECT_EQ(excel::exportFileName(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(excel::exportFileName(QStringLiteral("/tmp/a.XLS")), QStringLiteral("/tmp/a.XLS"));

    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.xls"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    // Both a file with no workbook structure and a missing path throw std::runtime_error from open
    // itself.
    EXPECT_THROW(ExcelWorkbook::open(junk), std::runtime_error);
    EXPECT_THROW(ExcelWorkbook::open(dir.filePath(QStringLiteral("missing.xlsx"))), std::runtime_error);
}
