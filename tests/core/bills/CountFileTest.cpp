// The counting-device file: encodings, separators, quotes, line ends, the row limit and the
// faults that stop the reading with their line.

#include <gtest/gtest.h>

#include "common/Gbk.h"
#include "core/bills/CountFile.h"

using namespace hemu;
using namespace hemu::bills;

namespace {

// One table row: a label for failure messages, the raw file bytes, the rows expected before any
// fault, the encoding expected to be detected, and the line of the fault.
struct ParseCase
{
    const char* what;
    QByteArray bytes;
    std::vector<std::tuple<int, QString, const char*>> rows; // line, barcode, quantity
    const char* encoding;
    // File line numbers count from 1 and include blank lines, so a value above 0 names a line of
    // the file, not a row index.
    int errorLine; // 0: no fault
};

std::vector<ParseCase> cases()
{
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {"comma lines", "6901,3\n6902,4.5\n", {{1, u("6901"), "3"}, {2, u("6902"), "4.5"}}, "UTF-8", 0},
        {"TAB, blanks and commas mixed",
         "6901\t3\n6902 , 4\n6903   5\n6904,\t6\n",
         {{1, u("6901"), "3"}, {2, u("6902"), "4"}, {3, u("6903"), "5"}, {4, u("6904"), "6"}},
         "UTF-8",
         0},
        {"BOM, CRLF and blank lines",
         "\xEF\xBB\xBF"
         "6901,3\r\n\r\n   \r\n6902\t2\r\n",
         {{1, u("6901"), "3"}, {4, u("6902"), "2"}},
         "UTF-8",
         0},
        {"lone CR ends lines", "6901,1\r6902,2\r", {{1, u("6901"), "1"}, {2, u("6902"), "2"}}, "UTF-8", 0},
        {"UTF-8 Chinese without BOM", "\"纸 A4\",2\n", {{1, u("纸 A4"), "2"}}, "UTF-8", 0},
        {"GBK Chinese",
         gbk::encode(u("\"纸 A4\"\t2\n笔,3\n")),
         {{1, u("纸 A4"), "2"}, {2, u("笔"), "3"}},
         "GBK",
         0},
        {"quoted comma and doubled quote", "\"a,\"\"b\",5\n", {{1, u("a,\"b"), "5"}}, "UTF-8", 0},
        {"extra fields ignored", "6901,3,2024-05-01\n", {{1, u("6901"), "3"}}, "UTF-8", 0},
        {"negative and decimal quantities",
         "6901,-2\n6902,0.25\n",
         {{1, u("6901"), "-2"}, {2, u("6902"), "0.25"}},
         "UTF-8",
         0},
        {"quantity that is no number stops at its line",
         "6901,3\n6902,abc\n6903,1\n",
         {{1, u("6901"), "3"}},
         "UTF-8",
         2},
        {"a line without quantity", "6901,3\n\n6902\n", {{1, u("6901"), "3"}}, "UTF-8", 3},
        {"an open quote", "\"6901,3\n", {}, "UTF-8", 1},
        {"quantity beyond any count", "6901,99999999999\n", {}, "UTF-8", 1},
        {"barcode longer than its column", QByteArray(101, '7') + ",1\n", {}, "UTF-8", 1},
    };
}

} // namespace

TEST(CountFile, ParsesTheTableOfFiles)
{
    for (const ParseCase& c : cases()) {
        const CountFileRead r = parseCountFile(c.bytes);
        EXPECT_EQ(r.encoding, QString::fromLatin1(c.encoding)) << c.what;
        EXPECT_EQ(r.errorLine, c.errorLine) << c.what << " " << r.error.toStdString();
        // ok() must agree with errorLine in every case, and a fault message starts with the line
        // marker formatted with that same number.
        EXPECT_EQ(r.ok(), c.errorLine == 0) << c.what;
        if (c.errorLine > 0) {
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("第%1行").arg(c.errorLine))) << c.what;
        }
        ASSERT_EQ(r.rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(r.rows[i].line, std::get<0>(c.rows[i])) << c.what;
            EXPECT_EQ(r.rows[i].barcode, std::get<1>(c.rows[i])) << c.what;
            // Quantities are compared as Decimal values parsed from the expected text, so 4.5 and
            // 0.25 are checked exactly.
            EXPECT_EQ(r.rows[i].qty, Decimal::fromString(QString::fromLatin1(std::get<2>(c.rows[i]))))
                << c.what;
        }
    }
}

// 1 200 rows: the first 1 000 are kept, the other 200 are listed by their file lines.
TEST(CountFile, RowsPastTheLimitAreListedByLine)
{
    QByteArray bytes = "\r\n"; // a blank first line shifts every row to the next line
    for (int i = 1; i <= 1200; ++i)
        bytes += QByteArray::number(690000 + i) + ",1\r\n";
    const CountFileRead r = parseCountFile(bytes);
    // Going past the limit is not a fault: ok() stays true, and the extra rows are only listed in
    // beyond.
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.rows.size(), 1000u);
    EXPECT_EQ(r.rows.back().line, 1001);
    ASSERT_EQ(r.beyond.size(), 200u);
    EXPECT_EQ(r.beyond.front(), 1002);
    EXPECT_EQ(r.beyond.back(), 1201);

    // A smaller limit (the free rows of the import grid) works the same way.
    EXPECT_EQ(parseCountFile(bytes, 3).beyond.size(), 1197u);
}

TEST(CountFile, ATooLargeFileIsRefusedWhole)
{
    // One byte over kCountFileMaxBytes refuses the file before parsing: no rows, and errorLine 0
    // because no line is at fault.
    const CountFileRead r = parseCountFile(QByteArray(kCountFileMaxBytes + 1, '1'));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 0);
    EXPECT_TRUE(r.rows.empty());
    // readCountFile on a path that does not exist returns a read that is not ok instead of
    // throwing.
    EXPECT_FALSE(readCountFile(QStringLiteral("/nonexistent/count.txt")).ok());
}
