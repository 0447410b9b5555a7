/*
 * Checks the outputs made from a prepared report. PDF export is read back through the external
 * pdftotext tool, and PNG export writes one file per page at a chosen resolution. Pages are also
 * rendered to in-memory images to count dark, red or alternating pixels, and barcode input is
 * validated. XLSX export is read back through unzip. Tests that need a missing tool are skipped,
 * and all of them use the default templates with generated sample data for a bill type.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/printing/Barcode.h"
#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/ReportPainter.h"
#include "core/printing/ReportXlsx.h"
#include "core/printing/SampleData.h"

using namespace hemu;
using namespace hemu::printing;

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    // pdftotext writes the layout-preserving text to stdout ("-"). If it does not finish within 30
    // s, the empty result makes the content checks fail instead of hanging.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int darkPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    // QRect's bottom and right are inclusive, so the loops visit every pixel of the area. A gray
    // value below 100 counts as dark.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++n;
    return n;
}

} // namespace

TEST(RenderTest, PdfOfTheSalesDeliveryHoldsItsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The default sales delivery template prints ten lines per page, so 12 sample lines take two
    // pages.
    const PreparedReport rep = prepareReport(defaultTemplate(btSXCH), sampleReportData(btSXCH, 12));
    const QString path = dir.filePath(QStringLiteral("送货单.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(rep, path, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 1000);
    const QString text = pdfText(path);
    for (const char* expected :
         {"杭州禾木商贸有限公司", "销售送货单", "杭州西湖文具批发有限公司", "得力A4复印纸",
          "XS.20240315-00001", "第1页 共2页", "第2页 共2页", "收货人签字"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // The bill title must repeat at the top of the second page, so it occurs exactly twice in the
    // text.
    EXPECT_EQ(text.count(QStringLiteral("销售送货单")), 2) << "the bill title is on both pages";
}

TEST(RenderTest, PdfOfAnUnwritablePathFails)
{
    const PreparedReport rep = prepareReport(defaultTemplate(btSXCH), sampleReportData(btSXCH, 1));
    QString error;
    // The target directory does not exist. exportPdf must return false and fill the error string.
    EXPECT_FALSE(exportPdf(rep, QStringLiteral("/nonexistent-dir/x.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RenderTest, PngPerPageAtTheRequestedResolution)
{
    QTemporaryDir dir;
    const PreparedReport rep = prepareReport(defaultTemplate(btSXCH), sampleReportData(btSXCH, 12));
    QString error;
    // One file is written per page, with _1, _2 … inserted before the extension, at 100 dots per
    // inch.
    const QStringList files = exportPng(rep, dir.filePath(QStringLiteral("bill.png")), 100, &error);
    ASSERT_EQ(files.size(), 2) << error.toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("bill_1.png")));
    const QImage img(files[1]);
    ASSERT_FALSE(img.isNull());
    // Pixels are millimetres / 25.4 × dpi. The 241 mm width gives about 948.8 px and the 140 mm
    // height about 551.2 px, each within 1 px.
    EXPECT_NEAR(img.width(), 241 / 25.4 * 100, 1);
    EXPECT_NEAR(img.height(), 140 / 25.4 * 100, 1);
    EXPECT_GT(darkPixels(img, img.rect()), 2000) << "text and table lines are drawn";
}

TEST(RenderTest, LabelDrawsAScannableLookingBarcode)
{
    const PreparedReport rep =
        prepareReport(defaultTemplate(btBarCodeBySn), sampleReportData(btBarCodeBySn, 3));
    // The label template makes one 40 × 30 mm page per detail row.
    ASSERT_EQ(rep.pageCount(), 3) << "one label per row";
    EXPECT_DOUBLE_EQ(rep.pageSize.width(), 40);
    EXPECT_DOUBLE_EQ(rep.pageSize.height(), 30);
    const QImage img = renderPageImage(rep, 0, 300);
    // The lower half holds the bars: many dark pixels, and dark/light alternating along a row.
    const int y = img.height() * 62 / 100;
    int changes = 0;
    bool dark = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        if (d != dark)
            ++changes;
        dark = d;
    }
    EXPECT_GT(changes, 40) << "bars cross the scan line";
}

TEST(RenderTest, BarcodeSymbologiesAndTheirRefusals)
{
    // An empty result from checkBarcode means accepted, and anything else is the refusal message.
    // Twelve digits are accepted for EAN13, and the auto mode picks a symbology from the content.
    EXPECT_EQ(checkBarcode(QStringLiteral("EAN13"), QStringLiteral("690123456789")), QString());
    EXPECT_EQ(checkBarcode(QStringLiteral("Code128"), QStringLiteral("ABC-123")), QString());
    EXPECT_EQ(checkBarcode(QStringLiteral("QR"), QStringLiteral("禾木进销存")), QString());
    EXPECT_EQ(checkBarcode(QStringLiteral("auto"), QStringLiteral("6901234567890")), QString())
        << "a wrong check digit falls back to Code 128";
    EXPECT_EQ(checkBarcode(QStringLiteral("auto"), QStringLiteral("条码")), QString())
        << "Chinese text becomes QR";
    EXPECT_FALSE(checkBarcode(QStringLiteral("EAN13"), QStringLiteral("ABC")).isEmpty());
    EXPECT_FALSE(checkBarcode(QStringLiteral("Code128"), QString()).isEmpty());

    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // paintBarcode uses the same convention: empty on success, and a message for 12AB, which EAN13
    // cannot encode. The dark-pixel count in the upper 150 px is taken after both calls.
    EXPECT_EQ(paintBarcode(p, QRectF(0, 0, 400, 200), QStringLiteral("EAN13"), QStringLiteral("690123456789"),
                           true, QFont()),
              QString());
    const QString refused = paintBarcode(p, QRectF(0, 0, 400, 200), QStringLiteral("EAN13"),
                                         QStringLiteral("12AB"), true, QFont());
    p.end();
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_GT(darkPixels(img, QRect(0, 0, 400, 150)), 5000);
}

TEST(RenderTest, ErrorsAndPaddingRowsPaintWithoutCrashing)
{
    ReportTemplate t = defaultTemplate(btSXCH);
    // The third detail item is pointed at a column that does not exist, and a barcode item is
    // added that feeds product names to EAN13. With only 3 rows, the page also has padding rows
    // where these items have no record.
    t.band(BandType::Detail)->items[2].text = QStringLiteral("DetailDs.\"NO_SUCH\"");
    ReportItem code;
    code.kind = ItemKind::Barcode;
    code.text = QStringLiteral("[DetailDs.\"SPNAME\"]");
    code.symbology = QStringLiteral("EAN13");
    code.rect = QRectF(0, 0, 20, 5);
    t.band(BandType::Detail)->items.push_back(code);
    const PreparedReport rep = prepareReport(t, sampleReportData(btSXCH, 3));
    const QImage img = renderPageImage(rep, 0, 96);
    EXPECT_FALSE(img.isNull());
    // Red error text shows where the bad field is.
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Strong red with little green or blue is counted as the error text colour. More than
            // 20 such pixels shows the error was drawn.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++red;
        }
    EXPECT_GT(red, 20);
}

TEST(RenderTest, XlsxHoldsThePrintedTableWithNumbersAsNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QTemporaryDir dir;
    // 12 lines over two pages: titles once, every line once, no padding rows, the totals.
    const PreparedReport rep = prepareReport(defaultTemplate(btSXCH), sampleReportData(btSXCH, 12));
    const QString path = dir.filePath(QStringLiteral("bill.xlsx"));
    QString error;
    ASSERT_TRUE(exportXlsx(rep, path, &error)) << error.toStdString();
    const auto part = [&](const char* name) {
        QProcess p;
        // unzip -p prints a single archive entry to stdout, so each XML part is read without
        // extracting the archive.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString strings = part("xl/sharedStrings.xml");
    const QString sheet = part("xl/worksheets/sheet1.xml");
    // The column titles must occur once, even though the PDF repeats them on each page. Page
    // footer text must not appear at all.
    EXPECT_EQ(strings.count(QStringLiteral(">商品名称<")), 1) << "column titles once";
    EXPECT_TRUE(strings.contains(QStringLiteral("得力A4复印纸 70g")));
    EXPECT_FALSE(strings.contains(QStringLiteral("第1页"))) << "page footers are left out";
    // Line 4: 22 × 420.00 = 9240 as a number; the grand total 15036.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>9240</v>"))) << sheet.left(2000).toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>15036</v>")));
    // This counts one sheet row per printed line. The 12 detail lines appear once each, and
    // padding rows and page footers add nothing.
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 1 /*company*/ + 1 /*title*/ + 3 /*header fields*/ +
                                                        1 /*titles*/ + 12 + 1 /*totals*/ + 1 /*in words*/ +
                                                        1 /*note*/ + 1 /*signatures*/);

    // An unwritable path must fail with a message, as the PDF export does.
    EXPECT_FALSE(exportXlsx(rep, QStringLiteral("/nonexistent-dir/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}
