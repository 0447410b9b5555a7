/*
 * Validates a bill before saving in three separate steps the bill window calls. checkBill tests
 * the header and the goods rows of the grid and returns the first fault with the field to focus.
 * firstTooLongHeader measures each text header field against its column width. confirmStock asks
 * the user about rows that dm.checkStock flags. headerCaption supplies the field labels the
 * messages name.
 */
#include "core/bills/BillCheck.h"

#include "common/Decimal.h"
#include "common/Messenger.h"
#include "core/bills/BillDocument.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillFamily.h"
#include "core/bills/BillLayout.h"
#include "core/framework/TextWidths.h"
#include "data/ColumnWidths.h"
#include "data/Dm.h"

namespace hemu::bills {

namespace {

/// The caption of a header column as the bill windows label its field.
QString headerCaption(const BillKind& kind, const QString& column)
{
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"MYBILLCODE", "自定义单号"}, {"BILLNOTE", "摘要说明"},  {"BILLMAN", "经手人"},
        {"CUSADDR", "联系地址"},      {"CUSPHONE", "联系电话"},  {"CUSMAN", "联系人"},
        {"SHTYPE", "送货方式"},       {"CARNO", "送货车号"},     {"MONEYTYPE", "结算方式"},
        {"FPCODE", "发票号码"},       {"DBILLCODE", "订单号码"}, {"CKNAME", "仓库"},
        {"OUTCK", "调出仓库"},        {"INCK", "调入仓库"},      {"BANKNAME", "结算帐户"},
        {"BANKCODE", "结算帐户"}};
    // The kind's own captions win for LRMAN and INOUTTYPE. When empty, these columns are not in
    // the table below and fall through to the column name itself.
    if (column == QLatin1String("LRMAN") && !kind.personCaption.isEmpty())
        return kind.personCaption;
    if (column == QLatin1String("INOUTTYPE") && !kind.partyCaption.isEmpty())
        return kind.partyCaption;
    // The code and name columns of the party share one caption, chosen by the kind's party.
    if (column == QLatin1String("CUSNAME") || column == QLatin1String("CUSCODE"))
        return kind.party == Party::Customer   ? QStringLiteral("客户名称")
               : kind.party == Party::Supplier ? QStringLiteral("供应商")
                                               : QStringLiteral("往来单位");
    for (const auto& [name, caption] : kCaptions) {
        if (column == QLatin1String(name))
            return QString::fromUtf8(caption);
    }
    return column;
}

} // namespace

std::optional<HeaderTooLong> firstTooLongHeader(const BillKind& kind, const BillHeader& header,
                                                const std::function<int(const QString& column)>& width)
{
    for (const HeaderColumn& c : kind.family->header) {
        // Only header columns bound to a QString member are measured; other member types are
        // skipped.
        const auto* member = std::get_if<QString BillHeader::*>(&c.member);
        if (!member)
            continue;
        const QString column = QString::fromLatin1(c.name);
        const QString& raw = header.*(*member);
        // BILLNOTE is measured as typed and every other text trimmed, so the length matches what
        // the save writes.
        const QString stored = column == QLatin1String("BILLNOTE") ? raw : raw.trimmed();
        const int w = width(column);
        if (!fitsColumn(stored, w))
            return HeaderTooLong{column, core::tooLongMessage(headerCaption(kind, column), w)};
    }
    return std::nullopt;
}

std::optional<BillFault> checkBill(const BillKind& kind, const BillHeader& header, const BillGrid& grid)
{
    // The order of the checks decides which fault a bill with several problems reports, and so
    // where the focus goes: code, handler, party, warehouse, then lines.
    if (header.code.trimmed().isEmpty())
        return BillFault{BillField::Code, QStringLiteral("单据编号不能为空。")};
    if (header.billMan.trimmed().isEmpty())
        return BillFault{BillField::Employee, QStringLiteral("请选择经手人。")};
    const auto missing = [](const QString& caption) { return QStringLiteral("请选择%1。").arg(caption); };
    // kind.party picks the header field that stands for the party: the customer or supplier code,
    // the in/out type, or the department with its person. Party::None requires none of them.
    switch (kind.party) {
    case Party::Customer:
    case Party::Supplier:
        if (header.cusCode.trimmed().isEmpty())
            return BillFault{BillField::Party, kind.customerParty() ? QStringLiteral("请选择客户。")
                                                                    : QStringLiteral("请选择供应商。")};
        break;
    case Party::Partner: // the partner is optional, the in/out type is not
        if (header.inOutType.trimmed().isEmpty())
            return BillFault{BillField::Party, missing(kind.partyCaption)};
        break;
    case Party::Department:
        if (header.deptId <= 0)
            return BillFault{BillField::Party, missing(kind.partyCaption)};
        if (header.lrMan.trimmed().isEmpty())
            return BillFault{BillField::Person, missing(kind.personCaption)};
        break;
    case Party::None:
        break;
    }
    if (kind.family->isTransfer()) {
        if (header.inCkName.trimmed().isEmpty())
            return BillFault{BillField::InWarehouse, QStringLiteral("请选择调入仓库")};
        if (header.ckName.trimmed().isEmpty())
            return BillFault{BillField::Warehouse, QStringLiteral("请选择调出仓库")};
        // Warehouse names are compared trimmed and case-insensitively, so "Main " and "main" count
        // as the same warehouse.
        if (header.ckName.trimmed().compare(header.inCkName.trimmed(), Qt::CaseInsensitive) == 0)
            return BillFault{BillField::Warehouse, QStringLiteral("调出与调入仓库不能相同")};
    } else if (header.ckName.trimmed().isEmpty()) {
        return BillFault{BillField::Warehouse, QStringLiteral("请选择仓库")};
    }

    const LayoutColumns& c = grid.columns();
    // Name, price and quantity are needed on every row with goods. Discount layouts add the
    // discount and discounted price, and every layout ends with the amount column.
    QList<int> needed{LayoutColumns::kName, LayoutColumns::kPrice, LayoutColumns::kQty};
    if (c.hasDiscount())
        needed << c.jk << c.jkPrice;
    needed << c.money;
    const BillFault incomplete{BillField::Lines,
                               c.layout == LineLayout::Stocktake
                                   ? QStringLiteral("表格中的商品资料填写不完整。如：本次盘点数量等商品信息")
                                   : QStringLiteral("表格中的商品资料填写不完整。如：数量、单价等商品信息")};
    QList<int> numbers{LayoutColumns::kPrice, LayoutColumns::kQty, c.jk, c.jkPrice, c.money};
    // A column index of -1 marks a column this layout lacks; dropping it keeps cell() from being
    // asked for it.
    numbers.removeAll(-1);
    const QStringList titles = layoutTitles(c.layout);
    bool any = false;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Rows without a code are ignored even if other cells are filled. If no row has a code,
        // the bill fails as incomplete after the loop.
        if (!grid.hasCode(r))
            continue;
        any = true;
        for (int col : needed) {
            if (grid.cell(r, col).trimmed().isEmpty())
                return incomplete;
        }
        // Text that is no number would otherwise be saved as 0.
        for (int col : numbers) {
            const QString text = grid.cell(r, col).trimmed();
            if (!text.isEmpty() && !Decimal::parse(text))
                return BillFault{
                    BillField::Lines,
                    QStringLiteral("第%1行的%2“%3”不是有效的数值。").arg(r + 1).arg(titles.value(col), text)};
        }
    }
    if (!any)
        return incomplete;
    return std::nullopt;
}

bool confirmStock(Dm& dm, const BillKind& kind, const QString& ckName, const BillGrid& grid)
{
    // Nothing is asked when the kind does not ask about stock or the iStockTip setting is off.
    if (!kind.asksStock || !dm.settings().iStockTip)
        return true;
    const QString what = kind.isOrder() ? QStringLiteral("订货数量") : QStringLiteral("出库数量");
    for (int r = 0; r < grid.rowCount(); ++r) {
        // Rows without goods or without a quantity are not checked.
        if (!grid.hasCode(r) || grid.cell(r, LayoutColumns::kQty).trimmed().isEmpty())
            continue;
        if (!dm.checkStock(grid.code(r), ckName.trimmed(), grid.number(r, LayoutColumns::kQty)))
            continue;
        // The first refusal returns false at once, so later rows are not asked; each accepted row
        // moves on to the next.
        if (!AskYesNo(QStringLiteral("商品【%1】的当前%2大于该商品的库存数量，是否继续保存该单据？")
                          .arg(grid.code(r), what)))
            return false;
    }
    return true;
}

} // namespace hemu::bills
