/*
 * Configures the shared Excel import dialog for partners through a Spec, then checks the user's
 * choices and hands the sheet to PartnerService. mapped(i) is the Excel column chosen for the i-th
 * caption, negative when none. Code and name, captions 0 and 1, must be mapped, and an import
 * class and a state must be chosen; the class and state apply to every imported row.
 */
#include "ui/masterdata/PartnerImportDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/masterdata/PartnerService.h"
#include "data/Dm.h"

namespace hemu::ui {
namespace {

MasterImportDialog::Spec partnerSpec()
{
    MasterImportDialog::Spec s;
    s.objectName = QStringLiteral("frmExcelToCustom");
    s.title = QStringLiteral("往来单位EXCEL文件导入");
    s.templateFile = PartnerImportDialog::templateFile();
    s.help = QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的往来单位信息文件，\r\n格式必须按照模版中"
                            "的格式设置，请选择“打开导入模"
                            "板”按钮\r\n查看模版，其中单位编码，单位名称，所属类别，使用状态为必选项。\r\n请"
                            "检查待导入的资料文件是否规范，"
                            "单位编码具有唯一性，不能重复。");
    s.captions = core::PartnerImportMapping::captions();
    s.templateTable = core::PartnerImportMapping::templateTable();
    // One combo per caption, in caption order, so index 0 is the code and index 1 the name as
    // checkChoices expects.
    s.comboNames = {QStringLiteral("cbbCode"),  QStringLiteral("cbbName"),   QStringLiteral("cbbMan"),
                    QStringLiteral("cbbPhone"), QStringLiteral("cbbAddr"),   QStringLiteral("cbbEmail"),
                    QStringLiteral("cbbFax"),   QStringLiteral("cbbURL"),    QStringLiteral("cbbBank"),
                    QStringLiteral("cbbTax"),   QStringLiteral("cbbBankNo"), QStringLiteral("cbbNote")};
    s.classTable = QStringLiteral("ZlCustomClass");
    s.classCaption = QStringLiteral("所属分类");
    s.stateCaption = QStringLiteral("使用状态");
    s.stateItems = {QStringLiteral("启用"), QStringLiteral("停用")};
    return s;
}

} // namespace

PartnerImportDialog::PartnerImportDialog(QWidget* parent) : MasterImportDialog(partnerSpec(), parent) {}

bool PartnerImportDialog::checkChoices()
{
    if (mapped(0) < 0)
        return missing(mappingCombo(QStringLiteral("cbbCode")),
                       QStringLiteral("请选择客户编码对应的EXCEL列。"));
    if (mapped(1) < 0)
        return missing(mappingCombo(QStringLiteral("cbbName")),
                       QStringLiteral("请选择客户名称对应的EXCEL列。"));
    // The class has no mapping combo to focus, so the warning is given with a null widget.
    if (classId() <= 0)
        return missing(nullptr, QStringLiteral("请选择本次导入的分类，如没有选择，请新建好对应的分类再导。"));
    if (stateCombo()->currentText().trimmed().isEmpty())
        return missing(stateCombo(), QStringLiteral("请选择使用状态。"));
    return true;
}

core::ImportOutcome PartnerImportDialog::importRows(const core::SheetData& sheet)
{
    core::PartnerImportMapping m;
    // Copies each caption's chosen column into the mapping's slot of the same index, negative
    // values included.
    for (int i = 0; i < int(core::PartnerImportMapping::captions().size()); ++i)
        *m.slot(i) = mapped(i);
    return core::PartnerService(Dm::current())
        .importSheet(sheet, m, classId(), stateCombo()->currentText() == QStringLiteral("启用"),
                     Dm::current().userName);
}

} // namespace hemu::ui
