/*
 * Edits one settlement account row of ZLBANK. The constructor lays out the fields, fillDefaults or
 * loadRecord prepares them for a new or an existing record, checkInput validates, and the save
 * methods hand collect()'s Bank to BankService. m_loadedCode holds the code the record was loaded
 * with and follows each successful rename, so an edit updates the row under its current code while
 * the code field stays locked.
 */
#include "ui/masterdata/BankEditDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/masterdata/BankService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/MasterEditForm.h"

namespace hemu::ui {

BankEditDialog::BankEditDialog(QWidget* parent, const DataGrid* listGrid) : BaseInputDialog(parent)
{
    setObjectName(QStringLiteral("frmEditBank"));
    MasterEditForm f(formArea(), listGrid, QStringLiteral("ZLBANK"));
    setCodeEdit(
        f.edit(QStringLiteral("edtCode"), QStringLiteral("帐户编码"), QStringLiteral("BankCode"), 0, 0));
    // Hidden for new records; loadRecord shows it, because a rename only applies to a stored
    // account.
    m_btnEditCode = new QPushButton(QStringLiteral("修改编码"), formArea());
    m_btnEditCode->setObjectName(QStringLiteral("btnEditCode"));
    m_btnEditCode->setAutoDefault(false);
    m_btnEditCode->hide();
    f.layout()->addWidget(m_btnEditCode, 0, 2);
    f.edit(QStringLiteral("edtName"), QStringLiteral("帐户名称"), QStringLiteral("BankName"), 1, 0, 2);
    QLineEdit* money =
        f.edit(QStringLiteral("edtInitMoney"), QStringLiteral("期初余额"), QStringLiteral("InitMoney"), 2, 0);
    // Admits only digits and dots, so no minus sign can be typed but "1.2.3" can; checkInput
    // refuses what Decimal cannot parse.
    money->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), money));
    money->setAlignment(Qt::AlignRight);
    m_cbbState = f.choice(QStringLiteral("cbbState"), QStringLiteral("使用状态"), QStringLiteral("BankState"),
                          {QStringLiteral("启用"), QStringLiteral("停用")}, 3, 0);
    f.edit(QStringLiteral("edtNote"), QStringLiteral("备注说明"), QStringLiteral("BankNote"), 4, 0, 2);
    f.layout()->setColumnStretch(3, 0);
    // The empty row 5 takes the spare height, keeping rows 0 to 4 at the top.
    f.layout()->setRowStretch(5, 1);
    connect(m_btnEditCode, &QPushButton::clicked, this, &BankEditDialog::editCode);
    resize(460, 250);
}

QLineEdit* BankEditDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

void BankEditDialog::fillDefaults()
{
    m_cbbState->setCurrentIndex(0);
    m_btnEditCode->hide();
    edit(QStringLiteral("edtCode"))->setEnabled(true);
    edit(QStringLiteral("edtCode"))->setFocus();
}

void BankEditDialog::loadRecord(const QString& code)
{
    // Locked and the rename button shown before the lookup, so a code that is not found still
    // leaves the dialog in edit mode with its fields untouched.
    edit(QStringLiteral("edtCode"))->setEnabled(false);
    m_btnEditCode->show();
    const auto b = core::BankService(Dm::current()).find(code);
    if (!b)
        return;
    m_loadedCode = b->code;
    edit(QStringLiteral("edtCode"))->setText(b->code);
    edit(QStringLiteral("edtName"))->setText(b->name);
    edit(QStringLiteral("edtInitMoney"))
        ->setText(formatNumber(b->initMoney, Dm::current().settings().MoneySet));
    edit(QStringLiteral("edtNote"))->setText(b->note);
    // A missing state shows as 启用 (index 0).
    m_cbbState->setCurrentIndex(b->state.value_or(true) ? 0 : 1);
    edit(QStringLiteral("edtName"))->setFocus();
}

core::Bank BankEditDialog::collect() const
{
    core::Bank b;
    // For an edit the loaded or renamed code wins over the disabled field; the field is read only
    // for a new record or when nothing was loaded.
    b.code = opt() == New || m_loadedCode.isEmpty() ? edit(QStringLiteral("edtCode"))->text().trimmed()
                                                    : m_loadedCode;
    b.name = edit(QStringLiteral("edtName"))->text().trimmed();
    b.note = edit(QStringLiteral("edtNote"))->text();
    b.initMoney = Decimal::fromString(edit(QStringLiteral("edtInitMoney"))->text());
    // Any text other than the two captions leaves the state unset.
    const QString state = m_cbbState->currentText();
    if (state == QStringLiteral("启用"))
        b.state = true;
    else if (state == QStringLiteral("停用"))
        b.state = false;
    else
        b.state.reset();
    return b;
}

bool BankEditDialog::checkInput()
{
    QLineEdit* money = edit(QStringLiteral("edtInitMoney"));
    // A blank balance is stored as 0 rather than refused.
    if (money->text().trimmed().isEmpty())
        money->setText(QStringLiteral("0"));
    else if (!Decimal::parse(money->text().trimmed())) {
        ShowWarning(QStringLiteral("请输入一个合法的数值。"));
        money->setFocus();
        return false;
    }
    // The service checks the same Bank that the save will write, together with whether this is a
    // new record.
    return passesCheck(this,
                       [this] { return core::BankService(Dm::current()).check(collect(), opt() == New); });
}

bool BankEditDialog::saveNewRecord()
{
    return writeOrWarn(
        [this] { core::BankService(Dm::current()).insert(collect(), Dm::current().userName); });
}

bool BankEditDialog::saveEditedRecord()
{
    try {
        core::BankService(Dm::current()).update(collect(), Dm::current().userName);
    } catch (const fb::DbError& e) {
        // The DbError goes to showUpdateError along with the duplicate-code text, and the save
        // reports failure.
        showUpdateError(e, QStringLiteral("系统已存在相同编码，请重新输入。"));
        return false;
    }
    return true;
}

void BankEditDialog::editCode()
{
    // The code to rename from: the loaded one, or the field text if nothing was loaded.
    const QString old =
        m_loadedCode.isEmpty() ? edit(QStringLiteral("edtCode"))->text().trimmed() : m_loadedCode;
    const auto renamed =
        askRename(QStringLiteral("编码修改"), QStringLiteral("请输入一个新的编码"),
                  QStringLiteral("系统已存在该编码，请输入另一个。"),
                  [&](const QString& to) { return core::BankService(Dm::current()).renameCode(old, to); });
    // No value means no rename happened, and the dialog is left as it was.
    if (!renamed)
        return;
    // Following the new code here makes a later save update the renamed row instead of the old
    // code.
    m_loadedCode = *renamed;
    noteRenamed(*renamed);
    edit(QStringLiteral("edtCode"))->setText(*renamed);
    ShowTip(QStringLiteral("编码修改成功，刷新资料窗口将会看到已修改的编码。"));
}

} // namespace hemu::ui
