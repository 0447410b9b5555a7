/*
 * Builds the partner edit form through MasterEditForm and fills in the dialog's hooks.
 * fillDefaults prepares a new partner and its code, loadRecord fills the fields from
 * PartnerService, collect reads them back into a core::Partner, checkInput has the service check
 * it, and the two save methods insert or update through the service. m_loadedCode holds the code
 * the record was opened with and m_savedCode the code last written or renamed; 修改编码 renames
 * through the service and updates both. Typing a name rewrites the pinyin initials field.
 */
#include "ui/masterdata/PartnerEditDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/Messenger.h"
#include "common/PinYinInitials.h"
#include "common/TextUtil.h"
#include "core/masterdata/PartnerService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/MasterEditForm.h"

namespace hemu::ui {

PartnerEditDialog::PartnerEditDialog(QWidget* parent, const DataGrid* listGrid) : BaseInputDialog(parent)
{
    setObjectName(QStringLiteral("frmEditCustom"));
    // Each field is given its object name, label and ZLCUSTOM field; the trailing numbers place it
    // by grid row and column, with an optional column span.
    MasterEditForm f(formArea(), listGrid, QStringLiteral("ZLCUSTOM"));

    setCodeEdit(f.edit(QStringLiteral("edtCode"), QStringLiteral("编码"), QStringLiteral("cuscode"), 0, 0));
    m_btnAutoCode = new QCheckBox(QStringLiteral("自动编码"), formArea());
    m_btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    m_btnEditCode = new QPushButton(QStringLiteral("修改编码"), formArea());
    m_btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    m_btnEditCode->setAutoDefault(false);
    // Hidden for a new record; loadRecord shows it, since only a stored code can be renamed.
    m_btnEditCode->hide();
    auto* codeTools = new QHBoxLayout;
    codeTools->addWidget(m_btnAutoCode);
    codeTools->addWidget(m_btnEditCode);
    codeTools->addStretch();
    f.layout()->addLayout(codeTools, 0, 2, 1, 2);

    f.edit(QStringLiteral("edtName"), QStringLiteral("名称"), QStringLiteral("cusname"), 1, 0, 3);
    m_cbbState = f.choice(QStringLiteral("cbbState"), QStringLiteral("使用状态 "), QStringLiteral("cusstate"),
                          {QStringLiteral("启用"), QStringLiteral("停用")}, 2, 0);
    // The class field is bound to no column: collect parses its text, and its first action opens
    // the class picker.
    QLineEdit* cls = f.picker(QStringLiteral("edtClass"), QStringLiteral("所属类别"), QString(), 2, 2);
    connect(cls->actions().constFirst(), &QAction::triggered, this, &PartnerEditDialog::pickClass);
    f.edit(QStringLiteral("edtMan"), QStringLiteral("联系人"), QStringLiteral("cusman"), 3, 0);
    f.edit(QStringLiteral("edtPhone"), QStringLiteral("电话"), QStringLiteral("cusphone"), 3, 2);
    f.edit(QStringLiteral("edtFax"), QStringLiteral("传真"), QStringLiteral("cusfax"), 4, 0);
    f.edit(QStringLiteral("edtEmail"), QStringLiteral("电子邮箱"), QStringLiteral("cusemail"), 4, 2);
    f.edit(QStringLiteral("edtAddr"), QStringLiteral("联系地址"), QStringLiteral("cusaddr"), 5, 0, 3);
    f.edit(QStringLiteral("edtUrl"), QStringLiteral("企业网址"), QStringLiteral("cusurl"), 6, 0);
    f.edit(QStringLiteral("edtBank"), QStringLiteral("开户行"), QStringLiteral("cusbank"), 6, 2);
    f.edit(QStringLiteral("edtAcc"), QStringLiteral("帐号"), QStringLiteral("cusaccno"), 7, 0);
    f.edit(QStringLiteral("edtTax"), QStringLiteral("税号"), QStringLiteral("custaxno"), 7, 2);
    f.edit(QStringLiteral("edtIMCode"), QStringLiteral("拼音"), QStringLiteral("imcode"), 8, 0);
    f.edit(QStringLiteral("edtRemark"), QStringLiteral("备注说明"), QStringLiteral("cusnote"), 9, 0, 3);
    f.layout()->setRowStretch(10, 1);

    // textEdited fires only on typing, not on setText, so loading a record keeps its stored
    // initials.
    connect(edit(QStringLiteral("edtName")), &QLineEdit::textEdited, this, [this](const QString& name) {
        edit(QStringLiteral("edtIMCode"))->setText(PinYinInitials(name));
    });
    connect(m_btnAutoCode, &QCheckBox::clicked, this, &PartnerEditDialog::autoCodeClicked);
    connect(m_btnEditCode, &QPushButton::clicked, this, &PartnerEditDialog::editCode);
    resize(640, 420);
}

QLineEdit* PartnerEditDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

QString PartnerEditDialog::nextCode() const
{
    // The next automatic CusCode of ZlCustom, with the prefix K.
    return Dm::current().getAutoCode(QStringLiteral("ZlCustom"), QStringLiteral("CusCode"),
                                     QStringLiteral("K"));
}

void PartnerEditDialog::pickClass()
{
    // In view mode the class stays as loaded.
    if (opt() == View)
        return;
    const QString cls = ClassSelectDialog::showMe(QStringLiteral("ZlCustomClass"), this);
    if (!cls.isEmpty())
        edit(QStringLiteral("edtClass"))->setText(cls);
}

void PartnerEditDialog::fillDefaults()
{
    m_cbbState->setCurrentIndex(0);
    m_btnEditCode->hide();
    startCode(m_btnAutoCode, edit(QStringLiteral("edtCode")), edit(QStringLiteral("edtName")),
              Dm::current().settings().AutoCusCode, [this] { return nextCode(); });
}

void PartnerEditDialog::autoCodeClicked(bool on)
{
    switchAutoCode(edit(QStringLiteral("edtCode")), QStringLiteral("AutoCusCode"), on,
                   [this] { return nextCode(); });
}

void PartnerEditDialog::loadRecord(const QString& code)
{
    // An existing record keeps its code: the auto box and code edit are locked, and the code
    // changes only through 修改编码.
    m_btnAutoCode->setEnabled(false);
    m_btnEditCode->show();
    edit(QStringLiteral("edtCode"))->setEnabled(false);
    const auto p = core::PartnerService(Dm::current()).find(code);
    // A code that is no longer found leaves the fields empty but still locked.
    if (!p)
        return;
    m_loadedCode = p->code;
    edit(QStringLiteral("edtCode"))->setText(p->code);
    edit(QStringLiteral("edtName"))->setText(p->name);
    // A null state is shown as 启用.
    m_cbbState->setCurrentIndex(p->state.value_or(true) ? 0 : 1);
    const QString cls = Dm::current().getZlClassCodeAndName(QStringLiteral("ZlCustomClass"), p->classId);
    edit(QStringLiteral("edtClass"))
        ->setText(cls.isEmpty() && p->classId > 0 ? QString::number(p->classId) + QLatin1Char(')') : cls);
    edit(QStringLiteral("edtMan"))->setText(p->man);
    edit(QStringLiteral("edtPhone"))->setText(p->phone);
    edit(QStringLiteral("edtFax"))->setText(p->fax);
    edit(QStringLiteral("edtEmail"))->setText(p->email);
    edit(QStringLiteral("edtAddr"))->setText(p->addr);
    edit(QStringLiteral("edtUrl"))->setText(p->url);
    edit(QStringLiteral("edtBank"))->setText(p->bank);
    edit(QStringLiteral("edtAcc"))->setText(p->accNo);
    edit(QStringLiteral("edtTax"))->setText(p->taxNo);
    edit(QStringLiteral("edtIMCode"))->setText(p->imCode);
    edit(QStringLiteral("edtRemark"))->setText(p->note);
    edit(QStringLiteral("edtName"))->setFocus();
}

core::Partner PartnerEditDialog::collect() const
{
    core::Partner p;
    p.code = edit(QStringLiteral("edtCode"))->text().trimmed();
    p.name = edit(QStringLiteral("edtName"))->text().trimmed();
    // The state comes from the combo's text, so any text other than the two items leaves it unset.
    const QString state = m_cbbState->currentText();
    if (state == QStringLiteral("启用"))
        p.state = true;
    else if (state == QStringLiteral("停用"))
        p.state = false;
    else
        p.state.reset();
    // Reads the number before ")"; text without a leading number gives 0 through toInt.
    p.classId = TextBefore(edit(QStringLiteral("edtClass"))->text(), QStringLiteral(")")).trimmed().toInt();
    p.man = edit(QStringLiteral("edtMan"))->text();
    p.phone = edit(QStringLiteral("edtPhone"))->text();
    p.fax = edit(QStringLiteral("edtFax"))->text();
    p.email = edit(QStringLiteral("edtEmail"))->text();
    p.addr = edit(QStringLiteral("edtAddr"))->text();
    p.url = edit(QStringLiteral("edtUrl"))->text();
    p.bank = edit(QStringLiteral("edtBank"))->text();
    p.accNo = edit(QStringLiteral("edtAcc"))->text();
    p.taxNo = edit(QStringLiteral("edtTax"))->text();
    p.imCode = edit(QStringLiteral("edtIMCode"))->text().trimmed();
    p.note = edit(QStringLiteral("edtRemark"))->text();
    return p;
}

bool PartnerEditDialog::checkInput()
{
    const core::Partner p = collect();
    if (!passesCheck(this, [&] {
            // The service check is told whether the record is new and whether the code is
            // automatic.
            return core::PartnerService(Dm::current()).check(p, opt() == New, m_btnAutoCode->isChecked());
        }))
        return false;
    // Only a state of 停用 asks for confirmation (an unset state does not), and No stops the save.
    if (p.state == false &&
        !AskYesNo(QStringLiteral("是否要停用该信息？停用后在业务单据中将不能使用本信息，继续吗？")))
        return false;
    return true;
}

bool PartnerEditDialog::saveNewRecord()
{
    try {
        // The service returns the code it stored, which the code edit then shows.
        m_savedCode = core::PartnerService(Dm::current())
                          .insert(collect(), m_btnAutoCode->isChecked(), Dm::current().userName);
        edit(QStringLiteral("edtCode"))->setText(m_savedCode);
    } catch (const fb::DbError& e) {
        // Database errors and any runtime_error from the service both warn and report the save as
        // failed.
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    } catch (const std::runtime_error& e) {
        ShowWarning(QStringLiteral("提示：") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool PartnerEditDialog::saveEditedRecord()
{
    return writeOrWarn([this] {
        core::Partner p = collect();
        // The code edit is locked in edit mode, so the code the record was opened with is written;
        // the edit's text is used only when no record was loaded.
        p.code = m_loadedCode.isEmpty() ? p.code : m_loadedCode;
        core::PartnerService(Dm::current()).update(p, Dm::current().userName);
        m_savedCode = p.code;
    });
}

void PartnerEditDialog::editCode()
{
    // Renames from the code the record was opened with, else from the code edit's text.
    const QString old =
        m_loadedCode.isEmpty() ? edit(QStringLiteral("edtCode"))->text().trimmed() : m_loadedCode;
    const auto renamed =
        askRename(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"),
                  QStringLiteral("系统已存在该编码，请输入另一个。"),
                  [&](const QString& to) { return core::PartnerService(Dm::current()).renameCode(old, to); });
    // No value means the rename did not happen, and the fields stay as they are.
    if (!renamed)
        return;
    edit(QStringLiteral("edtCode"))->setText(*renamed);
    m_savedCode = *renamed;
    m_loadedCode = *renamed;
    noteRenamed(*renamed);
    ShowTip(QStringLiteral("编码修改成功，刷新客户供应商资料窗口将会看到已修改的编码。"));
}

} // namespace hemu::ui
