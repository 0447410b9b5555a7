/*
 * Lookup tables that link the list window's columns to the captions of bill windows and to the
 * columns of line layouts, plus a search for an open list window by name. tradeHeaderCaptionLinks
 * builds its table once. lineCaptionFields derives a field name for each grid column from the
 * layout's column positions.
 */
#include "ui/bills/BillListCaptions.h"

#include <QApplication>
#include <QWidget>

#include "ui/framework/BaseDataManager.h"

namespace hemu::ui {

const std::vector<ListCaptionLink>& tradeHeaderCaptionLinks()
{
    // Built on the first call only; C++ guarantees a single initialisation of this local static.
    // CKNAME and OUTCK both point at lbcbbStock.
    static const std::vector<ListCaptionLink> links = [] {
        const struct
        {
            const char* field;
            const char* label;
        } rows[] = {
            {"billcode", "lbedtCode"},
            {"mybillcode", "lbedtMyCode"},
            {"ddate", "lbdDate"},
            {"cusname", "lbedtCustomBox"},
            {"cusaddr", "lbedtAddr"},
            {"cusman", "lbedtMan"},
            {"cusphone", "lbedtPhone"},
            {"BillMan", "lbedtEmpBox"},
            {"ShType", "lbedtShTypeBox"},
            {"MoneyType", "lbedtMoneyTypeBox"},
            {"DBillCode", "lbedtDBillCodeBox"},
            {"CarNo", "lbedtCarNoBox"},
            {"CKNAME", "lbcbbStock"},
            {"OUTCK", "lbcbbStock"},
            {"INCK", "lbcbbInStock"},
            {"FPCode", "lbedtFPCode"},
            {"WLMoney", "lbedtWLMoney"},
            {"BillNote", "lbedtNote"},
            {"BillMoney", "lbedtSumMoney"},
            {"BillQty", "lbedtSumQty"},
            {"YHMoney", "lbedtYhMoney"},
            {"YSMoney", "lbedtYsMoney"},
        };
        std::vector<ListCaptionLink> out;
        for (const auto& r : rows)
            out.push_back({QString::fromLatin1(r.field), QString::fromLatin1(r.label)});
        return out;
    }();
    return links;
}

QStringList lineCaptionFields(bills::LineLayout layout)
{
    const bills::LayoutColumns c = bills::layoutColumns(layout);
    // Every entry starts empty; column 0, and any column the steps below do not fill, stays empty.
    QStringList fields(c.count);
    const char* goods[] = {"SpCode",   "SpName",  "Spkg",    "SPDW", "SPSN",
                           "SpPinpai", "SpColor", "SpPrice", "SpQty"};
    // Goods fields fill columns 1 to 9 in order, capped by count: with count 6, columns 1 to 5 get
    // SpCode to SPDW.
    for (int i = 0; i < int(std::size(goods)) && i + 1 < c.count; ++i)
        fields[i + 1] = QString::fromLatin1(goods[i]);
    const struct
    {
        int column;
        const char* field;
    } rest[] = {
        {c.jk, "JK"}, {c.jkPrice, "JKPrice"}, {c.money, "SpMoney"}, {c.dhQty, "SpDHQty"}, {c.note, "SpNote"}};
    // A negative position means the layout lacks that column; it is skipped, as is any position
    // past count.
    for (const auto& r : rest)
        if (r.column >= 0 && r.column < c.count)
            fields[r.column] = QString::fromLatin1(r.field);
    // These writes replace entries set above, so they must come after the goods loop and the rest
    // table.
    if (layout == bills::LineLayout::Stocktake) {
        // Book, counted and difference stand where price, quantity and amount stand elsewhere.
        fields[bills::LayoutColumns::kPrice] = QStringLiteral("SpSysQty");
        fields[bills::LayoutColumns::kQty] = QStringLiteral("SpPDQty");
        fields[c.money] = QStringLiteral("SpQty");
    }
    return fields;
}

BaseDataManager* findOpenList(const QWidget* from, const QString& windowName)
{
    // An empty name returns null rather than matching some unnamed widget.
    if (windowName.isEmpty())
        return nullptr;
    // Ancestors of `from` are searched first, starting at its parent.
    for (QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* list = qobject_cast<BaseDataManager*>(w); list && list->objectName() == windowName)
            return list;
    // Then each top-level window, which may itself be the list or hold it as a descendant of that
    // name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<BaseDataManager*>(top); list && list->objectName() == windowName)
            return list;
        if (auto* list = top->findChild<BaseDataManager*>(windowName))
            return list;
    }
    return nullptr;
}

} // namespace hemu::ui
