/*
 * Configures the shared Excel import dialog for employees and turns its column choices into an
 * EmployeeService import. employeeSpec describes the dialog: captions, the seven mapping combos,
 * the class table and the two states. checkChoices requires the code, name and sex columns, a
 * state and a class. Only then does importRows copy each mapped column index into an
 * EmployeeImportMapping and import the sheet under the chosen class and state.
 */
#include "ui/masterdata/EmployeeImportDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/masterdata/EmployeeService.h"
#include "data/Dm.h"

namespace hemu::ui {
namespace {

MasterImportDialog::Spec employeeSpec()
{
    MasterImportDialog::Spec s;
    s.objectName = QStringLiteral("frmExceltoEmp");
    s.title = QStringLiteral("职员信息EXCEL文件导入");
    s.templateFile = EmployeeImportDialog::templateFile();
    s.help = QStringLiteral("点打开要导入的EXCEL文件按钮选择要导入的职员信息文件，\r\n格式必须按照模版中的格"
                            "式设置，请选择“打开导入模板”"
                            "按钮\r\n查看模版，其中工号，姓名，性别，所属类别，使用状态为必选项。\r\n请检查待"
                            "导入的职员资料文件是否规范，"
                            "工号具有唯一性，不能重复。");
    s.captions = core::EmployeeImportMapping::captions();
    s.templateTable = core::EmployeeImportMapping::templateTable();
    // Sheets spell the sex column properly (性别); the combo keeps its own caption.
    s.altCaptions = {QString(), QString(), QStringLiteral("性别")};
    // The combos follow the order of the captions, so mapped(i) and the mapping's slot(i) share
    // indices: 0 is code, 1 name, 2 sex.
    s.comboNames = {QStringLiteral("cbbCode"),  QStringLiteral("cbbName"), QStringLiteral("cbbSex"),
                    QStringLiteral("cbbPhone"), QStringLiteral("cbbAddr"), QStringLiteral("cbbDate"),
                    QStringLiteral("cbbNote")};
    s.classTable = QStringLiteral("ZlEmployeeClass");
    s.classCaption = QStringLiteral("所属分类");
    s.stateCaption = QStringLiteral("在职状态");
    s.stateItems = {QStringLiteral("在职"), QStringLiteral("离职")};
    return s;
}

} // namespace

EmployeeImportDialog::EmployeeImportDialog(QWidget* parent) : MasterImportDialog(employeeSpec(), parent) {}

bool EmployeeImportDialog::checkChoices()
{
    // A negative mapped index means no Excel column was chosen. Only the first three columns are
    // required, checked in order; the first one missing is reported.
    if (mapped(0) < 0)
        return missing(mappingCombo(QStringLiteral("cbbCode")), QStringLiteral("请选择工号对应的EXCEL列。"));
    if (mapped(1) < 0)
        return missing(mappingCombo(QStringLiteral("cbbName")), QStringLiteral("请选择姓名对应的EXCEL列。"));
    if (mapped(2) < 0)
        return missing(mappingCombo(QStringLiteral("cbbSex")), QStringLiteral("请选择性别对应的EXCEL列。"));
    if (stateCombo()->currentText().trimmed().isEmpty())
        return missing(stateCombo(), QStringLiteral("请选择职员的在职状态。"));
    // A class id of 0 or below means no class was chosen; missing is given no widget for it.
    if (classId() <= 0)
        return missing(nullptr, QStringLiteral("请选择本次导入的分类，如没有选择，请新建好对应的分类再导。"));
    return true;
}

core::ImportOutcome EmployeeImportDialog::importRows(const core::SheetData& sheet)
{
    core::EmployeeImportMapping m;
    // Each caption's index gets its chosen column in the matching slot, so an unmapped column
    // stays negative there.
    for (int i = 0; i < int(core::EmployeeImportMapping::captions().size()); ++i)
        *m.slot(i) = mapped(i);
    return core::EmployeeService(Dm::current())
        .importSheet(sheet, m, classId(), stateCombo()->currentText() == QStringLiteral("在职"),
                     Dm::current().userName);
}

} // namespace hemu::ui
