/*
 * A dialog for entering, editing, viewing, auditing and printing one receipt or payment bill, with
 * its side-specific captions and messages taken from the settle side of the bill kind. prepareAdd
 * or load fills the header fields and a grid of kRows settled business bills. applyMode then
 * enables the widgets by mode, audit state and rights. User edits set m_dirty; document() turns
 * the widgets back into a BillDocument, which store hands to BillService once checkBill passes.
 * Partner and account texts are held as "code)name" and split with before and after. Closing with
 * unsaved changes offers a save through done.
 */
#include "ui/receipts/ReceiptBillForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/admin/RightsCheck.h"
#include "core/bills/BillService.h"
#include "ui/bills/BillHeaderTexts.h"
#include "core/bills/NumberFormats.h"
#include "core/money/MoneyService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/Transaction.h"
#include "ui/bills/BillStamp.h"
#include "ui/main/Rights.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/printing/ShowReport.h"

namespace hemu::ui {

namespace {

// The order matters: setCell right-aligns kBill through kPay, the blank-row loops run from kCode
// to kColumns, and checkBill checks kType through kPay.
enum Column
{
    kNo,
    kCode,
    kType,
    kBill,
    kYh,
    kYs,
    kGeted,
    kOpen,
    kPay,
    kNote,
    kColumns
};

/// Column 8 takes digits, '-' and '.' only.
class AmountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Adds a validator to the default line-edit editor. It accepts up to 20 characters taken from
    // digits, '.' and '-', in any order, so text like "1-2.3" gets through and is rejected later
    // by Decimal::parse in checkBill.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]{0,20}")), e));
        return w;
    }
};

/// The account drop-down: its items are read again every time it drops down.
class AccountCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called just before the list opens, so its items can be refreshed from the database each
    // time.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Number formats are read from the settings on each call rather than cached.
bills::NumberFormats formats()
{
    return bills::NumberFormats::fromSettings(Dm::current().settings());
}

// Returns the part before the first ')', trimmed, or the whole trimmed text when there is none;
// "001)Cash" gives "001".
QString before(const QString& text)
{
    const int at = text.indexOf(QLatin1Char(')'));
    return at < 0 ? text.trimmed() : text.left(at).trimmed();
}

// Returns the part after the first ')', trimmed; "001)Cash" gives "Cash", and a text without ')'
// gives an empty string.
QString after(const QString& text)
{
    const int at = text.indexOf(QLatin1Char(')'));
    return at < 0 ? QString() : text.mid(at + 1).trimmed();
}

} // namespace

// settleSide(kind) is dereferenced, so the form can only be built for a kind that has a settle
// side.
ReceiptBillForm::ReceiptBillForm(const bills::BillKind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_side(*bills::settleSide(kind))
{
    setObjectName(kind.billWindowName);
    setWindowTitle(kind.title);
    buildUi();
}

void ReceiptBillForm::buildUi()
{
    resize(1100, 640);
    auto* root = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    m_btnSave = button("btnSave", "保存");
    m_btnAudit = button("btnSH", "审核");
    m_btnPrint = button("btnPrint", "打印");
    m_btnSelect = button("btnSelectSP", "选择单据");
    m_btnDelRow = button("btnDelRow", "删除选中行");
    QPushButton* del = m_btnDelRow;
    bar->addStretch();
    QPushButton* close = button("btnClose", "关闭");
    root->addLayout(bar);

    m_title = new QLabel(m_kind.title, this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_title->setFont(big);
    // The seals of the other bill windows: 已审核 (imgYes) or 未审核 (imgNo).
    m_stamp = new QLabel(this);
    m_stamp->setObjectName(QStringLiteral("imgYes"));
    m_stamp->setPixmap(billStamp(true));
    m_stamp->setVisible(false);
    m_stampNo = new QLabel(this);
    m_stampNo->setObjectName(QStringLiteral("imgNo"));
    m_stampNo->setPixmap(billStamp(false));
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    titleRow->addWidget(m_stamp);
    titleRow->addWidget(m_stampNo);
    root->addLayout(titleRow);

    auto* head = new QGridLayout;
    auto edit = [&](const char* name, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    // Each caption and widget pair takes two grid columns, so logical column col uses grid columns
    // 2col and 2col+1.
    auto put = [&](int row, int col, const QString& caption, QWidget* w) {
        head->addWidget(new QLabel(caption, this), row, 2 * col);
        head->addWidget(w, row, 2 * col + 1);
    };
    m_edtCode = edit("edtCode", true);
    m_edtCode->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(235,235,235); }"));
    m_dDate = new QDateEdit(QDate::currentDate(), this);
    m_dDate->setObjectName(QStringLiteral("dDate"));
    m_dDate->setCalendarPopup(true);
    m_dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edtMyCode = edit("edtMyCode", false);
    m_edtEmp = edit("edtEmp", false);
    m_edtCus = edit("edtCus", true);
    auto* accounts = new AccountCombo(this);
    // The account list is reloaded on every drop-down through fillAccounts.
    accounts->beforePopup = [this] { fillAccounts(); };
    m_cbbBank = accounts;
    m_cbbBank->setObjectName(QStringLiteral("cbbBank"));
    m_edtBalance = edit("edtYsMoney", true);
    m_chkAdvance = new QCheckBox(m_side.advanceCheck, this);
    m_chkAdvance->setObjectName(QStringLiteral("chkYsYf"));
    m_edtTotal = edit("edtBillMoney", true);
    m_edtNote = edit("edtNote", false);
    // The length limits apply to the MYBILLCODE and BILLNOTE edits listed by headerTextFields.
    limitHeaderTexts(m_kind, headerTextFields());
    put(0, 0, QStringLiteral("单据编号"), m_edtCode);
    put(0, 1, QStringLiteral("业务日期"), m_dDate);
    put(0, 2, QStringLiteral("自定义单号"), m_edtMyCode);
    put(1, 0, m_side.partnerLabel, m_edtCus);
    put(1, 1, QStringLiteral("结算帐户 "), m_cbbBank);
    put(1, 2, QStringLiteral("经 手 人"), m_edtEmp);
    put(2, 0, m_side.balanceLabel, m_edtBalance);
    // The check box goes into grid column 3, the widget cell of logical column 1, so it sits
    // beside the balance in row 2.
    head->addWidget(m_chkAdvance, 2, 3);
    put(2, 2, QStringLiteral("合计金额"), m_edtTotal);
    put(3, 0, QStringLiteral("摘要说明"), m_edtNote);
    // The note edit is taken out and re-added across five columns, so it fills the rest of row 3.
    head->removeWidget(m_edtNote);
    head->addWidget(m_edtNote, 3, 1, 1, 5);
    root->addLayout(head);

    QAction* pickCus = m_edtCus->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                           QLineEdit::TrailingPosition);
    // The partner field is read-only, so this picker is the only way to set the partner; it does
    // nothing in view mode or on an audited bill.
    connect(pickCus, &QAction::triggered, this, [this] {
        if (m_opt == ViewMode || m_audited)
            return;
        if (const auto choice = PartnerPicker::pick(this))
            setPartner(choice->code, choice->name);
    });
    QAction* pickEmp = m_edtEmp->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                           QLineEdit::TrailingPosition);
    connect(pickEmp, &QAction::triggered, this, [this] {
        if (m_opt == ViewMode || m_audited)
            return;
        if (const auto choice = EmployeePicker::pick(this))
            m_edtEmp->setText(choice->name);
    });

    m_grid = new QTableWidget(kRows, kColumns, this);
    m_grid->setObjectName(QStringLiteral("strGrid"));
    m_grid->setHorizontalHeaderLabels(m_side.gridTitles);
    m_grid->verticalHeader()->setVisible(false);
    // Only the pay column gets the restricted editor.
    m_grid->setItemDelegateForColumn(kPay, new AmountDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->setColumnWidth(kNo, 50);
    m_grid->setColumnWidth(kCode, 150);
    m_grid->setColumnWidth(kNote, 200);
    root->addWidget(m_grid, 1);

    connect(m_btnSave, &QPushButton::clicked, this, &ReceiptBillForm::saveClicked);
    connect(m_btnAudit, &QPushButton::clicked, this, &ReceiptBillForm::auditClicked);
    connect(m_btnPrint, &QPushButton::clicked, this, &ReceiptBillForm::print);
    connect(m_btnSelect, &QPushButton::clicked, this, &ReceiptBillForm::selectBills);
    connect(del, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        // Only rows with a business bill code can be deleted, and only while the bill is editable.
        if (m_opt == ViewMode || m_audited || row < 0 || cell(row, kCode).isEmpty())
            return;
        if (AskYesNo(QStringLiteral("是否要删除选中的信息行？删除后不能恢复。")))
            deleteRow(row);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // What the user types or picks makes the bill unsaved (derived fields do not).
    for (QLineEdit* e : {m_edtMyCode, m_edtEmp, m_edtCus, m_edtNote})
        connect(e, &QLineEdit::textChanged, this, [this] { m_dirty = true; });
    connect(m_dDate, &QDateEdit::dateChanged, this, [this] { m_dirty = true; });
    connect(m_cbbBank, &QComboBox::currentTextChanged, this, [this] { m_dirty = true; });
    connect(m_chkAdvance, &QCheckBox::toggled, this, [this] { m_dirty = true; });
    // Programmatic fills block the grid's signals, so this handler runs for user edits only.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        m_dirty = true;
        if (item->column() != kPay)
            return;
        // A typed amount shows in the money format once left; text that is no number stays
        // as typed and the save check names the line.
        if (const auto amount = Decimal::parse(item->text()); amount && !item->text().trimmed().isEmpty()) {
            // The blocker stops the reformatting setText from re-entering this handler; "1234.5"
            // is shown in the money format of the settings.
            const QSignalBlocker block(m_grid);
            item->setText(formats().moneyText(*amount));
        }
        recalcTotal();
    });
}

QString ReceiptBillForm::code() const
{
    return m_edtCode->text().trimmed();
}

QString ReceiptBillForm::cell(int row, int column) const
{
    // A missing item reads as an empty string, so a row never filled counts as blank.
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void ReceiptBillForm::setCell(int row, int column, const QString& text, bool editable)
{
    // Every call creates a new item, which replaces whatever the cell held.
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // Amount columns kBill to kPay are right-aligned.
    if (column >= kBill && column <= kPay)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setItem(row, column, item);
}

void ReceiptBillForm::clearGrid()
{
    // Signals are blocked so that resetting the grid neither marks the bill dirty nor triggers a
    // recalculation.
    m_grid->blockSignals(true);
    for (int r = 0; r < kRows; ++r) {
        setCell(r, kNo, QString::number(r + 1));
        for (int c = kCode; c < kColumns; ++c)
            setCell(r, c, QString(), c == kPay || c == kNote);
    }
    m_grid->blockSignals(false);
}

void ReceiptBillForm::fillAccounts()
{
    // The current text is kept so that the choice survives the reload.
    const QString keep = m_cbbBank->currentText();
    m_cbbBank->clear();
    try {
        for (const auto& [code, name] : core::MoneyService(Dm::current().connection()).activeAccounts())
            m_cbbBank->addItem(code + QLatin1Char(')') + name);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    // An empty kept text leaves no account selected.
    m_cbbBank->setCurrentIndex(keep.isEmpty() ? -1 : m_cbbBank->findText(keep));
    if (!keep.isEmpty() && m_cbbBank->currentIndex() < 0) {
        m_cbbBank->addItem(keep); // an account no longer in use stays shown on its old bills
        m_cbbBank->setCurrentIndex(m_cbbBank->count() - 1);
    }
}

void ReceiptBillForm::setPartner(const QString& code, const QString& name)
{
    // The partner is shown as "code)name", which before and after split again when the document is
    // built.
    m_edtCus->setText(code.trimmed() + QLatin1Char(')') + name.trimmed());
    Decimal balance;
    try {
        // On a database error the message is shown and the balance stays a default-constructed
        // Decimal.
        balance = bills::advanceBalance(Dm::current().connection(), m_side, code);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    m_edtBalance->setText(formats().moneyText(balance));
}

void ReceiptBillForm::recalcTotal()
{
    Decimal total;
    for (int r = 0; r < kRows; ++r) {
        // A row counts only when its code, type, receivable, received, open and pay cells are all
        // filled; bill and discount amounts are not checked here.
        if (cell(r, kCode).isEmpty() || cell(r, kType).isEmpty() || cell(r, kYs).isEmpty() ||
            cell(r, kGeted).isEmpty() || cell(r, kOpen).isEmpty() || cell(r, kPay).isEmpty())
            continue;
        total += Decimal::fromString(cell(r, kPay));
    }
    m_edtTotal->setText(formats().moneyText(total));
}

// Resets the form for a new bill. The code is generated inside a read-only transaction, and a
// failure there aborts before any field is touched.
bool ReceiptBillForm::prepareAdd()
{
    m_opt = NewMode;
    m_audited = false;
    m_lastDate.clear();
    setWindowTitle(m_side.newTitle);
    try {
        fb::Transaction tx(Dm::current().connection(), fb::Transaction::Mode::ReadOnly);
        m_edtCode->setText(Dm::billCodeIn(tx, m_kind.headerTable, QStringLiteral("BillCode"), m_kind.prefix,
                                          QDate::currentDate()));
        tx.commit();
    } catch (const fb::DbError&) {
        ShowError(QStringLiteral("新建单据失败。原因：生成单据出错。"));
        return false;
    }
    m_dDate->setDate(QDate::currentDate());
    m_edtMyCode->clear();
    m_edtCus->clear();
    m_edtTotal->setText(QStringLiteral("0"));
    m_edtNote->clear();
    m_edtBalance->setText(QStringLiteral("0"));
    m_chkAdvance->setChecked(false);
    m_edtEmp->setText(Dm::current().getDefaultEmp());
    // Accounts are loaded first and the selection is then cleared, so a new bill starts with no
    // account chosen.
    fillAccounts();
    m_cbbBank->setCurrentIndex(-1);
    clearGrid();
    applyMode();
    // Cleared last because the setters above fire the textChanged and toggled handlers that set
    // m_dirty.
    m_dirty = false;
    return true;
}

bool ReceiptBillForm::load(const QString& code)
{
    std::optional<bills::BillDocument> doc;
    fb::ResultSet lines;
    try {
        doc = bills::BillService(Dm::current()).load(m_kind, code);
        // The lines are read only when the header exists, and both reads share one error handler.
        if (doc)
            lines = bills::receiptLines(Dm::current().connection(), m_side, code);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return false;
    }
    if (!doc) {
        ShowError(QStringLiteral("获取该收款单据失败。"));
        return false;
    }
    const bills::BillHeader& h = doc->header;
    m_audited = h.isSh;
    m_lastDate = h.lastDate;
    m_edtCode->setText(h.code);
    m_dDate->setDate(h.date);
    m_edtMyCode->setText(h.myCode);
    m_edtEmp->setText(h.billMan);
    m_cbbBank->clear();
    // The stored account is put in first, so fillAccounts keeps it selected and re-adds it even
    // when it is no longer active.
    m_cbbBank->addItem(h.bankCode + QLatin1Char(')') + h.bankName);
    m_cbbBank->setCurrentIndex(0);
    fillAccounts();
    // Also re-reads the partner's advance balance from the database.
    setPartner(h.cusCode, h.cusName);
    m_chkAdvance->setChecked(h.drawsAdvance);
    m_edtNote->setText(h.billNote);
    m_edtTotal->setText(formats().moneyText(h.billMoney));
    clearGrid();
    const bills::NumberFormats f = formats();
    m_grid->blockSignals(true);
    int last = 0;
    // At most kRows stored lines are shown.
    for (int r = 0; r < lines.size() && r < kRows; ++r) {
        auto money = [&](const char* c) {
            const QVariant v = lines.value(r, QString::fromLatin1(c));
            // A null or missing amount leaves the cell empty rather than showing zero.
            return v.isValid() && !v.isNull() ? f.moneyText(fb::toDecimal(v)) : QString();
        };
        last = lines.value(r, QStringLiteral("SH")).toInt();
        setCell(r, kNo, QString::number(last));
        setCell(r, kCode, lines.value(r, QStringLiteral("BUSBILLCODE")).toString());
        setCell(r, kType, lines.value(r, QStringLiteral("BILLTYPE")).toString());
        setCell(r, kBill, money("BILLMONEY"));
        setCell(r, kYh, money("YHMONEY"));
        setCell(r, kYs, money("YSMONEY"));
        setCell(r, kGeted, money("GETED"));
        setCell(r, kOpen, money("NOMONEY"));
        setCell(r, kPay, money("GETEDMONEY"), true);
        setCell(r, kNote, lines.value(r, QStringLiteral("GETNOTE")).toString(), true);
    }
    // Blank rows are numbered on from the last stored SH; lines with SH 1, 2 and 5 leave blank
    // rows numbered 6, 7 and so on.
    for (int r = lines.size(); r < kRows; ++r)
        setCell(r, kNo, QString::number(++last));
    m_grid->blockSignals(false);
    // Cleared after every fill, because the header setters above fire the dirty handlers.
    m_dirty = false;
    return true;
}

bool ReceiptBillForm::prepareEdit(const QString& code)
{
    // The mode is set before load and applyMode runs after it, because applyMode depends on the
    // audit state that load reads.
    m_opt = EditMode;
    setWindowTitle(m_side.editTitle);
    if (!load(code))
        return false;
    applyMode();
    return true;
}

bool ReceiptBillForm::prepareView(const QString& code)
{
    m_opt = ViewMode;
    setWindowTitle(m_side.viewTitle);
    if (!load(code))
        return false;
    applyMode();
    return true;
}

void ReceiptBillForm::addRecord()
{
    // The dialog runs modally only when the preparation succeeded.
    if (prepareAdd())
        exec();
}

void ReceiptBillForm::editRecord(const QString& code)
{
    if (prepareEdit(code))
        exec();
}

void ReceiptBillForm::viewRecord(const QString& code)
{
    if (prepareView(code))
        exec();
}

void ReceiptBillForm::applyMode()
{
    // Widgets are editable only outside view mode and before audit.
    const bool editable = m_opt != ViewMode && !m_audited;
    m_stamp->setVisible(m_audited);
    m_stampNo->setVisible(!m_audited);
    // A withheld right keeps its button off whatever the state (the service refuses too).
    const QString control = m_opt == NewMode ? QStringLiteral("btnAdd") : QStringLiteral("btnMod");
    m_btnSave->setEnabled(editable && core::rightAllows(m_kind.menuName, control));
    // Audit stays available in view mode as long as the bill is not audited.
    m_btnAudit->setEnabled(!m_audited && core::rightAllows(m_kind.menuName, QStringLiteral("btnSh")));
    m_btnPrint->setEnabled(core::rightAllows(m_kind.menuName, QStringLiteral("btnPrint")));
    m_btnSelect->setEnabled(editable);
    m_btnDelRow->setEnabled(editable);
    m_dDate->setEnabled(editable);
    m_cbbBank->setEnabled(editable);
    m_chkAdvance->setEnabled(editable);
    // The partner edit is not in this list because it is always read-only.
    for (QLineEdit* e : {m_edtMyCode, m_edtEmp, m_edtNote})
        e->setReadOnly(!editable);
    m_grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                     : QAbstractItemView::NoEditTriggers);
}

void ReceiptBillForm::selectBills()
{
    // The partner code is the part of the partner text before ')'.
    const QString cus = before(m_edtCus->text());
    if (cus.isEmpty()) {
        ShowWarning(m_side.pickNoPartner);
        return;
    }
    SelectBillDialog picker(m_side, cus, this);
    // The ternary binds looser than ==, so with dialogHook set its return value alone decides, and
    // otherwise the result of exec() is compared with Accepted.
    if (dialogHook ? dialogHook(picker) : picker.exec() == QDialog::Accepted) {
        if (picker.isSelect())
            fillBills(picker.picked());
    }
}

// Places picked business bills in the grid. A code already present in any row other than the
// cursor row rejects the whole pick before anything is written.
void ReceiptBillForm::fillBills(const std::vector<SelectBillDialog::Picked>& picked)
{
    if (picked.empty())
        return;
    // With no current row the cursor is taken as row 0.
    const int cursor = std::max(0, m_grid->currentRow());
    for (const SelectBillDialog::Picked& p : picked) {
        for (int r = 0; r < kRows; ++r) {
            if (r != cursor && cell(r, kCode).compare(p.code, Qt::CaseInsensitive) == 0) {
                ShowWarning(QStringLiteral("表格中已存在相同业务单据信息，请重新选择。单号：") + p.code);
                return;
            }
        }
    }
    const bills::NumberFormats f = formats();
    m_grid->blockSignals(true);
    auto put = [&](int row, const SelectBillDialog::Picked& p) {
        const bills::SettledSource* src = bills::sourceOf(m_side, {}, p.code);
        // Amounts are multiplied by the sign of the bill's source; a code with no known source
        // keeps sign 1 and gets an empty type, so an open amount of 100 with sign −1 shows as
        // −100.
        const Decimal k = Decimal::fromInt(src ? src->sign : 1);
        setCell(row, kCode, p.code);
        setCell(row, kType, src ? src->typeText : QString());
        setCell(row, kBill, f.moneyText(p.billMoney * k));
        setCell(row, kYh, f.moneyText(p.yhMoney * k));
        setCell(row, kYs, f.moneyText(p.ysMoney * k));
        setCell(row, kGeted, f.moneyText(p.getedMoney * k));
        setCell(row, kOpen, f.moneyText(p.noMoney * k));
        // The pay amount defaults to the full open amount.
        setCell(row, kPay, f.moneyText(p.noMoney * k), true);
        m_grid->setCurrentCell(row, kPay);
    };
    // A single pick overwrites the cursor row even when it is filled; several picks fill blank
    // rows from the top in order.
    if (picked.size() == 1) {
        put(cursor, picked.front());
    } else {
        std::size_t next = 0;
        for (int r = 0; r < kRows && next < picked.size(); ++r) {
            if (cell(r, kCode).isEmpty())
                put(r, picked[next++]);
        }
        // Picks beyond the last blank row are dropped with a warning.
        if (next < picked.size())
            ShowWarning(QStringLiteral(
                "您批量选择的信息条数已超出表格现有的空行数，部份被截断，请在下一张单中录入。"));
    }
    m_grid->blockSignals(false);
    m_dirty = true;
    recalcTotal();
}

void ReceiptBillForm::deleteRow(int row)
{
    // Removing the row and appending a new one keeps the grid at kRows rows.
    m_grid->removeRow(row);
    m_grid->insertRow(kRows - 1);
    m_grid->blockSignals(true);
    int last = 0;
    // Filled rows keep their numbers; blank rows are renumbered after the highest filled number,
    // so with rows 1 and 3 left filled the blanks become 4, 5 and so on.
    for (int r = 0; r < kRows; ++r) {
        if (!cell(r, kCode).isEmpty())
            last = std::max(last, cell(r, kNo).toInt());
    }
    for (int r = 0; r < kRows; ++r) {
        if (cell(r, kCode).isEmpty()) {
            setCell(r, kNo, QString::number(++last));
            for (int c = kCode; c < kColumns; ++c)
                setCell(r, c, QString(), c == kPay || c == kNote);
        }
    }
    m_grid->blockSignals(false);
    m_dirty = true;
    recalcTotal();
}

bool ReceiptBillForm::checkBill()
{
    // Recalculated first so the advance check below compares the grid's current total.
    recalcTotal();
    if (code().isEmpty()) {
        ShowWarning(QStringLiteral("单据编号不能为空。"));
        m_edtCode->setFocus();
        return false;
    }
    if (m_edtEmp->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择经手人。"));
        return false;
    }
    if (m_cbbBank->currentText().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择结算帐户。"));
        m_cbbBank->setFocus();
        return false;
    }
    if (before(m_edtCus->text()).isEmpty()) {
        ShowWarning(m_side.noPartner);
        return false;
    }
    // When the bill draws on the advance, a total above the shown balance is refused.
    if (m_chkAdvance->isChecked() &&
        Decimal::fromString(m_edtTotal->text()) > Decimal::fromString(m_edtBalance->text())) {
        ShowWarning(m_side.advanceShort);
        return false;
    }
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
        if (cell(r, kCode).isEmpty())
            continue;
        // Every filled row needs all cells from type to pay, and the pay text must parse as a
        // number.
        for (int c = kType; c <= kPay; ++c) {
            if (cell(r, c).isEmpty() || (c == kPay && !Decimal::parse(cell(r, c)))) {
                ShowWarning(QStringLiteral("表格中的业务单据信息填写不完整。"));
                return false;
            }
        }
        any = true;
    }
    // A bill with no filled row is refused with the same message.
    if (!any) {
        ShowWarning(QStringLiteral("表格中的业务单据信息填写不完整。"));
        return false;
    }
    // The header text limits are checked last, against the document as it would be saved.
    return checkHeaderTexts(m_kind, document().header, headerTextFields());
}

HeaderTextFields ReceiptBillForm::headerTextFields() const
{
    return {{QStringLiteral("MYBILLCODE"), m_edtMyCode}, {QStringLiteral("BILLNOTE"), m_edtNote}};
}

bills::BillDocument ReceiptBillForm::document() const
{
    bills::BillDocument doc;
    bills::BillHeader& h = doc.header;
    h.code = code();
    h.date = m_dDate->date();
    h.myCode = m_edtMyCode->text().trimmed();
    h.billMan = m_edtEmp->text().trimmed();
    h.cusCode = before(m_edtCus->text());
    h.cusName = after(m_edtCus->text());
    h.bankCode = before(m_cbbBank->currentText());
    h.bankName = after(m_cbbBank->currentText());
    h.drawsAdvance = m_chkAdvance->isChecked();
    h.billNote = m_edtNote->text();
    h.lastDate = m_lastDate;
    for (int r = 0; r < kRows; ++r) {
        // Rows without a code or a pay amount are left out of the saved document.
        if (cell(r, kCode).isEmpty() || cell(r, kPay).isEmpty())
            continue;
        bills::BillLine l;
        l.sh = cell(r, kNo).toInt();
        l.refCode = cell(r, kCode);
        l.refType = cell(r, kType);
        l.money = Decimal::fromString(cell(r, kPay));
        // The note is taken untrimmed, unlike what cell() returns.
        l.note = m_grid->item(r, kNote) ? m_grid->item(r, kNote)->text() : QString();
        // The bill total is summed from the lines, not read from the total field.
        h.billMoney += l.money;
        doc.lines.push_back(l);
    }
    return doc;
}

bool ReceiptBillForm::save()
{
    // View mode and audited bills refuse before checkBill runs, so no warnings are shown for them.
    if (m_opt == ViewMode || m_audited || !checkBill())
        return false;
    return store();
}

bool ReceiptBillForm::store()
{
    bills::BillDocument doc = document();
    try {
        bills::BillService svc(Dm::current());
        if (m_opt == NewMode) {
            // saveNew returns the stored code, and the mode switches to edit so the next save
            // updates this bill.
            m_edtCode->setText(svc.saveNew(m_kind, doc));
            m_opt = EditMode;
        } else if (svc.saveEdited(m_kind, doc) != bills::BillOutcome::Done) {
            ShowWarning(QStringLiteral("已审核的单据不能修改，请点击去审后再修改。"));
            return false;
        }
        // m_lastDate is refreshed from the stored header, so the next document() carries the
        // stored value.
        if (const auto stored = svc.load(m_kind, code()))
            m_lastDate = stored->header.lastDate;
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    setWindowTitle(m_side.editTitle);
    m_dirty = false;
    return true;
}

void ReceiptBillForm::saveClicked()
{
    // checkBill is called here and store directly, so save() is not used on this path.
    if (!m_btnSave->isEnabled() || m_opt == ViewMode || m_audited || !checkBill())
        return;
    bool ok = false;
    {
        // The progress scope ends before any message box below opens.
        ProgressScope progress(QStringLiteral("正在存入数据，请稍后..."));
        ok = store();
    }
    if (!ok) {
        ShowError(QStringLiteral("保存失败"));
        return;
    }
    // Without the audit right the bill stays a draft.
    if (!m_btnAudit->isEnabled()) {
        ShowTip(QStringLiteral("单据已成功存入草稿。"));
        return;
    }
    // With SaveAndSh set, the bill is audited without asking.
    if (Dm::current().settings().SaveAndSh) {
        if (auditStored())
            ShowTip(QStringLiteral("单据信息已保存并审核入账成功。"));
        else
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
        return;
    }
    if (!AskYesNo(QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？")))
        return;
    if (auditStored())
        ShowTip(QStringLiteral("单据信息已审核入账成功。"));
    else
        ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
}

void ReceiptBillForm::auditClicked()
{
    if (!m_btnAudit->isEnabled())
        return;
    if (auditBill())
        ShowTip(QStringLiteral("审核成功，本单据已生效！"));
}

void ReceiptBillForm::done(int result)
{
    // m_closing stops the prompt from being raised again while it is already being handled.
    if (!m_closing && m_dirty && m_opt != ViewMode && !m_audited && m_btnSave->isEnabled()) {
        m_closing = true;
        const bool saveNow = AskYesNo(
            QStringLiteral("修改状态如更改了单据信息请点【保存】按钮保存信息，点【是】按钮执行保存。"));
        if (saveNow)
            saveClicked();
        m_closing = false;
        // A refused or failed save keeps the window open with what the user entered; asked
        // again on the next close, 否 leaves.
        if (saveNow && m_dirty)
            return;
    }
    QDialog::done(result);
}

void ReceiptBillForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Rights are applied each time the dialog is shown.
    applyRights(this, m_kind.menuName);
}

bool ReceiptBillForm::auditBill()
{
    bills::BillService svc(Dm::current());
    bool stored = false;
    try {
        stored = svc.exists(m_kind, code());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return false;
    }
    // A new bill that has not been stored cannot be audited.
    if (!stored && m_opt == NewMode) {
        ShowWarning(QStringLiteral("本单据尚未保存，不能执行审核操作。"));
        return false;
    }
    // What the window shows is what gets audited: unsaved changes are saved first.
    if (m_opt != ViewMode && !m_audited && !save())
        return false;
    return auditStored();
}

bool ReceiptBillForm::auditStored()
{
    bills::BillService svc(Dm::current());
    try {
        const bills::BillOutcome r = svc.audit(m_kind, code(), false);
        // An already audited bill gets its own warning, while other refusals return false silently
        // for the caller to report.
        if (r == bills::BillOutcome::AlreadyAudited) {
            ShowWarning(QStringLiteral("单据已经处于审核状态，不需执行此操作。"));
            return false;
        }
        if (r != bills::BillOutcome::Done)
            return false;
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return false;
    }
    m_audited = true;
    // After the audit the partner's advance balance is read again, since the audit can change it.
    if (!m_edtCus->text().isEmpty())
        setPartner(before(m_edtCus->text()), after(m_edtCus->text()));
    // applyMode locks the form now that m_audited is set.
    applyMode();
    m_dirty = false; // the balance shown afresh is no change of the user's
    return true;
}

void ReceiptBillForm::print()
{
    // An empty code does nothing, without a message.
    if (code().isEmpty())
        return;
    bool stored = false;
    try {
        stored = bills::BillService(Dm::current()).exists(m_kind, code());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    if (!stored) {
        ShowError(QStringLiteral("单据不存在，原因：没保存或已被删除。"));
        return;
    }
    // Prints by code, so what goes out is the stored bill and not unsaved edits; the returned
    // printed flag is not used.
    ShowReport(m_kind.printKind, code(), this);
}

} // namespace hemu::ui
