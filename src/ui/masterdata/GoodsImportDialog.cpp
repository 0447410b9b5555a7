/*
 * Sets up the shared master-data import dialog for goods and supplies its goods-specific steps.
 * goodsSpec builds the spec that is handed to the base constructor: the captions, the twelve
 * column-combo names, the class table, the state choices and the file filter. mapping() turns the
 * combo choices into a GoodsImportMapping. checkChoices validates those choices, and importRows
 * then passes the sheet to GoodsService together with the picked class, the state and the current
 * user.
 */
#include "ui/masterdata/GoodsImportDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "common/AppPaths.h"
#include "core/masterdata/GoodsService.h"
#include "data/Dm.h"
#include "ui/framework/FileDialogs.h"

namespace hemu::ui {
namespace {

MasterImportDialog::Spec goodsSpec()
{
    MasterImportDialog::Spec s;
    s.objectName = QStringLiteral("frmExcelToSp");
    s.title = QStringLiteral("商品资料导入");
    s.templateFile = QStringLiteral("商品资料模板.xls");
    s.help =
        QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的商品文件，\r\n格式必须按照模版中的格式设置，"
                       "请选择“打开导入模板”按钮\r\n查看模版，其中商品编码，商品名称，所属类别，使用状态为"
                       "必填项。\r\n请检查待导入的商品资料文件是否规范，商品编码具有唯一性，不能重复。");
    s.captions = core::GoodsImportMapping::captions();
    s.comboNames = {
        QStringLiteral("cbbSpCode"),    QStringLiteral("cbbSpSn"),   QStringLiteral("cbbSpName"),
        QStringLiteral("cbbSpKg"),      QStringLiteral("cbbSpDw"),   QStringLiteral("cbbSpOutPrice"),
        QStringLiteral("cbbSpInPrice"), QStringLiteral("cbbSpNote"), QStringLiteral("cbbPinPai"),
        QStringLiteral("cbbColor"),     QStringLiteral("cbbHI"),     QStringLiteral("cbbLOW")};
    s.classTable = QStringLiteral("ZlSpClass");
    s.classCaption = QStringLiteral("所属类别");
    s.stateCaption = QStringLiteral("使用状态");
    s.stateItems = {QStringLiteral("启用"), QStringLiteral("停用")};
    s.classEditName = QStringLiteral("cbbSpClass");
    s.stateComboName = QStringLiteral("cbbSpState");
    s.fileFilter = QStringLiteral("EXCEL文件 (*.xls *.xlsx)");
    s.progressText = QStringLiteral("正在导入商品资料，请稍等...");
    return s;
}

} // namespace

GoodsImportDialog::GoodsImportDialog(QWidget* parent) : MasterImportDialog(goodsSpec(), parent)
{
    // The loop gives columns 1, 3, 5 and 7 of the mapping layout a stretch of 1, so extra width
    // goes to those columns and not to 0, 2, 4 and 6.
    for (int c = 1; c < 8; c += 2)
        mappingLayout()->setColumnStretch(c, 1);
    // Preview rows are one text line tall plus 8 pixels of padding.
    previewGrid()->verticalHeader()->setDefaultSectionSize(previewGrid()->fontMetrics().height() + 8);
}

void GoodsImportDialog::openTemplate()
{
    // The .xls template is preferred. If it is absent, the .xlsx path is opened even when that
    // file does not exist either.
    QString path = AppPaths::excelDir() + QStringLiteral("商品资料模板.xls");
    if (!QFileInfo::exists(path))
        path = AppPaths::excelDir() + QStringLiteral("商品资料模板.xlsx");
    FileDialogs::openWithShell(path);
}

core::GoodsImportMapping GoodsImportDialog::mapping() const
{
    core::GoodsImportMapping m;
    // The pointer order follows the comboNames order in goodsSpec, from code through low. Keep
    // both lists in the same order so that mapped(i) fills the matching field.
    int* targets[] = {&m.code,    &m.sn,   &m.name,   &m.kg,    &m.dw, &m.outPrice,
                      &m.inPrice, &m.note, &m.pinPai, &m.color, &m.hi, &m.low};
    // 12 is the length of targets; it must change whenever a field is added to or removed from the
    // array.
    for (int i = 0; i < 12; ++i)
        *targets[i] = mapped(i);
    return m;
}

bool GoodsImportDialog::checkChoices()
{
    const core::GoodsImportMapping m = mapping();
    // A negative mapping means no Excel column was chosen. Code and name are the only required
    // columns; the other ten may stay unmapped.
    if (m.code < 0)
        return missing(mappingCombo(QStringLiteral("cbbSpCode")),
                       QStringLiteral("请选择商品编码对应的EXCEL列。"));
    if (m.name < 0)
        return missing(mappingCombo(QStringLiteral("cbbSpName")),
                       QStringLiteral("请选择商品名称对应的EXCEL列。"));
    // The class is checked by its edit text, and no widget is passed to missing() for it.
    if (classEdit()->text().trimmed().isEmpty())
        return missing(nullptr, QStringLiteral("请选择本次导入的分类，如没有选择，请新建好对应的分类再导。"));
    if (stateCombo()->currentText().trimmed().isEmpty())
        return missing(stateCombo(), QStringLiteral("请选择商品的使用状态。"));
    return true;
}

core::ImportOutcome GoodsImportDialog::importRows(const core::SheetData& sheet)
{
    // The state flag is true only when the combo text is exactly "启用"; any other text imports
    // every row as disabled.
    return core::GoodsService(Dm::current())
        .importSheet(sheet, mapping(), classId(), stateCombo()->currentText() == QStringLiteral("启用"),
                     Dm::current().userName);
}

} // namespace hemu::ui
