/*
 * Builds the built-in print templates in code: bills on 241×140 mm continuous stock, A4 table
 * reports, a 40×30 mm barcode label and an A4 copy of the sales delivery. Small helpers make text
 * items, bordered cells and rules. addTable() turns a list of weighted columns into a repeated
 * title row, a detail row and a totals row, and billTemplate() and tableReport() wrap that in page
 * bands. entries() lists every template with its print kind; defaultReports() and
 * defaultTemplate() both walk that list, numbering templates of the same kind from 1 in list order
 * and rebuilding all of them on each call.
 */
#include "core/printing/DefaultTemplates.h"

#include <numeric>

#include "core/printing/BillType.h"
#include "core/printing/ReportTemplate.h"

namespace hemu::printing {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}
// Field expressions put the column in double quotes after the dataset name: m("BILLNOTE") gives
// MasterDs."BILLNOTE".
QString m(const char* field)
{
    return QStringLiteral("MasterDs.\"%1\"").arg(QLatin1String(field));
}
QString d(const char* field)
{
    return QStringLiteral("DetailDs.\"%1\"").arg(QLatin1String(field));
}
// Square brackets mark an expression inside an item's text, so br(m("BILLNOTE")) gives
// [MasterDs."BILLNOTE"].
QString br(const QString& expr)
{
    return QLatin1Char('[') + expr + QLatin1Char(']');
}

// Size, boldness and alignment are stored exactly as given; positions are within the band the item
// is added to.
ReportItem text(const QString& t, double x, double y, double w, double h, double size = 0, bool bold = false,
                HAlign align = HAlign::Left)
{
    ReportItem it;
    it.kind = ItemKind::Text;
    it.text = t;
    it.rect = QRectF(x, y, w, h);
    it.font.size = size;
    it.font.bold = bold;
    it.align = align;
    return it;
}

// Every cell is a 9-point item with all four borders; callers override the font size where the
// table asks for another.
ReportItem cell(ItemKind kind, const QString& t, double x, double y, double w, double h, HAlign align,
                const QString& format = {})
{
    ReportItem it = text(t, x, y, w, h, 9, false, align);
    it.kind = kind;
    it.format = format;
    it.border.setAll(true);
    return it;
}

// A horizontal rule: the rectangle has zero height and runs from x1 to x2 at y.
ReportItem line(double x1, double y, double x2, double width = 0.3)
{
    ReportItem it;
    it.kind = ItemKind::Line;
    it.rect = QRectF(x1, y, x2 - x1, 0);
    it.lineWidth = width;
    return it;
}

struct Column
{
    QString caption;
    QString expr; // detail expression without brackets; "Line" for the row number
    double weight;
    QString format; // "count", "price", "money" or empty
    // Only summing columns get a Sum() total, and the first summing column also decides where the
    // totals label ends.
    bool sum = false;
};

// Captions are read as UTF-8 and formats as Latin-1; the default empty format leaves the column
// left-aligned as text.
Column col(const char* caption, const QString& expr, double weight, const char* format = "", bool sum = false)
{
    return Column{u(caption), expr, weight, QLatin1String(format), sum};
}

// Row numbers are centred, formatted numbers right-aligned and plain text left-aligned.
HAlign alignOf(const Column& c)
{
    if (c.expr == QLatin1String("Line"))
        return HAlign::Center;
    return c.format.isEmpty() ? HAlign::Left : HAlign::Right;
}

std::vector<double> widths(const std::vector<Column>& cols, double total)
{
    const double sum = std::accumulate(cols.begin(), cols.end(), 0.0,
                                       [](double a, const Column& c) { return a + c.weight; });
    std::vector<double> w;
    double used = 0;
    // For the trade columns on 225 mm the weights sum to 210, so the 9-weight column gets
    // round(96.43)/10 = 9.6. The eight columns before the last come to 193.9, leaving 31.1 for the
    // last column instead of 31.07, so the widths always add up to exactly total.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        // Whole tenths keep the document tidy; the last column takes the rest.
        double x = i + 1 == cols.size() ? total - used : std::round(cols[i].weight / sum * total * 10) / 10;
        w.push_back(x);
        used += x;
    }
    return w;
}

/// Column titles, one detail row per record and a totals row for the columns that sum.
void addTable(ReportTemplate& t, const std::vector<Column>& cols, double width, double rowHeight,
              double fontSize, bool totalsRow)
{
    // Column i starts at the sum of the widths before it in all three rows, so titles, cells and
    // totals line up.
    const std::vector<double> w = widths(cols, width);
    // Create every band first: adding a band moves the others in memory.
    t.ensureBand(BandType::MasterHeader, rowHeight + 0.5);
    t.ensureBand(BandType::Detail, rowHeight);
    if (totalsRow)
        t.ensureBand(BandType::MasterFooter, 0);
    // These references stay valid only because no band is added after this point in the function.
    ReportBand& head = *t.band(BandType::MasterHeader);
    // The column titles repeat at the top of every page the table runs across.
    head.repeatOnEveryPage = true;
    ReportBand& det = *t.band(BandType::Detail);
    double x = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        ReportItem h = cell(ItemKind::Text, cols[i].caption, x, 0, w[i], head.height, HAlign::Center);
        h.font.bold = true;
        h.font.size = fontSize;
        h.fill = QColor(0xf2, 0xf2, 0xf2);
        h.name = QStringLiteral("head%1").arg(i + 1);
        head.items.push_back(h);
        // The row-number column is a text item showing [Line]; every other column is a field item
        // bound to its expression with the column's format.
        const bool isLine = cols[i].expr == QLatin1String("Line");
        ReportItem c =
            cell(isLine ? ItemKind::Text : ItemKind::Field, isLine ? QStringLiteral("[Line]") : cols[i].expr,
                 x, 0, w[i], rowHeight, alignOf(cols[i]), cols[i].format);
        c.font.size = fontSize;
        // Item names are numbered from 1 by column: head1, cell1, total1 and so on.
        c.name = QStringLiteral("cell%1").arg(i + 1);
        det.items.push_back(c);
        x += w[i];
    }
    if (!totalsRow)
        return;
    ReportBand& foot = *t.band(BandType::MasterFooter);
    // y is the footer's height so far: 0 for a band just created, or the height of an existing
    // footer, so the totals row goes below its content.
    const double y = foot.height;
    std::size_t firstSum = cols.size();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].sum) {
            firstSum = i;
            break;
        }
    }
    // There is no totals row when no column sums, or when the first column sums and leaves no room
    // for the label; the footer then keeps its earlier height.
    if (firstSum == 0 || firstSum == cols.size())
        return;
    // The label spans every column before the first summing one; for the trade columns that is 9.6
    // + 23.6 + 51.4 + 30 + 11.8 = 126.4 mm.
    double span = 0;
    for (std::size_t i = 0; i < firstSum; ++i)
        span += w[i];
    ReportItem label = cell(ItemKind::Text, u("合    计"), 0, y, span, rowHeight, HAlign::Center);
    label.font.bold = true;
    label.font.size = fontSize;
    label.name = QStringLiteral("totalLabel");
    foot.items.push_back(label);
    x = span;
    for (std::size_t i = firstSum; i < cols.size(); ++i) {
        // From the first summing column on, every column gets a bordered cell, holding [Sum(expr)]
        // in bold for summing columns and left empty otherwise, so the row has no gaps.
        ReportItem c =
            cell(ItemKind::Text, cols[i].sum ? br(QStringLiteral("Sum(%1)").arg(cols[i].expr)) : QString(), x,
                 y, w[i], rowHeight, alignOf(cols[i]), cols[i].format);
        c.font.size = fontSize;
        c.font.bold = cols[i].sum;
        c.name = QStringLiteral("total%1").arg(i + 1);
        foot.items.push_back(c);
        x += w[i];
    }
    foot.height = y + rowHeight;
}

// ---------------------------------------------------------------------------------------------
// Bills: 241×140 mm continuous paper (the common two-part bill stock), 10 lines per page.

struct BillSpec
{
    // headerRows holds up to three label/expression pairs per line; billTemplate() ignores any
    // further pairs.
    QString title;
    std::vector<std::vector<std::pair<QString, QString>>> headerRows; // label, expression
    std::vector<Column> columns;
    QString amountExpr;  // amount in capitals of this expression; empty: none
    QString amountRight; // text right of the amount in capitals
    QStringList signatures;
    QString pageSubtotal; // text of the page footer's subtotal
};

// The printable width is 241 − 8 − 8 = 225 mm, and every band uses that width.
ReportTemplate billTemplate(const QString& name, const BillSpec& s)
{
    ReportTemplate t;
    t.name = name;
    t.page.width = 241;
    t.page.height = 140;
    t.page.marginLeft = 8;
    t.page.marginRight = 8;
    t.page.marginTop = 5;
    t.page.marginBottom = 4;
    t.page.rowsPerPage = 10;
    t.page.fillEmptyRows = true;
    t.font.size = 9;
    const double width = t.page.width - t.page.marginLeft - t.page.marginRight;

    // The page header is created with height 0 and is set to the bottom of its content plus 2 mm
    // once the header lines are placed.
    ReportBand& head = t.ensureBand(BandType::PageHeader, 0);
    ReportItem company = text(QStringLiteral("[CompanyName]"), 0, 0, width, 7.5, 15, true, HAlign::Center);
    company.name = QStringLiteral("companyName");
    head.items.push_back(company);
    ReportItem title = text(s.title, 0, 7.5, width, 6.5, 13, true, HAlign::Center);
    title.name = QStringLiteral("title");
    head.items.push_back(title);
    // A 44 mm rule centred under the title.
    head.items.push_back(line(width / 2 - 22, 14.2, width / 2 + 22, 0.3));
    double y = 15.5;
    const double rowWidths[3] = {100, 62, 63};
    for (const auto& row : s.headerRows) {
        double x = 0;
        // A single pair spans the whole line. Otherwise the first two pairs take 100 and 62 mm and
        // the last takes the rest, which is 63 mm for three pairs or 125 mm for two; pairs past
        // the third are dropped.
        for (std::size_t i = 0; i < row.size() && i < 3; ++i) {
            const double w = row.size() == 1 ? width : (i + 1 == row.size() ? width - x : rowWidths[i]);
            ReportItem f = text(row[i].first + u("：") + br(row[i].second), x, y, w, 5, 9);
            // The name is the expression's last segment without quotes, lower-cased:
            // MasterDs."CUSNAME" gives head_cusname.
            f.name = QStringLiteral("head_%1").arg(
                QString(row[i].second).remove(QLatin1Char('"')).section(QLatin1Char('.'), -1).toLower());
            head.items.push_back(f);
            x += w;
        }
        y += 5;
    }
    // With three header lines y ends at 30.5, so the header is 32.5 mm high.
    head.height = y + 2;

    addTable(t, s.columns, width, 6, 9, true);

    // addTable() ran with a totals row, so the footer band exists; foot is used only until the
    // next ensureBand() call, which may move the bands.
    ReportBand& foot = *t.band(BandType::MasterFooter);
    y = foot.height;
    // The amount row shows the amount in capitals via SmallToBig() on the left and the caller's
    // text in the last 80 mm; it is left out when amountExpr is empty, as for stocktakes.
    if (!s.amountExpr.isEmpty()) {
        ReportItem words =
            cell(ItemKind::Text, u("金额大写：") + br(QStringLiteral("SmallToBig(%1)").arg(s.amountExpr)), 0,
                 y, width - 80, 6, HAlign::Left);
        words.name = QStringLiteral("amountInWords");
        foot.items.push_back(words);
        ReportItem right = cell(ItemKind::Text, s.amountRight, width - 80, y, 80, 6, HAlign::Left);
        right.name = QStringLiteral("amountRight");
        foot.items.push_back(right);
        y += 6;
    }
    ReportItem note = cell(ItemKind::Text, u("备注：") + br(m("BILLNOTE")), 0, y, width, 6, HAlign::Left);
    note.name = QStringLiteral("billNote");
    foot.items.push_back(note);
    y += 6;
    // Signatures share the width evenly, 225 / 4 = 56.25 mm each for four; max() keeps an empty
    // list from dividing by zero.
    const double sw = width / std::max<qsizetype>(1, s.signatures.size());
    for (qsizetype i = 0; i < s.signatures.size(); ++i) {
        // Signatures are plain text without borders, placed 1 mm below the last bordered row.
        ReportItem sig = text(s.signatures[i], sw * static_cast<double>(i), y + 1, sw, 6, 9);
        sig.name = QStringLiteral("sign%1").arg(i + 1);
        foot.items.push_back(sig);
    }
    foot.height = y + 7;

    ReportBand& pf = t.ensureBand(BandType::PageFooter, 4.5);
    // The subtotal takes the left part of the page footer and the page number the right 60 mm.
    if (!s.pageSubtotal.isEmpty()) {
        ReportItem sub = text(s.pageSubtotal, 0, 0, width - 60, 4.5, 8);
        sub.format = QStringLiteral("money");
        sub.name = QStringLiteral("pageSubtotal");
        pf.items.push_back(sub);
    }
    ReportItem pn = text(u("第[Page]页 共[TotalPages]页"), width - 60, 0, 60, 4.5, 8, false, HAlign::Right);
    pn.kind = ItemKind::PageNumber;
    pn.name = QStringLiteral("pageNumber");
    pf.items.push_back(pn);
    return t;
}

// Trade bills price their lines by the discounted JKPRICE; stockColumns() differs only in using
// SPPRICE.
std::vector<Column> tradeColumns()
{
    return {col("序号", QStringLiteral("Line"), 9),
            col("商品编码", d("SPCODE"), 22),
            col("商品名称", d("SPNAME"), 48),
            col("规格型号", d("SPKG"), 28),
            col("单位", d("SPDW"), 11),
            col("数量", d("SPQTY"), 19, "count", true),
            col("单价", d("JKPRICE"), 20, "price"),
            col("金额", d("SPMONEY"), 24, "money", true),
            col("备注", d("SPNOTE"), 29)};
}

std::vector<Column> stockColumns()
{
    return {col("序号", QStringLiteral("Line"), 9),
            col("商品编码", d("SPCODE"), 22),
            col("商品名称", d("SPNAME"), 48),
            col("规格型号", d("SPKG"), 28),
            col("单位", d("SPDW"), 11),
            col("数量", d("SPQTY"), 19, "count", true),
            col("单价", d("SPPRICE"), 20, "price"),
            col("金额", d("SPMONEY"), 24, "money", true),
            col("备注", d("SPNOTE"), 29)};
}

QString subtotal()
{
    // PageSum totals only the lines on the current page, unlike the Sum() in the totals row.
    return u("本页小计  数量：[PageSum(DetailDs.\"SPQTY\")]  金额：[PageSum(DetailDs.\"SPMONEY\")]");
}

QStringList signatures(const char* a, const char* b)
{
    // The first two signatures show the operator and the handler from the header row; a and b are
    // printed as literal labels.
    return {u("制单人：") + br(m("OPERMAN")), u("经手人：") + br(m("BILLMAN")), u(a), u(b)};
}

ReportTemplate tradeBill(const char* title, const char* partner, const char* due, const char* handover,
                         const char* receiver, bool order)
{
    BillSpec s;
    s.title = u(title);
    s.headerRows = {{{u(partner), m("CUSNAME")}, {u("日期"), m("DDATE")}, {u("单号"), m("BILLCODE")}},
                    {{u("地址"), m("CUSADDR")}, {u("电话"), m("CUSPHONE")}, {u("联系人"), m("CUSMAN")}}};
    // Orders show the delivery date where delivered bills show the warehouse.
    if (order)
        s.headerRows.push_back(
            {{u("结算方式"), m("MONEYTYPE")}, {u("交货日期"), m("ODATE")}, {u("经手人"), m("BILLMAN")}});
    else
        s.headerRows.push_back(
            {{u("结算方式"), m("MONEYTYPE")}, {u("仓库"), m("CKNAME")}, {u("经手人"), m("BILLMAN")}});
    s.columns = tradeColumns();
    s.amountExpr = m("YSMONEY");
    s.amountRight = u("优惠：[%1]  %2：[%3]").arg(m("YHMONEY"), u(due), m("YSMONEY"));
    s.signatures = signatures(handover, receiver);
    s.pageSubtotal = subtotal();
    ReportTemplate t = billTemplate(u(title), s);
    // Money format goes to every item whose text mentions YHMONEY or YSMONEY, which covers both
    // the amount in capitals and the right part of the amount row.
    for (auto& b : t.bands)
        for (auto& it : b.items)
            if (it.text.contains(QLatin1String("YHMONEY")) || it.text.contains(QLatin1String("YSMONEY")))
                it.format = QStringLiteral("money");
    return t;
}

ReportTemplate warehouseBill(const char* title, const std::vector<std::pair<QString, QString>>& second,
                             const char* a, const char* b)
{
    BillSpec s;
    s.title = u(title);
    // The second header line comes from the caller, for example department, person and own bill
    // number for issue bills.
    s.headerRows = {{{u("仓库"), m("CKNAME")}, {u("日期"), m("DDATE")}, {u("单号"), m("BILLCODE")}}, second};
    s.columns = stockColumns();
    s.amountExpr = m("BILLMONEY");
    s.amountRight = u("合计金额：[%1]").arg(m("BILLMONEY"));
    s.signatures = signatures(a, b);
    s.pageSubtotal = subtotal();
    ReportTemplate t = billTemplate(u(title), s);
    // Only the right part of the amount row gets money format here, found by its item name.
    for (auto& band : t.bands)
        for (auto& it : band.items)
            if (it.name == QLatin1String("amountRight"))
                it.format = QStringLiteral("money");
    return t;
}

/// Receipts and payments: one line per settled bill.
ReportTemplate settlementBill(const char* title, const char* partner, const char* amount)
{
    // The lines are the settled business bills, with bill code, type, amount settled and note; the
    // header shows the account and summary where trade bills show an address.
    BillSpec s;
    s.title = u(title);
    s.headerRows = {
        {{u(partner), m("CUSNAME")}, {u("日期"), m("DDATE")}, {u("单号"), m("BILLCODE")}},
        {{u("结算帐户"), m("BANKNAME")}, {u("经手人"), m("BILLMAN")}, {u("摘要"), m("BILLNOTE")}}};
    s.columns = {col("序号", QStringLiteral("Line"), 9), col("业务单号", d("BUSBILLCODE"), 40),
                 col("单据类型", d("BILLTYPE"), 30), col(amount, d("GETEDMONEY"), 30, "money", true),
                 col("备注说明", d("GETNOTE"), 79)};
    s.amountExpr = m("BILLMONEY");
    s.amountRight = u("合计金额：[%1]").arg(m("BILLMONEY"));
    s.signatures = signatures("经手人：", "审核人：");
    s.pageSubtotal = u("本页小计  金额：[PageSum(DetailDs.\"GETEDMONEY\")]");
    ReportTemplate t = billTemplate(u(title), s);
    for (auto& band : t.bands)
        for (auto& it : band.items)
            if (it.name == QLatin1String("amountRight"))
                it.format = QStringLiteral("money");
    return t;
}

ReportTemplate stocktakeBill()
{
    // Stocktakes have no amount in capitals; all three quantity columns sum, and the last one
    // holds the gain or loss.
    BillSpec s;
    s.title = u("库存盘点单");
    s.headerRows = {
        {{u("仓库"), m("CKNAME")}, {u("日期"), m("DDATE")}, {u("单号"), m("BILLCODE")}},
        {{u("自定义单号"), m("MYBILLCODE")}, {u("经手人"), m("BILLMAN")}, {u("审核人"), m("SHMAN")}}};
    s.columns = {col("序号", QStringLiteral("Line"), 9),
                 col("商品编码", d("SPCODE"), 22),
                 col("商品名称", d("SPNAME"), 48),
                 col("规格型号", d("SPKG"), 28),
                 col("单位", d("SPDW"), 11),
                 col("系统数量", d("SPSYSQTY"), 21, "count", true),
                 col("盘点数量", d("SPPDQTY"), 21, "count", true),
                 col("盈亏数量", d("SPQTY"), 21, "count", true),
                 col("备注", d("SPNOTE"), 29)};
    s.signatures = signatures("盘点人：", "复核人：");
    s.pageSubtotal = u("本页小计  盈亏数量：[PageSum(DetailDs.\"SPQTY\")]");
    return billTemplate(s.title, s);
}

ReportTemplate transferBill()
{
    BillSpec s;
    s.title = u("仓库调货单");
    // Transfers name both warehouses in the header instead of a partner.
    s.headerRows = {
        {{u("调出仓库"), m("OUTCK")}, {u("日期"), m("DDATE")}, {u("单号"), m("BILLCODE")}},
        {{u("调入仓库"), m("INCK")}, {u("经手人"), m("BILLMAN")}, {u("自定义单号"), m("MYBILLCODE")}}};
    s.columns = stockColumns();
    s.amountExpr = m("BILLMONEY");
    s.amountRight = u("合计金额：[%1]").arg(m("BILLMONEY"));
    s.signatures = signatures("调出人：", "调入人：");
    s.pageSubtotal = subtotal();
    ReportTemplate t = billTemplate(s.title, s);
    for (auto& band : t.bands)
        for (auto& it : band.items)
            if (it.name == QLatin1String("amountRight"))
                it.format = QStringLiteral("money");
    return t;
}

// ---------------------------------------------------------------------------------------------
// Reports: A4 tables with title, period, column titles on every page, totals and page numbers.

ReportTemplate tableReport(const char* title, const std::vector<Column>& cols, bool landscape, bool period)
{
    // The page keeps its default size, turned when landscape is set; the usable width is the page
    // width less the 12 mm margins on both sides.
    ReportTemplate t;
    t.name = u(title);
    t.page.landscape = landscape;
    t.page.marginLeft = 12;
    t.page.marginRight = 12;
    t.page.marginTop = 10;
    t.page.marginBottom = 10;
    t.font.size = 9;
    const double width = t.page.size().width() - 24;

    // The title band is 22 mm high: the company on 0–8 mm, the title on 8–15 mm, and from 16 mm
    // the period on the left half and the print date on the right half.
    ReportBand& title0 = t.ensureBand(BandType::ReportTitle, 22);
    ReportItem company = text(QStringLiteral("[CompanyName]"), 0, 0, width, 8, 14, true, HAlign::Center);
    company.name = QStringLiteral("companyName");
    title0.items.push_back(company);
    ReportItem caption = text(u(title), 0, 8, width, 7, 13, true, HAlign::Center);
    caption.name = QStringLiteral("title");
    title0.items.push_back(caption);
    if (period) {
        ReportItem p = text(u("统计期间：[dBeginDate] 至 [dEndDate]"), 0, 16, width / 2, 5, 9);
        p.name = QStringLiteral("period");
        title0.items.push_back(p);
    }
    ReportItem printed = text(u("打印日期：[Date]"), width / 2, 16, width / 2, 5, 9, false, HAlign::Right);
    printed.name = QStringLiteral("printDate");
    title0.items.push_back(printed);

    // Column titles repeat on every page through addTable(), so reports need no page header.
    addTable(t, cols, width, 6.5, 9, true);

    ReportBand& pf = t.ensureBand(BandType::PageFooter, 6);
    ReportItem pn = text(u("第[Page]页 共[TotalPages]页"), 0, 1, width, 5, 8, false, HAlign::Center);
    pn.kind = ItemKind::PageNumber;
    pn.name = QStringLiteral("pageNumber");
    pf.items.push_back(pn);
    return t;
}

ReportTemplate balanceReport(const char* title, const char* partner, const char* amount, const char* due,
                             const char* done, const char* open)
{
    // The prefixed captions live in byte arrays until tableReport() returns, and col() converts
    // them to QStrings before that.
    QByteArray code = QByteArray(partner) + "编码";
    QByteArray name = QByteArray(partner) + "名称";
    return tableReport(
        title,
        {col("序号", QStringLiteral("Line"), 8), col(code.constData(), d("CUSCODE"), 20),
         col(name.constData(), d("CUSNAME"), 44), col(amount, d("BILLMONEY"), 22, "money", true),
         col("优惠金额", d("YHMONEY"), 20, "money", true), col(due, d("YSMONEY"), 22, "money", true),
         col(done, d("GETEDMONEY"), 22, "money", true), col(open, d("NOGETMONEY"), 22, "money", true)},
        false, true);
}

ReportTemplate saleByGoods(const char* title, const char* period)
{
    // The period column shows DDATE under a caption the caller chooses (day, month or year); these
    // reports are landscape.
    return tableReport(title,
                       {col("序号", QStringLiteral("Line"), 8), col(period, d("DDATE"), 20),
                        col("商品编码", d("SPCODE"), 22), col("商品名称", d("SPNAME"), 44),
                        col("规格型号", d("SPKG"), 26), col("单位", d("SPDW"), 10),
                        col("品牌", d("SPPINPAI"), 18), col("数量", d("SPQTY"), 20, "count", true),
                        col("金额", d("SPMONEY"), 24, "money", true)},
                       true, true);
}

ReportTemplate saleBySum(const char* title, std::vector<Column> first)
{
    // Serial number first, then the caller's grouping columns, then five summing amount columns;
    // these reports are portrait.
    std::vector<Column> cols{col("序号", QStringLiteral("Line"), 8)};
    cols.insert(cols.end(), first.begin(), first.end());
    for (Column c :
         {col("数量", d("BILLQTY"), 20, "count", true), col("货款金额", d("BILLMONEY"), 22, "money", true),
          col("优惠金额", d("YHMONEY"), 20, "money", true), col("应收金额", d("YSMONEY"), 22, "money", true),
          col("已收金额", d("GETEDMONEY"), 22, "money", true)})
        cols.push_back(c);
    return tableReport(title, cols, false, true);
}

ReportTemplate barcodeLabel()
{
    // One 40×30 mm label per page: the content is 40 − 1.5 − 1.5 = 37 mm wide and 30 − 1.2 − 1 =
    // 27.8 mm high, which is the detail band's height.
    ReportTemplate t;
    t.name = u("商品条码标签 40×30");
    t.page.width = 40;
    t.page.height = 30;
    t.page.marginLeft = t.page.marginRight = 1.5;
    t.page.marginTop = 1.2;
    t.page.marginBottom = 1;
    t.page.rowsPerPage = 1;
    t.font.size = 7;
    const double w = 37;
    ReportBand& det = t.ensureBand(BandType::Detail, 27.8);
    ReportItem name = text(br(d("SpName")), 0, 0, w, 4.6, 8, true, HAlign::Center);
    name.kind = ItemKind::Text;
    name.name = QStringLiteral("spName");
    det.items.push_back(name);
    ReportItem kg = text(u("规格：[%1]").arg(d("SpKg")), 0, 4.6, w, 3.6, 6.5, false, HAlign::Center);
    kg.name = QStringLiteral("spKg");
    det.items.push_back(kg);
    ReportItem price =
        text(u("售价：￥[%1]/[%2]").arg(d("SpOutPrice"), d("SpDW")), 0, 8.2, w, 4.2, 8, true, HAlign::Center);
    price.format = QStringLiteral("price");
    price.name = QStringLiteral("spOutPrice");
    det.items.push_back(price);
    // The barcode's text is a field expression without brackets, and "auto" lets the content
    // choose EAN-13, Code 128 or QR; it sits 1.5 mm in from each side and is 34 mm wide.
    ReportItem code;
    code.kind = ItemKind::Barcode;
    code.name = QStringLiteral("spSn");
    code.text = d("SpSn");
    code.symbology = QStringLiteral("auto");
    code.rect = QRectF(1.5, 13, w - 3, 14.5);
    code.font.size = 7;
    det.items.push_back(code);
    return t;
}

struct Entry
{
    int type;
    ReportTemplate tpl;
};

std::vector<Entry> entries()
{
    // wh builds the second header line of a warehouse bill from three label/expression pairs.
    const auto wh = [](const char* a, const QString& e1, const char* b, const QString& e2, const char* c,
                       const QString& e3) {
        return std::vector<std::pair<QString, QString>>{{u(a), e1}, {u(b), e2}, {u(c), e3}};
    };
    // List order fixes the order numbers: the first template of a kind is 1, so the 241×140
    // delivery bill is 1 and its A4 copy, added at the end, is 2.
    std::vector<Entry> e;
    e.push_back({btSXCH, tradeBill("销售送货单", "客户名称", "应收金额", "送货人：", "收货人签字：", false)});
    e.push_back({btSXSK, settlementBill("销售收款单", "客户名称", "本次收款")});
    e.push_back({btNotGetMoney,
                 balanceReport("客户应收款统计", "客户", "销售金额", "应收金额", "已收金额", "未收金额")});
    e.push_back({btDaySale, saleByGoods("每日商品送货统计", "日期")});
    e.push_back({btMonthSale, saleByGoods("每月商品送货统计", "月份")});
    e.push_back({btYearSale, saleByGoods("年终销售报表", "年份")});
    e.push_back({btEmpSum, saleBySum("按经手人统计报表", {col("经手人", d("BILLMAN"), 30)})});
    e.push_back({btKhSum, saleBySum("按客户统计送货",
                                    {col("客户编码", d("CUSCODE"), 18), col("客户名称", d("CUSNAME"), 40)})});
    e.push_back({btBillLRSum, tableReport("整张销售送货单利润统计",
                                          {col("序号", QStringLiteral("Line"), 8),
                                           col("单据编号", d("BILLCODE"), 30), col("日期", d("DDATE"), 20),
                                           col("客户名称", d("CUSNAME"), 40), col("经手人", d("BILLMAN"), 16),
                                           col("货款金额", d("BILLMONEY"), 22, "money", true),
                                           col("优惠金额", d("YHMONEY"), 20, "money", true),
                                           col("应收金额", d("YSMONEY"), 22, "money", true),
                                           col("成本金额", d("SPINMONEY"), 22, "money", true),
                                           col("利润", d("MYMONEY"), 22, "money", true)},
                                          true, true)});
    e.push_back(
        {btSpLRSum,
         tableReport("商品利润明细",
                     {col("序号", QStringLiteral("Line"), 8), col("日期", d("DDATE"), 19),
                      col("单据编号", d("BILLCODE"), 29), col("客户名称", d("CUSNAME"), 30),
                      col("商品名称", d("SPNAME"), 32), col("规格型号", d("SPKG"), 20),
                      col("单位", d("SPDW"), 9), col("数量", d("SPQTY"), 16, "count", true),
                      col("售价", d("JKPRICE"), 16, "price"), col("金额", d("SPMONEY"), 19, "money", true),
                      col("成本价", d("MYPRICE"), 16, "price"),
                      col("成本金额", d("SPINMONEY"), 19, "money", true),
                      col("利润", d("MYMONEY"), 19, "money", true)},
                     true, true)});
    e.push_back({btBarCodeBySn, barcodeLabel()});
    e.push_back({btSXTH, tradeBill("销售退货单", "客户名称", "应退金额", "退货人：", "收货人签字：", false)});
    e.push_back({btCKJH, tradeBill("采购入库单", "供应商", "应付金额", "送货人：", "验收人签字：", false)});
    e.push_back({btCKTH, tradeBill("采购退货单", "供应商", "应退金额", "退货人：", "供应商签字：", false)});
    // Department bills show the department through GetDepotName() on DEPTID.
    e.push_back({btLRCH, warehouseBill("领用出库单",
                                       wh("领用部门", QStringLiteral("GetDepotName(%1)").arg(m("DEPTID")),
                                          "领用人", m("LRMAN"), "自定义单号", m("MYBILLCODE")),
                                       "发料人：", "领用人签字：")});
    e.push_back({btLRTH, warehouseBill("领用退回单",
                                       wh("退回部门", QStringLiteral("GetDepotName(%1)").arg(m("DEPTID")),
                                          "退回人", m("LRMAN"), "自定义单号", m("MYBILLCODE")),
                                       "收料人：", "退回人签字：")});
    e.push_back({btSCRK, warehouseBill("生产入库单",
                                       wh("生产部门", QStringLiteral("GetDepotName(%1)").arg(m("DEPTID")),
                                          "交库人", m("LRMAN"), "自定义单号", m("MYBILLCODE")),
                                       "验收人：", "交库人签字：")});
    e.push_back({btSPRK, warehouseBill("其它入库单",
                                       wh("往来单位", m("CUSNAME"), "入库类型", m("INOUTTYPE"), "自定义单号",
                                          m("MYBILLCODE")),
                                       "仓管员：", "送货人签字：")});
    e.push_back({btSPCK, warehouseBill("其它出库单",
                                       wh("往来单位", m("CUSNAME"), "出库类型", m("INOUTTYPE"), "自定义单号",
                                          m("MYBILLCODE")),
                                       "仓管员：", "领货人签字：")});
    e.push_back({btKCPD, stocktakeBill()});
    e.push_back({btCKDB, transferBill()});
    e.push_back(
        {btViewStock, tableReport("库存查询",
                                  {col("序号", QStringLiteral("Line"), 8), col("仓库", d("CKNAME"), 20),
                                   col("商品编码", d("SPCODE"), 22), col("商品名称", d("SPNAME"), 44),
                                   col("规格型号", d("SPKG"), 26), col("单位", d("SPDW"), 10),
                                   col("库存数量", d("SPQTY"), 20, "count", true),
                                   col("成本价", d("SPPRICE"), 18, "price"),
                                   col("库存金额", d("SPMONEY"), 24, "money", true)},
                                  true, false)});
    e.push_back(
        {btInOutDetail, tableReport("库存出入明细报表",
                                    {col("序号", QStringLiteral("Line"), 8), col("日期", d("DDATE"), 19),
                                     col("单据编号", d("BILLCODE"), 29), col("单据类型", d("STYPE"), 20),
                                     col("仓库", d("CKNAME"), 18), col("商品编码", d("SPCODE"), 20),
                                     col("商品名称", d("SPNAME"), 40), col("规格型号", d("SPKG"), 22),
                                     col("单位", d("SPDW"), 9), col("数量", d("SPQTY"), 18, "count", true),
                                     col("经手人", d("BILLMAN"), 14)},
                                    true, true)});
    e.push_back({btInOutDetailByUnit,
                 tableReport("往来单位出入库明细",
                             {col("序号", QStringLiteral("Line"), 8), col("日期", d("DDATE"), 19),
                              col("单据编号", d("BILLCODE"), 29), col("单据类型", d("STYPE"), 19),
                              col("往来单位", d("CUSNAME"), 32), col("商品名称", d("SPNAME"), 34),
                              col("规格型号", d("SPKG"), 20), col("数量", d("SPQTY"), 17, "count", true),
                              col("单价", d("JKPRICE"), 17, "price"),
                              col("金额", d("SPMONEY"), 20, "money", true), col("仓库", d("CKNAME"), 16)},
                             true, true)});
    e.push_back({btInOutDetailByDept,
                 tableReport("部门出入明细表",
                             {col("序号", QStringLiteral("Line"), 8), col("部门", d("CLASSNAME"), 22),
                              col("日期", d("DDATE"), 19), col("单据编号", d("BILLCODE"), 29),
                              col("单据类型", d("STYPE"), 19), col("商品名称", d("SPNAME"), 36),
                              col("规格型号", d("SPKG"), 20), col("数量", d("SPQTY"), 17, "count", true),
                              col("单价", d("SPPRICE"), 17, "price"),
                              col("金额", d("SPMONEY"), 20, "money", true), col("仓库", d("CKNAME"), 16)},
                             true, true)});
    e.push_back({btNotPayMoney, balanceReport("供应商应付款统计", "供应商", "采购金额", "应付金额",
                                              "已付金额", "未付金额")});
    e.push_back(
        {btSXCHD, tradeBill("客户订货单", "客户名称", "订单金额", "业务员：", "客户确认签字：", true)});
    e.push_back(
        {btCKJHD, tradeBill("采购订货单", "供应商", "订单金额", "采购员：", "供应商确认签字：", true)});
    e.push_back({btJHFK, settlementBill("采购付款单", "供应商", "本次付款")});

    // A4 variant of the sales delivery for offices printing on plain paper.
    ReportTemplate a4 = tradeBill("销售送货单", "客户名称", "应收金额", "送货人：", "收货人签字：", false);
    a4.name = u("销售送货单（A4）");
    // The A4 copy keeps every vertical position and height and stretches only x positions and
    // widths, by (210 − 24) / 225 ≈ 0.827.
    const double oldWidth = a4.page.width - a4.page.marginLeft - a4.page.marginRight;
    a4.page.width = 210;
    a4.page.height = 297;
    a4.page.marginLeft = a4.page.marginRight = 12;
    a4.page.marginTop = 12;
    a4.page.marginBottom = 12;
    // The bill stock's fixed ten rows per page and its padding with empty rows are switched off.
    a4.page.rowsPerPage = 0;
    a4.page.fillEmptyRows = false;
    const double factor = (a4.page.width - 24) / oldWidth;
    for (auto& b : a4.bands)
        for (auto& it : b.items)
            it.rect = QRectF(it.rect.x() * factor, it.rect.y(), it.rect.width() * factor, it.rect.height());
    e.push_back({btSXCH, a4});
    return e;
}

} // namespace

std::vector<DefaultReport> defaultReports()
{
    std::vector<DefaultReport> out;
    // One counter per print kind; every kind used in entries() lies within 0..28.
    std::vector<int> order(kBillTypeCount, 0);
    for (const Entry& e : entries()) {
        const int n = ++order[static_cast<std::size_t>(e.type)];
        // Each template is stored with its name, kind, order number and JSON form.
        out.push_back(DefaultReport{e.tpl.name, e.type, n, true, e.tpl.toJson()});
    }
    return out;
}

ReportTemplate defaultTemplate(int type, int orderNo)
{
    // orderNo counts from 1; a kind or number not in the list gives a default-constructed
    // template.
    int n = 0;
    for (const Entry& e : entries())
        if (e.type == type && ++n == orderNo)
            return e.tpl;
    return {};
}

} // namespace hemu::printing
