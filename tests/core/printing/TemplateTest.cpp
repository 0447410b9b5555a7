/*
 * Checks the JSON form of ReportTemplate and the built-in default reports. A template that sets
 * page setup, fonts, every item kind, borders, colours, an embedded image and a band flag must
 * read back equal and write back byte for byte. Malformed documents must be refused with a
 * prefixed message. Every default report is parsed, prepared with 23 sample rows, and checked for
 * error text, record count and items outside the paper. A last test checks how labelPrintList
 * expands a label selection by quantity and prints it.
 */
#include <gtest/gtest.h>

#include <set>

#include <QBuffer>
#include <QImage>

#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/LabelList.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/ReportTemplate.h"
#include "core/printing/SampleData.h"

using namespace hemu;
using namespace hemu::printing;

namespace {

ReportTemplate everyProperty()
{
    // Fields get distinctive values, such as fractional sizes, four different margins and every
    // font flag on, so a field lost between toJson and fromJson shows up as inequality.
    ReportTemplate t;
    t.name = QStringLiteral("全部属性");
    t.page.width = 241;
    t.page.height = 93.1;
    t.page.landscape = true;
    t.page.marginLeft = 3;
    t.page.marginTop = 4;
    t.page.marginRight = 5;
    t.page.marginBottom = 6;
    t.page.rowsPerPage = 8;
    t.page.fillEmptyRows = true;
    t.font = FontSpec{QStringLiteral("WenQuanYi Micro Hei"), 11, false, false, false};
    ReportBand& title = t.ensureBand(BandType::ReportTitle, 20);
    ReportItem text;
    text.kind = ItemKind::Text;
    text.name = QStringLiteral("title");
    text.rect = QRectF(1.25, 2.5, 100, 8);
    // The text holds both single and double quotes, so JSON escaping must round-trip.
    text.text = QStringLiteral("客户：[MasterDs.\"CUSNAME\"] 'quoted' \"double\"");
    text.font = FontSpec{QStringLiteral("Noto Serif CJK SC"), 14.5, true, true, true};
    text.align = HAlign::Right;
    text.valign = VAlign::Bottom;
    text.wordWrap = true;
    text.border.left = text.border.bottom = true;
    text.border.width = 0.5;
    text.format = QStringLiteral("#,##0.00");
    text.color = QColor(0x12, 0x34, 0x56);
    text.fill = QColor(0xee, 0xee, 0xee);
    title.items.push_back(text);
    ReportItem line;
    line.kind = ItemKind::Line;
    line.rect = QRectF(0, 12, 200, 0);
    line.lineWidth = 0.8;
    title.items.push_back(line);
    ReportItem image;
    image.kind = ItemKind::Image;
    image.rect = QRectF(150, 0, 20, 10);
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The image item stores the PNG bytes of a 4 × 4 red image, written through a QBuffer into
    // image.image, and those bytes must survive the round trip.
    QBuffer buf(&image.image);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    title.items.push_back(image);
    ReportBand& detail = t.ensureBand(BandType::Detail, 12);
    ReportItem code;
    code.kind = ItemKind::Barcode;
    code.rect = QRectF(0, 0, 40, 12);
    code.text = QStringLiteral("DetailDs.\"SPSN\"");
    code.symbology = QStringLiteral("QR");
    code.showText = false;
    detail.items.push_back(code);
    ReportItem rect;
    rect.kind = ItemKind::Rect;
    rect.rect = QRectF(45, 0, 20, 12);
    detail.items.push_back(rect);
    // MasterHeader is added last, yet the read-back order puts it second, between title and
    // detail.
    t.ensureBand(BandType::MasterHeader, 7).repeatOnEveryPage = false;
    return t;
}

} // namespace

TEST(TemplateTest, RoundTripKeepsEveryPropertyAndBandOrder)
{
    const ReportTemplate t = everyProperty();
    const QByteArray json = t.toJson();
    QString error;
    const auto back = ReportTemplate::fromJson(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, t);
    // Writing the parsed template again must give the same bytes, so serialisation is
    // deterministic.
    EXPECT_EQ(back->toJson(), json);
    ASSERT_EQ(back->bands.size(), 3u);
    EXPECT_EQ(back->bands[0].type, BandType::ReportTitle);
    EXPECT_EQ(back->bands[1].type, BandType::MasterHeader) << "bands stay in print order";
    EXPECT_EQ(back->bands[2].type, BandType::Detail);
    // Human-readable: the document is indented JSON with the format tag and version.
    EXPECT_TRUE(json.contains("\"format\": \"hemu-report\""));
    EXPECT_TRUE(json.contains("\"version\": 1"));
}

TEST(TemplateTest, RefusesDocumentsThatAreNoTemplate)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(), "内容为空"},
        {QByteArray("<?xml version=\"1.0\"?><TfrxReport/>"), ""},
        {QByteArray("{\"version\":1}"), "缺少格式标记"},
        {QByteArray("{\"format\":\"hemu-report\",\"version\":2}"), "版本 2 不受支持"},
        {QByteArray("{\"format\":\"hemu-report\",\"version\":1,\"bands\":[{\"type\":\"middle\"}]}"),
         "未知的区域类型"},
        {QByteArray("{\"format\":\"hemu-report\",\"version\":1,\"bands\":[{\"type\":\"detail\"},{\"type\":"
                    "\"detail\"}]}"),
         "重复"},
        {QByteArray("{\"format\":\"hemu-report\",\"version\":1,\"bands\":[{\"type\":\"detail\",\"items\":[{"
                    "\"type\":\"chart\"}]}]}"),
         "未知的对象类型"},
        {QByteArray("{\"format\":\"hemu-report\",\"version\":1,\"page\":{\"width\":-5}}"), "纸张大小无效"},
    };
    for (const auto& [doc, message] : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::fromJson(doc, &error)) << doc.constData();
        EXPECT_TRUE(error.startsWith(QStringLiteral("不是有效的报表格式文件："))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(message))) << error.toStdString();
    }
}

TEST(TemplateTest, EveryPrintKindHasDefaultTemplatesThatRenderWithoutErrors)
{
    const std::vector<DefaultReport> defaults = defaultReports();
    std::set<int> kinds;
    std::set<std::pair<int, int>> orders;
    for (const DefaultReport& r : defaults) {
        SCOPED_TRACE(r.name.toStdString());
        kinds.insert(r.type);
        // insert fails on a repeated (type, orderNo) pair, which catches duplicate order numbers
        // within one kind.
        EXPECT_TRUE(orders.insert({r.type, r.orderNo}).second) << "order numbers are distinct per kind";
        EXPECT_FALSE(r.name.trimmed().isEmpty());
        EXPECT_TRUE(r.visible);
        QString error;
        const auto tpl = ReportTemplate::fromJson(r.templateData, &error);
        ASSERT_TRUE(tpl) << error.toStdString();
        // Each stored document must already be in the exact form toJson produces.
        EXPECT_EQ(tpl->toJson(), r.templateData) << "stored documents read back unchanged";
        ASSERT_TRUE(tpl->band(BandType::Detail));

        // Bound to the columns its callers hand over, nothing prints as an error.
        const PreparedReport rep = prepareReport(*tpl, sampleReportData(r.type, 23));
        ASSERT_GE(rep.pageCount(), 1);
        int detailRows = 0;
        for (const PreparedPage& p : rep.pages) {
            for (const PreparedItem& it : p.items)
                EXPECT_FALSE(it.text.contains(QStringLiteral("表达式错误"))) << it.text.toStdString();
            for (const PreparedBand& b : p.bands)
                if (b.type == BandType::Detail && b.row >= 0)
                    ++detailRows;
        }
        EXPECT_EQ(detailRows, 23);
        // Nothing sticks out of the paper.
        for (const PreparedPage& p : rep.pages)
            for (const PreparedItem& it : p.items)
                EXPECT_TRUE(it.rect.left() >= -0.01 && it.rect.top() >= -0.01 &&
                            it.rect.right() <= rep.pageSize.width() + 0.01 &&
                            it.rect.bottom() <= rep.pageSize.height() + 0.01)
                    << rep.itemOf(it).name.toStdString();
    }
    // Every bill type must own at least one default report.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kBillTypeCount));
}

TEST(TemplateTest, BillTemplatePrintsTenLinesPerPageWithTheBillOnEveryPage)
{
    const ReportTemplate t = defaultTemplate(btSXCH);
    EXPECT_EQ(t.name, QStringLiteral("销售送货单"));
    const PreparedReport rep = prepareReport(t, sampleReportData(btSXCH, 12));
    ASSERT_EQ(rep.pageCount(), 2);
    for (const PreparedPage& p : rep.pages) {
        int rows = 0;
        QStringList texts;
        for (const PreparedBand& b : p.bands)
            rows += b.type == BandType::Detail ? 1 : 0;
        for (const PreparedItem& it : p.items)
            texts << it.text;
        EXPECT_EQ(rows, 10);
        EXPECT_TRUE(texts.contains(QStringLiteral("客户名称：杭州西湖文具批发有限公司")));
        EXPECT_TRUE(texts.contains(QStringLiteral("杭州禾木商贸有限公司")));
        EXPECT_TRUE(texts.contains(QStringLiteral("商品名称"))) << "column titles on every page";
    }
}

TEST(LabelListTest, EachRowRepeatedByItsCountInOrder)
{
    // Ten columns are copied per row. Column 0 is the code, column 6 is named SpSN in the output,
    // and column 9 is the quantity read back as SPPRINTQTY.
    fb::ResultSet sel;
    sel.columns = labelSelectionColumns();
    const auto row = [](const char* code, QVariant qty) {
        std::vector<QVariant> r(10);
        r[0] = QString::fromLatin1(code);
        r[6] = QStringLiteral("690123456789");
        r[9] = qty;
        return r;
    };
    // The quantities 2, 0, 1, −3 and null give 2 + 0 + 1 + 0 + 0 = 3 labels. Zero, negative and
    // null quantities produce nothing, and order is kept: S1, S1, S3.
    sel.rows = {row("S1", 2), row("S2", 0), row("S3", 1), row("S4", -3), row("S5", QVariant())};
    const fb::ResultSet labels = labelPrintList(sel);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels.value(0, 0).toString(), QStringLiteral("S1"));
    EXPECT_EQ(labels.value(1, 0).toString(), QStringLiteral("S1"));
    EXPECT_EQ(labels.value(2, 0).toString(), QStringLiteral("S3"));
    EXPECT_EQ(labels.columns.at(6), QStringLiteral("SpSN"));
    EXPECT_EQ(labels.value(0, QStringLiteral("SPPRINTQTY")).toInt(), 2) << "all ten columns are copied";
    // A second build from the same selection again yields 3 rows, with none left over from the
    // first call.
    EXPECT_EQ(labelPrintList(sel).size(), 3) << "building again never accumulates";

    // Three labels are three 40×30 pages of the default label template.
    ReportData data;
    data.detail = ReportDataset::fromResultSet(QStringLiteral("DetailDs"), labels);
    data.master = ReportDataset::fromResultSet(QStringLiteral("MasterDs"), labels);
    // Master and detail both read the label list, and the flag makes master fields follow each
    // label row, giving one 40 × 30 page per label.
    data.masterIsDetail = true;
    const PreparedReport rep = prepareReport(defaultTemplate(btBarCodeBySn), data);
    EXPECT_EQ(rep.pageCount(), 3);
}
