/*
 * Builds the employee edit form and moves one employee between its widgets and core::Employee for
 * the BaseInputDialog overrides. fillDefaults prepares a new record, and loadRecord fills an
 * existing one and keeps its code in m_loadedCode. collect reads the widgets back; checkInput
 * passes that to EmployeeService::check through passesCheck. The save methods write it and keep
 * the stored code in m_savedCode. Typing a name keeps the pinyin code in step, and a ticked
 * 设为单据的默认经手人 makes the name the default after a successful save.
 */
#include "ui/masterdata/EmployeeEditDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/Messenger.h"
#include "common/PinYinInitials.h"
#include "common/TextUtil.h"
#include "core/masterdata/EmployeeService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/MasterEditForm.h"

namespace hemu::ui {

EmployeeEditDialog::EmployeeEditDialog(QWidget* parent, const DataGrid* listGrid) : BaseInputDialog(parent)
{
    setObjectName(QStringLiteral("frmEditEmployee"));
    MasterEditForm f(formArea(), listGrid, QStringLiteral("ZLEMPLOYEE"));

    setCodeEdit(
        f.edit(QStringLiteral("edtCode"), QStringLiteral("职员工号"), QStringLiteral("EmpCode"), 0, 0));
    m_btnAutoCode = new QCheckBox(QStringLiteral("工号自动编码"), formArea());
    m_btnAutoCode->setObjectName(QStringLiteral("btnAutoCode"));
    // The auto-code box shares row 0 with the code and spans columns 2 and 3.
    f.layout()->addWidget(m_btnAutoCode, 0, 2, 1, 2);
    f.edit(QStringLiteral("edtName"), QStringLiteral("职员姓名"), QStringLiteral("EmpName"), 1, 0);
    f.edit(QStringLiteral("edtIMCode"), QStringLiteral("拼音简码"), QStringLiteral("imcode"), 1, 2);
    // The blank first item lets the sex stay unset; loadRecord falls back to it for a sex that is
    // not in the list.
    m_cbbSex = f.choice(QStringLiteral("cbbSex"), QStringLiteral("职员性别 "), QStringLiteral("EmpSex"),
                        {QString(), QStringLiteral("男性"), QStringLiteral("女性")}, 2, 0);
    m_cbbState = f.choice(QStringLiteral("cbbState"), QStringLiteral("在职状态"), QStringLiteral("EmpState"),
                          {QStringLiteral("在职"), QStringLiteral("离职")}, 2, 2);
    QLabel* dateLabel = f.label(QStringLiteral("入职日期"), QStringLiteral("EmpInDate"), 3, 0);
    m_dDate = new QDateEdit(formArea());
    m_dDate->setObjectName(QStringLiteral("dDate"));
    m_dDate->setCalendarPopup(true);
    m_dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The join date starts at today; fillDefaults does not reset it.
    m_dDate->setDate(QDate::currentDate());
    dateLabel->setBuddy(m_dDate);
    f.layout()->addWidget(m_dDate, 3, 1);
    QLineEdit* cls = f.picker(QStringLiteral("edtClass"), QStringLiteral("所属部门"), QString(), 3, 2);
    // The first action on the department edit opens the class tree through pickClass.
    connect(cls->actions().constFirst(), &QAction::triggered, this, &EmployeeEditDialog::pickClass);
    f.edit(QStringLiteral("edtPhone"), QStringLiteral("联系电话"), QStringLiteral("EmpPhone"), 4, 0);
    f.edit(QStringLiteral("edtAddr"), QStringLiteral("联系地址"), QStringLiteral("EmpAddr"), 5, 0, 3);
    QLabel* noteLabel = f.label(QStringLiteral("备注说明 "), QStringLiteral("EmpNote"), 6, 0);
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_mmNote = new QPlainTextEdit(formArea());
    m_mmNote->setObjectName(QStringLiteral("mmNote"));
    m_mmNote->setMaximumHeight(70);
    f.layout()->addWidget(m_mmNote, 6, 1, 1, 3);
    m_btnDefault = new QCheckBox(QStringLiteral("设为单据的默认经手人"), formArea());
    m_btnDefault->setObjectName(QStringLiteral("btnDefault"));
    f.layout()->addWidget(m_btnDefault, 7, 1, 1, 3);
    f.layout()->setRowStretch(8, 1);

    // textEdited fires only on typing, not on setText, so filling the name in loadRecord keeps the
    // stored pinyin code.
    connect(edit(QStringLiteral("edtName")), &QLineEdit::textEdited, this, [this](const QString& name) {
        edit(QStringLiteral("edtIMCode"))->setText(PinYinInitials(name));
    });
    connect(m_btnAutoCode, &QCheckBox::clicked, this, &EmployeeEditDialog::autoCodeClicked);
    resize(600, 360);
}

QLineEdit* EmployeeEditDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

QString EmployeeEditDialog::nextCode() const
{
    return Dm::current().getAutoCode(QStringLiteral("ZlEmployee"), QStringLiteral("EmpCode"),
                                     QStringLiteral("E"));
}

void EmployeeEditDialog::pickClass()
{
    // In view mode the department cannot be changed.
    if (opt() == View)
        return;
    const QString cls = ClassSelectDialog::showMe(QStringLiteral("ZlEmployeeClass"), this);
    if (!cls.isEmpty())
        edit(QStringLiteral("edtClass"))->setText(cls);
}

void EmployeeEditDialog::fillDefaults()
{
    m_cbbSex->setCurrentIndex(0);
    m_cbbState->setCurrentIndex(0);
    m_btnDefault->setChecked(false);
    m_mmNote->clear();
    startCode(m_btnAutoCode, edit(QStringLiteral("edtCode")), edit(QStringLiteral("edtName")),
              Dm::current().settings().AutoEmpCode, [this] { return nextCode(); });
}

void EmployeeEditDialog::autoCodeClicked(bool on)
{
    switchAutoCode(edit(QStringLiteral("edtCode")), QStringLiteral("AutoEmpCode"), on,
                   [this] { return nextCode(); });
}

void EmployeeEditDialog::loadRecord(const QString& code)
{
    // Automatic coding applies to new records only, so for an existing one the box is unticked and
    // disabled.
    m_btnAutoCode->setEnabled(false);
    m_btnAutoCode->setChecked(false);
    QLineEdit* codeEdit = edit(QStringLiteral("edtCode"));
    codeEdit->setEnabled(true); // the code may be changed directly
    const auto e = core::EmployeeService(Dm::current()).find(code);
    // When no employee has this code, the form keeps what it held and m_loadedCode keeps its
    // previous value.
    if (!e)
        return;
    m_loadedCode = e->code;
    codeEdit->setText(e->code);
    edit(QStringLiteral("edtName"))->setText(e->name);
    edit(QStringLiteral("edtIMCode"))->setText(e->imCode);
    // findText gives -1 for a sex not among the items, and max turns that into the blank item 0.
    m_cbbSex->setCurrentIndex(std::max(0, m_cbbSex->findText(e->sex)));
    // A state that is not set counts as 在职, index 0.
    m_cbbState->setCurrentIndex(e->state.value_or(true) ? 0 : 1);
    m_dDate->setDate(e->inDate.isValid() ? e->inDate : QDate::currentDate());
    const QString cls = Dm::current().getZlClassCodeAndName(QStringLiteral("ZlEmployeeClass"), e->classId);
    // collect reads the class id as the number before ')'. So when nothing comes back for a
    // positive id, e.g. 12, the text "12)" is shown and still yields 12 on save.
    edit(QStringLiteral("edtClass"))
        ->setText(cls.isEmpty() && e->classId > 0 ? QString::number(e->classId) + QLatin1Char(')') : cls);
    edit(QStringLiteral("edtPhone"))->setText(e->phone);
    edit(QStringLiteral("edtAddr"))->setText(e->addr);
    m_mmNote->setPlainText(e->note);
    // The box is ticked only when this employee's non-empty name equals the current default.
    m_btnDefault->setChecked(!e->name.isEmpty() && e->name == Dm::current().settings().DefaultEmp);
    edit(QStringLiteral("edtName"))->setFocus();
}

core::Employee EmployeeEditDialog::collect() const
{
    core::Employee e;
    e.code = edit(QStringLiteral("edtCode"))->text().trimmed();
    e.name = edit(QStringLiteral("edtName"))->text().trimmed();
    e.imCode = edit(QStringLiteral("edtIMCode"))->text().trimmed();
    e.sex = m_cbbSex->currentText().trimmed();
    const QString state = m_cbbState->currentText();
    // Any other text leaves the state unset rather than false.
    if (state == QStringLiteral("在职"))
        e.state = true;
    else if (state == QStringLiteral("离职"))
        e.state = false;
    else
        e.state.reset();
    e.inDate = m_dDate->date();
    // The class id is the text before ')': "12)..." gives 12, and text that is no number gives 0
    // through toInt.
    e.classId = TextBefore(edit(QStringLiteral("edtClass"))->text(), QStringLiteral(")")).trimmed().toInt();
    e.phone = edit(QStringLiteral("edtPhone"))->text();
    e.addr = edit(QStringLiteral("edtAddr"))->text();
    e.note = m_mmNote->toPlainText();
    return e;
}

bool EmployeeEditDialog::checkInput()
{
    return passesCheck(this, [this] {
        // The check sees the widgets' current values, whether the record is new, and whether the
        // auto-code box is ticked.
        return core::EmployeeService(Dm::current())
            .check(collect(), opt() == New, m_btnAutoCode->isChecked());
    });
}

void EmployeeEditDialog::writeDefault(const QString& name)
{
    // Unticking does not clear the setting: another employee may be the default by now.
    if (m_btnDefault->isChecked())
        core::EmployeeService(Dm::current()).setDefaultEmp(name);
}

bool EmployeeEditDialog::saveNewRecord()
{
    const core::Employee e = collect();
    try {
        // insert returns the code that was stored; it replaces what the edit showed and is kept
        // for savedCode.
        m_savedCode = core::EmployeeService(Dm::current())
                          .insert(e, m_btnAutoCode->isChecked(), Dm::current().userName);
        edit(QStringLiteral("edtCode"))->setText(m_savedCode);
    } catch (const fb::DbError& err) {
        ShowWarning(QStringLiteral("提示：") + err.message());
        return false;
    } catch (const std::runtime_error& err) {
        ShowWarning(QStringLiteral("提示：") + QString::fromUtf8(err.what()));
        return false;
    }
    // The default is written only after the insert succeeded.
    writeDefault(e.name);
    return true;
}

bool EmployeeEditDialog::saveEditedRecord()
{
    const core::Employee e = collect();
    try {
        core::EmployeeService(Dm::current())
            .update(m_loadedCode.isEmpty() ? e.code : m_loadedCode, e, Dm::current().userName);
    } catch (const fb::DbError& err) {
        showUpdateError(err, QStringLiteral("系统已存在相同工号，请重新输入。"));
        return false;
    }
    m_savedCode = e.code;
    // The loaded code follows the new one, so a second save in the same dialog targets the renamed
    // record.
    m_loadedCode = e.code;
    writeDefault(e.name);
    return true;
}

} // namespace hemu::ui
