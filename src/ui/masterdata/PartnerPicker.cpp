/*
 * Configures the shared master picker for partners and returns the chosen row as a Choice of code,
 * name, address, phone and contact. The values come from the current grid row. pick runs the
 * picker modally and reads the row only when runModal reports a choice. The 新增 hook opens a
 * partner edit dialog in add mode.
 */
#include "ui/masterdata/PartnerPicker.h"

#include "core/masterdata/PartnerQueries.h"
#include "ui/masterdata/PartnerColumns.h"
#include "ui/masterdata/PartnerEditDialog.h"

namespace hemu::ui {
namespace {

MasterPickerKind partnerKind()
{
    MasterPickerKind k;
    k.objectName = QStringLiteral("frmSelectCustom");
    k.title = QStringLiteral("往来单位选择");
    k.size = QSize(900, 560);
    k.classTable = QStringLiteral("ZlCustomClass");
    k.columns = partnerColumns;
    k.captionTable = QStringLiteral("ZLCUSTOM");
    k.listQuery = core::partnerListQuery; // disabled partners never reach a bill
    k.errorPrefix = QStringLiteral("错误提示：");
    k.menuName = QStringLiteral("mmCustom");
    k.emptyMessage = QStringLiteral("没有客户信息。");
    // 新增 opens a blank partner dialog modally, and its result is not examined here.
    k.addRecord = [](QWidget* parent) {
        PartnerEditDialog dlg(parent);
        dlg.addRecord();
        dlg.exec();
    };
    return k;
}

} // namespace

PartnerPicker::PartnerPicker(QWidget* parent) : MasterPicker(partnerKind(), parent) {}

std::optional<PartnerPicker::Choice> PartnerPicker::pick(QWidget* parent)
{
    PartnerPicker picker(parent);
    if (!picker.runModal())
        return std::nullopt;
    // The picker still exists at this point, so current() can read its selected row before the
    // picker is destroyed.
    return picker.current();
}

PartnerPicker::Choice PartnerPicker::current() const
{
    Choice c;
    c.code = currentText(QStringLiteral("CUSCODE"));
    c.name = currentText(QStringLiteral("CUSNAME"));
    c.addr = currentText(QStringLiteral("CUSADDR"));
    c.phone = currentText(QStringLiteral("CUSPHONE"));
    c.man = currentText(QStringLiteral("CUSMAN"));
    return c;
}

void PartnerPicker::addPartner()
{
    addNew();
}

} // namespace hemu::ui
