/*
 * Edits one warehouse record, keyed by its name. loadRecord reads the record by name through
 * WarehouseService, disables the name edit and remembers the loaded name. collect builds a
 * Warehouse from the edits, and when editing it uses that remembered name instead of the edit
 * text. A save inserts or updates through the service and then sets the default warehouse only if
 * the box is ticked. 修改名称 renames through askRename and moves the default to the new name; the
 * keeper field is filled from the employee picker.
 */
#include "ui/masterdata/WarehouseEditDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/Messenger.h"
#include "core/masterdata/WarehouseService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/MasterEditForm.h"

namespace hemu::ui {

WarehouseEditDialog::WarehouseEditDialog(QWidget* parent, const DataGrid* listGrid) : BaseInputDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCkInfo"));
    MasterEditForm f(formArea(), listGrid, QStringLiteral("ZLCKINFO"));
    setCodeEdit(
        f.edit(QStringLiteral("edtCode"), QStringLiteral("仓库名称"), QStringLiteral("CkName"), 0, 0));
    m_btnEditCode = new QPushButton(QStringLiteral("修改名称"), formArea());
    m_btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    m_btnEditCode->setAutoDefault(false);
    // The button stays hidden until a record is loaded, and fillDefaults hides it again for a new
    // record.
    m_btnEditCode->hide();
    f.layout()->addWidget(m_btnEditCode, 0, 2);
    f.edit(QStringLiteral("edtAddr"), QStringLiteral("所在位置"), QStringLiteral("Addr"), 1, 0, 2);
    QLineEdit* man =
        f.edit(QStringLiteral("edtMan"), QStringLiteral("仓管员"), QStringLiteral("CkMan"), 2, 0);
    // The trailing icon action on the keeper edit opens the employee picker.
    connect(
        man->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition),
        &QAction::triggered, this, &WarehouseEditDialog::pickKeeper);
    f.edit(QStringLiteral("edtPhone"), QStringLiteral("联系电话"), QStringLiteral("CkPhone"), 3, 0);
    f.edit(QStringLiteral("edtNote"), QStringLiteral("备注说明"), QStringLiteral("CKNote"), 4, 0, 2);
    m_cbbState = f.choice(QStringLiteral("cbbState"), QStringLiteral("使用状态"), QStringLiteral("CkState"),
                          {QStringLiteral("启用"), QStringLiteral("停用")}, 5, 0);
    m_btnDefault = new QCheckBox(QStringLiteral("设为默认仓库"), formArea());
    m_btnDefault->setObjectName(QStringLiteral("btnDefault"));
    f.layout()->addWidget(m_btnDefault, 6, 1);
    f.layout()->setColumnStretch(3, 0);
    f.layout()->setRowStretch(7, 1);
    connect(m_btnEditCode, &QPushButton::clicked, this, &WarehouseEditDialog::editName);
    resize(480, 300);
}

// Looks the edit up by object name on each call. findChild returns null for an unknown name.
QLineEdit* WarehouseEditDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

void WarehouseEditDialog::pickKeeper()
{
    // In view mode the keeper is left unchanged.
    if (opt() == View)
        return;
    if (const auto e = EmployeePicker::pick(this))
        edit(QStringLiteral("edtMan"))->setText(e->name);
}

void WarehouseEditDialog::fillDefaults()
{
    // A new record starts as 启用 (index 0) and not default. The name edit is enabled because the
    // new name is typed there.
    m_cbbState->setCurrentIndex(0);
    m_btnDefault->setChecked(false);
    m_btnEditCode->hide();
    edit(QStringLiteral("edtCode"))->setEnabled(true);
    edit(QStringLiteral("edtCode"))->setFocus();
}

void WarehouseEditDialog::loadRecord(const QString& name)
{
    // The name is the key, so it is locked and changed only through 修改名称. This happens before the
    // lookup, so the edit stays disabled even when the record is missing.
    edit(QStringLiteral("edtCode"))->setEnabled(false);
    m_btnEditCode->show();
    const auto w = core::WarehouseService(Dm::current()).find(name);
    // A missing record leaves the fields and m_loadedName unchanged.
    if (!w)
        return;
    m_loadedName = w->name;
    edit(QStringLiteral("edtCode"))->setText(w->name);
    edit(QStringLiteral("edtAddr"))->setText(w->addr);
    edit(QStringLiteral("edtMan"))->setText(w->man);
    edit(QStringLiteral("edtPhone"))->setText(w->phone);
    edit(QStringLiteral("edtNote"))->setText(w->note);
    // A null state shows as 启用. 停用 appears only when the state is false.
    m_cbbState->setCurrentIndex(w->state.value_or(true) ? 0 : 1);
    // The box is ticked only when this warehouse's name equals the DefaultCK setting.
    m_btnDefault->setChecked(w->name == Dm::current().settings().DefaultCK);
    edit(QStringLiteral("edtAddr"))->setFocus();
}

core::Warehouse WarehouseEditDialog::collect() const
{
    core::Warehouse w;
    // For a loaded record being edited, the stored name is used, so the key never comes from the
    // edit text. A new record, or one never loaded, takes the trimmed edit text.
    w.name = m_loadedName.isEmpty() || opt() == New ? edit(QStringLiteral("edtCode"))->text().trimmed()
                                                    : m_loadedName;
    w.addr = edit(QStringLiteral("edtAddr"))->text();
    w.man = edit(QStringLiteral("edtMan"))->text().trimmed();
    w.phone = edit(QStringLiteral("edtPhone"))->text();
    w.note = edit(QStringLiteral("edtNote"))->text();
    // Maps the combo text back to the tri-state value: 启用 gives true, 停用 gives false, and any
    // other text gives null.
    const QString state = m_cbbState->currentText();
    if (state == QStringLiteral("启用"))
        w.state = true;
    else if (state == QStringLiteral("停用"))
        w.state = false;
    else
        w.state.reset();
    return w;
}

bool WarehouseEditDialog::checkInput()
{
    // The service check is told whether the record is new, and passesCheck handles its result.
    return passesCheck(
        this, [this] { return core::WarehouseService(Dm::current()).check(collect(), opt() == New); });
}

void WarehouseEditDialog::writeDefault(const QString& name)
{
    // Unticking the box does not clear an existing default; only a ticked box writes the setting.
    if (m_btnDefault->isChecked())
        core::WarehouseService(Dm::current()).setDefaultCk(name);
}

bool WarehouseEditDialog::saveNewRecord()
{
    const core::Warehouse w = collect();
    // The default is written only after the insert succeeds, so a failed insert leaves the setting
    // alone.
    if (!writeOrWarn([&w] { core::WarehouseService(Dm::current()).insert(w, Dm::current().userName); }))
        return false;
    writeDefault(w.name);
    return true;
}

bool WarehouseEditDialog::saveEditedRecord()
{
    const core::Warehouse w = collect();
    try {
        core::WarehouseService(Dm::current()).update(w, Dm::current().userName);
    } catch (const fb::DbError& e) {
        // A DbError goes to showUpdateError with the duplicate-warehouse message, and the default
        // is not written.
        showUpdateError(e, QStringLiteral("系统已存在相同仓库，请重新输入。"));
        return false;
    }
    writeDefault(w.name);
    return true;
}

void WarehouseEditDialog::editName()
{
    // The old name is the loaded name. If no record was loaded, it is the trimmed edit text.
    const QString old =
        m_loadedName.isEmpty() ? edit(QStringLiteral("edtCode"))->text().trimmed() : m_loadedName;
    core::WarehouseService svc(Dm::current());
    const auto renamed = askRename(QStringLiteral("名称修改"), QStringLiteral("请输入一个新的名称"),
                                   QStringLiteral("系统已存在该名称，请输入另一个。"),
                                   [&](const QString& to) { return svc.renameName(old, to); });
    // A cancelled or refused rename changes nothing.
    if (!renamed)
        return;
    // New bills must not default to a warehouse name that no longer exists.
    if (Dm::current().settings().DefaultCK == old)
        svc.setDefaultCk(*renamed);
    // From now on, collect and later saves use the new name. noteRenamed passes the new key to the
    // base dialog.
    m_loadedName = *renamed;
    noteRenamed(*renamed);
    edit(QStringLiteral("edtCode"))->setText(*renamed);
    ShowTip(QStringLiteral("名称修改成功，刷新仓库资料窗口将会看到已修改的名称。"));
}

} // namespace hemu::ui
