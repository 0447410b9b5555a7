/*
 * Builds the goods grid columns. Each entry sets a field, title, kind and visibility; the five
 * custom fields and the input time, change time and operator start hidden. The loop that follows
 * gives the SPSTATE boolean column its 启用 and 停用 texts.
 */
#include "ui/masterdata/GoodsColumns.h"

namespace hemu::ui {

std::vector<GridColumn> goodsColumns()
{
    using K = GridColumn::Kind;
    auto col = [](const char* field, const char* title, K kind = K::Text, bool visible = true) {
        GridColumn c;
        c.field = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.kind = kind;
        c.visible = visible;
        return c;
    };
    std::vector<GridColumn> cols = {
        col("SPCODE", "商品编码"),
        col("SPNAME", "商品名称"),
        col("SPKG", "规格型号"),
        col("SPDW", "计量单位"),
        col("SPPINPAI", "品牌名称"),
        col("SPCOLOR", "颜色"),
        col("SPSN", "条形码"),
        col("SPINPRICE", "成本单价", K::Price),
        col("SPOUTPRICE", "送货单价", K::Price),
        col("SPHI", "库存上限", K::Count),
        col("SPLOW", "库存下限", K::Count),
        col("SPSTATE", "使用状态", K::Bool),
        col("IMCODE", "拼音简码"),
        col("SPNOTE", "备注说明"),
        col("SPFIELD1", "自定义字段1", K::Text, false),
        col("SPFIELD2", "自定义字段2", K::Text, false),
        col("SPFIELD3", "自定义字段3", K::Text, false),
        col("SPFIELD4", "自定义字段4", K::Text, false),
        col("SPFIELD5", "自定义字段5", K::Text, false),
        col("INPUTDATE", "录入时间", K::Text, false),
        col("LASTDATE", "修改时间", K::Text, false),
        col("OPERMAN", "操作员", K::Text, false),
    };
    // The col helper has no place for the true and false texts, so they are set on the built list
    // by field name.
    for (GridColumn& c : cols) {
        if (c.field == QLatin1String("SPSTATE")) {
            c.trueText = QStringLiteral("启用");
            c.falseText = QStringLiteral("停用");
        }
    }
    return cols;
}

} // namespace hemu::ui
