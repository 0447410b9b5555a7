/*
 * Builds the goods import template sheet and writes it to disk in both Excel formats; its column
 * names come from GoodsImportMapping::captions, so a filled-in template can be mapped back by its
 * headers on import.
 */
#include "core/masterdata/GoodsTemplate.h"

#include <QDir>
#include <QFileInfo>

#include "common/Decimal.h"
#include "core/framework/ExcelExport.h"
#include "core/masterdata/GoodsService.h"

namespace hemu::core {

SheetTable goodsImportTemplate()
{
    SheetTable t;
    t.headers = GoodsImportMapping::captions();
    // One entry per caption giving a numeric column's decimal places, with -1 for text; the two
    // prices take 2 places and the two stock limits 0.
    t.places = {-1, -1, -1, -1, -1, 2, 2, -1, -1, -1, 0, 0};
    auto d = [](const char* text) {
        return QVariant::fromValue(Decimal::fromString(QString::fromUtf8(text)));
    };
    auto s = [](const char* text) { return QVariant(QString::fromUtf8(text)); };
    t.rows.push_back({s("S00001"), s("6901234567892"), s("红茶"), s("500ml"), s("瓶"), d("3.50"), d("2.10"),
                      s(""), s("禾木"), s("红色"), d("200"), d("10")});
    t.rows.push_back({s("S00002"), s(""), s("A4纸"), s("70g"), s("包"), d("25"), d("18.5"), s("500张/包"),
                      s(""), s("白色"), d("0"), d("0")});
    return t;
}

bool writeGoodsTemplates(const QString& excelDir)
{
    QDir().mkpath(excelDir);
    const SheetTable t = goodsImportTemplate();
    bool ok = true;
    for (const char* ext : {".xls", ".xlsx"}) {
        const QString path =
            QDir(excelDir).filePath(QStringLiteral("商品资料模板") + QString::fromLatin1(ext));
        if (!QFileInfo::exists(path))
            ok = excel::write(path, QStringLiteral("商品资料"), t) && ok;
    }
    return ok;
}

} // namespace hemu::core
