/*
 * Builds and drives the record dialog of one money kind. The constructor lays out fields by the
 * kind's family and by whether it audits. fillDefaults or loadRecord then fills them, collect
 * reads them back into a MoneyRecord, and saveRecord and auditRecord send that record to a
 * MoneyService on the current connection. saveRecord replaces the base dialog's own save handler.
 * auditRecord refuses unless m_savedHere is set, and every fill clears it, so 审核 needs a save in
 * the same dialog session. Partner and account fields hold the text form "code)name", which
 * splitParty parses back.
 */
#include "ui/money/MoneyRecordDialog.h"

#include <exception>
#include <tuple>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/admin/RightsCheck.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/masterdata/EditDialogSteps.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/MasterEditForm.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/masterdata/TypeListDialog.h"

namespace hemu::ui {
namespace {

using core::MoneyFamily;

// Prefers the database error's own message and falls back to what() decoded as UTF-8 for any other
// exception.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

/// "code)name" → code (the text before the first ")") and name (the rest).
std::pair<QString, QString> splitParty(const QString& text)
{
    // Splits at the first ')' only, so a name that holds ')' keeps it: "C01)A)B" gives code "C01"
    // and name "A)B". Text with no ')' is all code, with an empty name.
    const qsizetype cut = text.indexOf(QLatin1Char(')'));
    if (cut < 0)
        return {text.trimmed(), QString()};
    return {text.left(cut).trimmed(), text.mid(cut + 1).trimmed()};
}

// Each call makes a fresh service on the connection of Dm::current(), so no service object lives
// across calls.
core::MoneyService service()
{
    return core::MoneyService(Dm::current().connection());
}

} // namespace

// Fields go into a grid of label/field pairs in columns 0–1 and 2–3. A running row counter places
// them, because the account row exists only for auditing kinds.
MoneyRecordDialog::MoneyRecordDialog(const core::MoneyKind& kind, QWidget* parent, const DataGrid* listGrid)
    : BaseInputDialog(parent), m_kind(kind)
{
    setObjectName(kind.dialogName);
    MasterEditForm f(formArea(), listGrid);
    setCodeEdit(f.edit(QStringLiteral("edtCode"), QStringLiteral("单据编码"), QString(), 0, 0));
    f.label(QStringLiteral("业务日期"), QString(), 0, 2);
    m_dtpDate = new QDateEdit(formArea());
    m_dtpDate->setObjectName(QStringLiteral("dtpDate"));
    m_dtpDate->setCalendarPopup(true);
    m_dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    f.layout()->addWidget(m_dtpDate, 0, 3);

    int row = 1;
    // Only auditing kinds get the account combo. It is not editable, so the choice is limited to
    // listed accounts, plus any kept one that fillAccounts appends.
    if (kind.audits()) {
        f.label(QStringLiteral("结算帐户"), QString(), row, 0);
        m_cbbBank = new QComboBox(formArea());
        m_cbbBank->setObjectName(QStringLiteral("cbbBank"));
        m_cbbBank->setEditable(false);
        f.layout()->addWidget(m_cbbBank, row, 1);
        if (kind.family == MoneyFamily::IncomeExpense) {
            m_cbbSZType = f.choice(QStringLiteral("cbbSZType"), QStringLiteral("收支类型"), QString(),
                                   {core::incomeText(), core::expenseText()}, row, 2);
        }
        ++row;
    }
    // Income/expense puts the fee type, with its trailing pick action, and the handler on one row.
    // The other kinds give the partner a full row and put the handler on the next row.
    if (kind.family == MoneyFamily::IncomeExpense) {
        QLineEdit* fee = f.edit(QStringLiteral("edtFeeType"), QStringLiteral("费用类型"), QString(), row, 0);
        QAction* pick = fee->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                       QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("edtFeeTypeButton"));
        connect(pick, &QAction::triggered, this, &MoneyRecordDialog::pickFeeType);
        f.picker(QStringLiteral("edtMan"), QStringLiteral("经手人"), QString(), row, 2);
        ++row;
    } else {
        QLineEdit* cus = f.picker(QStringLiteral("edtCus"), QStringLiteral("往来单位"), QString(), row, 0);
        // The picker field is taken out and re-added spanning columns 1–3, so the partner text
        // gets the width of the row.
        f.layout()->removeWidget(cus);
        f.layout()->addWidget(cus, row, 1, 1, 3);
        ++row;
        f.picker(QStringLiteral("edtMan"), QStringLiteral("经手人"), QString(), row, 0);
    }
    QLineEdit* money = nullptr;
    // For income/expense the amount starts its own row in the left pair. For the others it shares
    // the handler's row in the right pair, since row was not advanced after the handler.
    if (kind.family == MoneyFamily::IncomeExpense) {
        money = f.edit(QStringLiteral("edtMoney"), kind.amountLabel, QString(), row, 0);
    } else {
        money = f.edit(QStringLiteral("edtMoney"), kind.amountLabel, QString(), row, 2);
    }
    // Digits, '-' and '.' only.
    money->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.]*")), money));
    money->setAlignment(Qt::AlignRight);
    ++row;
    QLabel* noteLabel = f.label(QStringLiteral("摘要说明"), QString(), row, 0);
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_edtNote = new QPlainTextEdit(formArea());
    m_edtNote->setObjectName(QStringLiteral("edtNote"));
    m_edtNote->setTabChangesFocus(true);
    m_edtNote->setProperty("keepsEnter", true);
    f.layout()->addWidget(m_edtNote, row, 1, 1, 3);
    // The stretch gives the note all spare height when the dialog grows.
    f.layout()->setRowStretch(row, 1);

    // Pick actions are looked up by the object name "<field>Button". When none is found, for
    // example with no partner field, nothing is connected.
    if (QAction* a = findChild<QAction*>(QStringLiteral("edtCusButton")))
        connect(a, &QAction::triggered, this, &MoneyRecordDialog::pickPartner);
    if (QAction* a = findChild<QAction*>(QStringLiteral("edtManButton")))
        connect(a, &QAction::triggered, this, &MoneyRecordDialog::pickEmployee);

    // The money records have their own save flow (drafts stay open for 审核).
    disconnect(saveButton(), &QPushButton::clicked, this, nullptr);
    // Every clicked connection from this dialog is dropped first, so the base save does not run
    // alongside saveRecord.
    connect(saveButton(), &QPushButton::clicked, this, &MoneyRecordDialog::saveRecord);
    if (kind.audits()) {
        m_btnAudit = new QPushButton(QStringLiteral("审核(&Y)"), this);
        m_btnAudit->setObjectName(QStringLiteral("btnAudit"));
        m_btnAudit->setAutoDefault(false);
        m_btnAudit->setMinimumWidth(90);
        // The audit button is inserted just after Save in the last layout of the dialog's vertical
        // box. If that layout is not a horizontal box, the button is still created and connected
        // but not placed.
        if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
            if (auto* buttons = qobject_cast<QHBoxLayout*>(box->itemAt(box->count() - 1)->layout()))
                buttons->insertWidget(buttons->indexOf(saveButton()) + 1, m_btnAudit);
        }
        connect(m_btnAudit, &QPushButton::clicked, this, &MoneyRecordDialog::auditRecord);
        fillAccounts();
    }
    resize(560, kind.audits() ? 320 : 290);
}

QLineEdit* MoneyRecordDialog::edit(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

// Lists active accounts as "code)name" and then selects keep. kept starts true for an empty keep,
// so nothing extra is added then. For example, keep "B9)Old" not among the active accounts is
// appended last and then selected by findText. An empty keep leaves no selection (index -1).
void MoneyRecordDialog::fillAccounts(const QString& keep)
{
    if (!m_cbbBank)
        return;
    m_cbbBank->clear();
    bool kept = keep.isEmpty();
    for (const auto& [code, name] : service().activeAccounts()) {
        const QString text = code + QLatin1Char(')') + name;
        m_cbbBank->addItem(text);
        kept = kept || text == keep;
    }
    // A record on an account no longer in use still shows it.
    if (!kept)
        m_cbbBank->addItem(keep);
    m_cbbBank->setCurrentIndex(keep.isEmpty() ? -1 : m_cbbBank->findText(keep));
}

void MoneyRecordDialog::setPartner(const QString& code, const QString& name)
{
    if (QLineEdit* e = edit(QStringLiteral("edtCus")))
        e->setText(code + QLatin1Char(')') + name);
}

void MoneyRecordDialog::pickPartner()
{
    if (const auto choice = PartnerPicker::pick(this))
        setPartner(choice->code, choice->name);
}

void MoneyRecordDialog::pickEmployee()
{
    if (const auto choice = EmployeePicker::pick(this))
        edit(QStringLiteral("edtMan"))->setText(choice->name);
}

void MoneyRecordDialog::pickFeeType()
{
    // An empty name means nothing was chosen, and the field keeps its text.
    const QString name = TypeListDialog::showMe(12, this);
    if (!name.isEmpty())
        edit(QStringLiteral("edtFeeType"))->setText(name);
}

// Prepares a new record: a bill code generated from the kind's table and prefix, today's date,
// amount "0", an empty note, and no account or type selected. If code generation fails, the error
// is shown and the code field keeps its previous text. Save and audit follow the operator's add
// and audit rights, and the add button stays off until a save.
void MoneyRecordDialog::fillDefaults()
{
    // Cleared so that auditRecord refuses until this new record is saved.
    m_savedHere = false;
    QLineEdit* code = edit(QStringLiteral("edtCode"));
    code->setEnabled(true);
    try {
        code->setText(Dm::current().getBillCode(m_kind.table, QStringLiteral("BillCode"), m_kind.prefix));
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("新建单据失败。原因：生成单据出错。") + e.message());
    }
    m_dtpDate->setDate(QDate::currentDate());
    edit(QStringLiteral("edtMoney"))->setText(QStringLiteral("0"));
    m_edtNote->clear();
    if (m_cbbBank)
        fillAccounts();
    if (m_cbbSZType)
        m_cbbSZType->setCurrentIndex(-1);
    saveButton()->setEnabled(allows("btnAdd"));
    addButton()->setEnabled(false);
    if (m_btnAudit)
        m_btnAudit->setEnabled(allows("btnSh"));
}

// Throws DbError when the code is not found, before any field changes. The code field is locked,
// and an invalid stored date shows today. An audited record (isSh) disables both save and audit,
// whatever the rights.
void MoneyRecordDialog::loadRecord(const QString& code)
{
    m_savedHere = false;
    const auto r = service().find(m_kind, code);
    if (!r)
        throw fb::DbError(QStringLiteral("单据不存在，原因：没保存或已被删除。"));
    edit(QStringLiteral("edtCode"))->setText(r->code);
    edit(QStringLiteral("edtCode"))->setEnabled(false);
    m_dtpDate->setDate(r->date.isValid() ? r->date : QDate::currentDate());
    if (QLineEdit* cus = edit(QStringLiteral("edtCus")))
        cus->setText(r->cusCode + QLatin1Char(')') + r->cusName);
    edit(QStringLiteral("edtMan"))->setText(r->billMan);
    edit(QStringLiteral("edtMoney"))->setText(formatNumber(r->money, Dm::current().settings().MoneySet));
    m_edtNote->setPlainText(r->note);
    if (m_cbbBank)
        fillAccounts(r->bankCode.isEmpty() ? QString() : r->bankCode + QLatin1Char(')') + r->bankName);
    if (m_cbbSZType)
        m_cbbSZType->setCurrentIndex(m_cbbSZType->findText(r->szType.trimmed()));
    if (QLineEdit* fee = edit(QStringLiteral("edtFeeType")))
        fee->setText(r->feeType);
    saveButton()->setEnabled(!r->isSh && allows("btnMod"));
    if (m_btnAudit)
        m_btnAudit->setEnabled(!r->isSh && allows("btnSh"));
}

// Fields this kind does not show stay at their defaults. With no account selected, the bank code
// and name stay empty. The amount text is parsed with Decimal::fromString, and checkInput also
// passes the raw text to the service.
core::MoneyRecord MoneyRecordDialog::collect() const
{
    core::MoneyRecord r;
    r.code = edit(QStringLiteral("edtCode"))->text().trimmed();
    r.date = m_dtpDate->date();
    r.billMan = edit(QStringLiteral("edtMan"))->text().trimmed();
    if (QLineEdit* cus = edit(QStringLiteral("edtCus")))
        std::tie(r.cusCode, r.cusName) = splitParty(cus->text());
    if (m_cbbBank && m_cbbBank->currentIndex() >= 0)
        std::tie(r.bankCode, r.bankName) = splitParty(m_cbbBank->currentText());
    if (m_cbbSZType)
        r.szType = m_cbbSZType->currentText();
    if (QLineEdit* fee = edit(QStringLiteral("edtFeeType")))
        r.feeType = fee->text().trimmed();
    r.money = Decimal::fromString(edit(QStringLiteral("edtMoney"))->text());
    r.note = m_edtNote->toPlainText();
    return r;
}

bool MoneyRecordDialog::allows(const char* control) const
{
    return core::rightAllows(m_kind.menuName, QLatin1String(control));
}

bool MoneyRecordDialog::checkInput()
{
    // passesCheck gets the service check of the collected record, the raw amount text, and whether
    // the dialog is adding.
    return passesCheck(this, [this] {
        return service().check(m_kind, collect(), edit(QStringLiteral("edtMoney"))->text(), opt() == New);
    });
}

bool MoneyRecordDialog::saveNewRecord()
{
    core::MoneyRecord r = collect();
    // insert works on r, and afterwards r.code is written back to the field, so the dialog shows
    // the code the insert left in the record. A returned fault goes through passesCheck and ends
    // the save with its result.
    const auto fault = service().insert(m_kind, r, Dm::current().userName);
    if (fault)
        return passesCheck(this, [&] { return fault; });
    edit(QStringLiteral("edtCode"))->setText(r.code);
    return true;
}

bool MoneyRecordDialog::saveEditedRecord()
{
    std::optional<core::FieldFault> fault;
    // update reports a field fault through the out-parameter and otherwise returns an outcome. Any
    // outcome other than Done or NotFound shows the kind's locked-edit text.
    const core::MoneyOutcome outcome = service().update(m_kind, collect(), Dm::current().userName, &fault);
    if (fault)
        return passesCheck(this, [&] { return fault; });
    switch (outcome) {
    case core::MoneyOutcome::Done:
        return true;
    case core::MoneyOutcome::NotFound:
        ShowWarning(QStringLiteral("单据不存在，原因：没保存或已被删除。"));
        return false;
    default:
        ShowWarning(m_kind.lockedEdit);
        return false;
    }
}

// Steps run in order: input check, save, then the kind's follow-up. An exception from either save
// path is shown with a new or edit prefix, and the dialog stays as it is. Opening kinds are final
// once saved: a new record resets for the next entry and an edit closes the dialog. Other kinds
// stay open as drafts: save is disabled, add follows the add right after a new record, and
// m_savedHere lets 审核 proceed.
void MoneyRecordDialog::saveRecord()
{
    if (!checkInput())
        return;
    const bool isNew = opt() == New;
    try {
        if (!(isNew ? saveNewRecord() : saveEditedRecord()))
            return;
    } catch (const std::exception& e) {
        ShowError((isNew ? QStringLiteral("保存失败，错误信息：") : QStringLiteral("修改失败，错误信息：")) +
                  errorText(e));
        return;
    }
    if (m_kind.isOpening()) {
        if (isNew) {
            ShowTip(QStringLiteral("保存成功，可继续录入下笔记录。"));
            resetForNew();
        } else {
            ShowTip(QStringLiteral("保存成功。"));
            accept();
        }
        return;
    }
    saveButton()->setEnabled(false);
    if (isNew)
        addButton()->setEnabled(allows("btnAdd"));
    m_savedHere = true;
    ShowTip(QStringLiteral("已成功保存为草稿单据，需【审核】后单据才能生效入账。"));
}

// Needs a save in this dialog. For a new record, it also confirms that the code exists in the
// database before auditing. Only DbError is caught, and it is shown as two messages. Done disables
// audit and save, AlreadyAudited disables audit, and any other outcome warns that the record is
// not saved.
void MoneyRecordDialog::auditRecord()
{
    if (!m_savedHere) {
        ShowWarning(QStringLiteral("单据未保存，不能执行审核过程。"));
        return;
    }
    const QString code = edit(QStringLiteral("edtCode"))->text().trimmed();
    core::MoneyOutcome outcome = core::MoneyOutcome::NotFound;
    try {
        if (opt() == New && !service().find(m_kind, code)) {
            ShowWarning(QStringLiteral("本单据尚未保存，不能执行审核操作。"));
            return;
        }
        outcome = service().audit(m_kind, code, Dm::current().userName);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        ShowError(QStringLiteral("单据（审核）失败！"));
        return;
    }
    switch (outcome) {
    case core::MoneyOutcome::Done:
        m_btnAudit->setEnabled(false);
        saveButton()->setEnabled(false);
        ShowTip(QStringLiteral("单据审核成功,本单已生效！"));
        break;
    case core::MoneyOutcome::AlreadyAudited:
        m_btnAudit->setEnabled(false);
        ShowWarning(QStringLiteral("此单据已经处于审核状态，不需执行此操作。"));
        break;
    default:
        ShowWarning(QStringLiteral("本单据尚未保存，不能执行审核操作。"));
        break;
    }
}

} // namespace hemu::ui
