#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/Decimal.h"
#include "core/framework/ExcelExport.h"
#include "core/framework/ExcelWorkbook.h"
#include "core/framework/XlsWriter.h"

using namespace hemu;
using namespace hemu::core;

namespace {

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

} // namespace

TEST(Excel, BothFormatsReadBackWithSheetColumnsAndRowOrder)
{
    QTemporaryDir dir;
    for (const char* ext : {"xlsx", "xls"}) {
        SCOPED_TRACE(ext);
        const QString path = dir.filePath(QStringLiteral("goods.") + QString::fromLatin1(ext));
        const SheetTable table = sample(2000);
        QString error;
        ASSERT_TRUE(excel::write(path, QStringLiteral("SPZL"), table, &error)) << error.toStdString();

        const ExcelWorkbook wb = ExcelWorkbook::open(path);
        ASSERT_EQ(wb.sheetNames(), QStringList{QStringLiteral("SPZL")});
        const SheetData s = wb.sheet(QStringLiteral("SPZL"));
        EXPECT_EQ(s.columns, table.headers);
        ASSERT_EQ(s.rows.size(), 2000u);
        EXPECT_EQ(s.cell(0, 0), QStringLiteral("S00001"));
        EXPECT_EQ(s.cell(1999, 0), QStringLiteral("S02000"));
        EXPECT_EQ(s.cell(7, 1), QStringLiteral("红茶 500ml '7'"));
        EXPECT_EQ(s.cell(0, 2), QStringLiteral("12.35")); // written with the column's two places
        EXPECT_EQ(s.cell(0, 3), QStringLiteral("6901234567890"));
    }
}

TEST(Excel, XlsPastItsRowLimitIsRefusedAndLargeFilesUseExtraFatSectors)
{
    EXPECT_THROW(XlsWriter::build(QStringLiteral("a"), sample(XlsWriter::kMaxRows)), std::runtime_error);

    // Large enough to need more than 109 FAT sectors (a DIFAT chain).
    QTemporaryDir dir;
    SheetTable big;
    big.headers = {QStringLiteral("t")};
    for (int i = 0; i < 60000; ++i)
        big.rows.push_back({QString(120, QChar(0x4E00 + (i % 50)))});
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    QString error;
    ASSERT_TRUE(XlsWriter::write(path, QStringLiteral("big"), big, &error)) << error.toStdString();
    EXPECT_GT(QFile(path).size(), 109LL * 128 * 512);
    const SheetData s = ExcelWorkbook::open(path).sheet(QStringLiteral("big"));
    ASSERT_EQ(s.rows.size(), 60000u);
    EXPECT_EQ(s.cell(59999, 0), big.rows.back()[0].toString());
}

TEST(Excel, NamesAndBrokenFiles)
{
    EXPECT_EQ(excel::safeSheetName(QStringLiteral("a[b]:c*?/\\d")), QStringLiteral("abcd"));
    EXPECT_EQ(excel::safeSheetName(QStringLiteral("???")), QStringLiteral("Sheet1"));
    EXPECT_EQ(excel::safeSheetName(QString(40, QLatin1Char('x'))).size(), 31);
    EXPECT_EQ(excel::exportFileName(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(excel::exportFileName(QStringLiteral("/tmp/a.XLS")), QStringLiteral("/tmp/a.XLS"));

    QTemporaryDir dir;
    const QString junk = dir.filePath(QStringLiteral("junk.xls"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    EXPECT_THROW(ExcelWorkbook::open(junk), std::runtime_error);
    EXPECT_THROW(ExcelWorkbook::open(dir.filePath(QStringLiteral("missing.xlsx"))), std::runtime_error);
}
