/*
 * Serves as the base dialog for a bill window of a given kind: it builds the tool bar, header,
 * party panel, barcode bar, line grid, pop-up menu and totals bar, and runs the shared flows of
 * new, save, audit, print and close. The flows call virtual steps whose base versions only set
 * stamps and modes, and a kind overrides them. prepareAdd, prepareEdit or prepareView sets
 * NewMode, EditMode or ViewMode, after which applyModeRules locks or enables the controls.
 * addRecord, editRecord and viewRecord do this and then run the dialog modally. The window size
 * and column widths are kept in a per-window ini file, read when the window is shown and written
 * when it is done.
 */
#include "ui/bills/BaseBillForm.h"

#include <iterator>
#include <optional>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/Decimal.h"
#include "common/IniFile.h"
#include "common/Messenger.h"
#include "core/admin/RightsCheck.h"
#include "core/bills/GoodsFilling.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/framework/BaseDataManager.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillListCaptions.h"
#include "ui/bills/BillStamp.h"
#include "ui/bills/PickEdit.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/StrGridColSetDialog.h"
#include "ui/main/Rights.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/framework/ScreenFit.h"

namespace hemu::ui {

namespace {

// Default window size, also the fallback when the remembered size has no entry.
constexpr int kDefaultWidth = 916;
constexpr int kDefaultHeight = 599;

// The object name is how button() finds the button later; every flow looks the tool buttons up by
// these names.
QPushButton* toolButton(QWidget* parent, QHBoxLayout* bar, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumWidth(72);
    bar->addWidget(b);
    return b;
}

// The object name lets menuAction() find the item again.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

BaseBillForm::BaseBillForm(const bills::BillKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.billWindowName);
    buildUi();
    // Called from the constructor, so this class's version runs here even for a subclass.
    initGridTitles();
    m_dDate->setDate(QDate::currentDate());
    // 新建 stays disabled until a save or audit in NewMode enables it, as the user's rights allow.
    button(QStringLiteral("btnAdd"))->setEnabled(false);
}

BaseBillForm::~BaseBillForm() = default;

void BaseBillForm::buildUi()
{
    resize(kDefaultWidth, kDefaultHeight);
    setSizeGripEnabled(true);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    // Tool bar.
    auto* bar = new QHBoxLayout;
    toolButton(this, bar, QStringLiteral("btnAdd"), QStringLiteral("新建"));
    toolButton(this, bar, QStringLiteral("btnSave"), QStringLiteral("保存"));
    toolButton(this, bar, QStringLiteral("btnSH"), QStringLiteral("审核"));
    toolButton(this, bar, QStringLiteral("btnPrint"), QStringLiteral("打印"));
    QPushButton* more = toolButton(this, bar, QStringLiteral("btnMore"), QStringLiteral("更多"));
    m_mMenu = new QMenu(this);
    m_mMenu->setObjectName(QStringLiteral("mMenu"));
    connect(menuItem(m_mMenu, QStringLiteral("N3"), QStringLiteral("表格列设置")), &QAction::triggered, this,
            &BaseBillForm::gridColumnSettings);
    // 选择单据 exists in the 更多 menu but starts hidden.
    menuItem(m_mMenu, QStringLiteral("N4"), QStringLiteral("选择单据"))->setVisible(false);
    more->setMenu(m_mMenu);
    toolButton(this, bar, QStringLiteral("btnClose"), QStringLiteral("关闭"));
    bar->addStretch();
    root->addLayout(bar);

    // Header: title, stamps, code, date, custom number.
    auto* head = new QGridLayout;
    m_lbTitle = new QLabel(m_kind.title, this);
    m_lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont tf = m_lbTitle->font();
    // The title is 8 points larger than the window font and bold; for example, a 9-point font
    // becomes 17.
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    m_lbTitle->setFont(tf);
    m_lbTitle->setAlignment(Qt::AlignCenter);
    m_imgYes = new QLabel(this);
    m_imgYes->setObjectName(QStringLiteral("imgYes"));
    m_imgYes->setPixmap(billStamp(true));
    m_imgNo = new QLabel(this);
    m_imgNo->setObjectName(QStringLiteral("imgNo"));
    m_imgNo->setPixmap(billStamp(false));
    auto* stamps = new QHBoxLayout;
    stamps->addWidget(m_imgYes);
    stamps->addWidget(m_imgNo);
    head->addWidget(m_lbTitle, 0, 0, 1, 6);
    // The title spans all six columns of row 0, and the stamps sit at the right of its last column
    // over it.
    head->addLayout(stamps, 0, 5, Qt::AlignRight);
    m_edtCode = new QLineEdit(this);
    m_edtCode->setObjectName(QStringLiteral("edtCode"));
    // The bill code is shown but never typed.
    m_edtCode->setReadOnly(true);
    m_edtCode->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(235,235,235); }"));
    m_dDate = new QDateEdit(this);
    m_dDate->setObjectName(QStringLiteral("dDate"));
    m_dDate->setCalendarPopup(true);
    m_dDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edtMyCode = new QLineEdit(this);
    m_edtMyCode->setObjectName(QStringLiteral("edtMyCode"));
    const struct
    {
        const char* caption;
        QWidget* field;
    } headFields[] = {{"单据编号", m_edtCode}, {"业务日期", m_dDate}, {"自定义单号", m_edtMyCode}};
    // Each header field takes two grid columns, with the label at 2i and the field at 2i+1: 单据编号
    // in 0–1, 业务日期 in 2–3 and 自定义单号 in 4–5. The field columns 1, 3 and 5 take the stretch.
    for (int i = 0; i < int(std::size(headFields)); ++i) {
        auto* label = new QLabel(QString::fromUtf8(headFields[i].caption), this);
        // The label is named "lb" plus the field's name (for example lbedtCode), so captions can
        // be found by object name.
        label->setObjectName(QStringLiteral("lb") + headFields[i].field->objectName());
        head->addWidget(label, 1, i * 2);
        head->addWidget(headFields[i].field, 1, i * 2 + 1);
    }
    for (int c : {1, 3, 5})
        head->setColumnStretch(c, 1);
    root->addLayout(head);

    // Party panel: the kinds add their fields; 经手人 and 摘要说明 are everyone's.
    m_party = new QGridLayout;
    m_party->setHorizontalSpacing(6);
    m_party->setVerticalSpacing(4);
    for (int c : {1, 3, 5})
        m_party->setColumnStretch(c, 1);
    // Created here but not placed in the panel; they appear only where addPartyField puts them.
    m_edtEmp = new PickEdit(QStringLiteral("edtEmp"), false, this);
    m_edtNote = new QLineEdit(this);
    m_edtNote->setObjectName(QStringLiteral("edtNote"));
    root->addLayout(m_party);
    connect(m_edtEmp, &PickEdit::pickRequested, this, [this] {
        // A picked name is trimmed; when the picker returns nothing, the field keeps its text.
        if (const auto emp = EmployeePicker::pick(this))
            m_edtEmp->setText(emp->name.trimmed());
    });

    // Barcode bar.
    auto* sn = new QHBoxLayout;
    sn->addWidget(new QLabel(QStringLiteral("扫描条码"), this));
    m_edtSN = new QLineEdit(this);
    m_edtSN->setObjectName(QStringLiteral("edtSN"));
    m_edtSN->setMaximumWidth(260);
    m_edtSN->setPlaceholderText(QStringLiteral("扫描或输入条码后按回车"));
    sn->addWidget(m_edtSN);
    sn->addStretch();
    root->addLayout(sn);
    connect(m_edtSN, &QLineEdit::returnPressed, this, &BaseBillForm::scanBarcode);

    // Line grid.
    m_grid = new BillGridWidget(m_kind.layout, this);
    root->addWidget(m_grid, 1);
    connect(m_grid, &BillGridWidget::enterPressed, this, &BaseBillForm::gridEnter);
    // Typing, leaving a cell and clicking a cell all recalculate, so the totals follow every
    // change.
    connect(m_grid, &BillGridWidget::typed, this, [this](int, int) { recalc(); });
    // A left cell shows its number as the rest of the grid does (the formats may change while
    // the window is open, so they are read each time).
    m_grid->setCellFormatter([this](int column, const QString& text) {
        return bills::NumberFormats::fromSettings(Dm::current().settings())
            .cellText(bills::layoutColumns(m_kind.layout), column, text);
    });
    connect(m_grid, &BillGridWidget::cellLeft, this, [this](int, int) { recalc(); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int, int) { recalc(); });
    connect(m_grid, &BillGridWidget::goodsButtonClicked, this, &BaseBillForm::pickGoods);
    connect(m_grid, &BillGridWidget::priceButtonClicked, this, [this] { queryPrice(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        // A double-click on goods columns 1 or 2 opens the goods picker, except in ViewMode or
        // while the grid is locked.
        if ((column == 1 || column == 2) && m_opt != ViewMode && !m_grid->isLocked())
            pickGoods();
    });

    // Pop-up menu of the grid.
    m_pMenu = new QMenu(this);
    m_pMenu->setObjectName(QStringLiteral("pMenu"));
    connect(menuItem(m_pMenu, QStringLiteral("mmPrint"), QStringLiteral("打印单据")), &QAction::triggered,
            this, &BaseBillForm::print);
    connect(menuItem(m_pMenu, QStringLiteral("mmDel"), QStringLiteral("删除选中行")), &QAction::triggered,
            this, &BaseBillForm::deleteSelectedRow);
    connect(menuItem(m_pMenu, QStringLiteral("N2"), QStringLiteral("复制表格信息")), &QAction::triggered,
            this, &BaseBillForm::copyGrid);
    m_pMenu->addSeparator();
    QAction* addRow = menuItem(m_pMenu, QStringLiteral("mmAddRow"), QStringLiteral("增加表格行"));
    addRow->setVisible(false);
    connect(addRow, &QAction::triggered, this, &BaseBillForm::addGridRow);
    connect(menuItem(m_pMenu, QStringLiteral("mmClean"), QStringLiteral("清除表格数据")), &QAction::triggered,
            this, &BaseBillForm::cleanGrid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the click point, mapped from viewport to screen coordinates.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_pMenu->popup(m_grid->viewport()->mapToGlobal(at)); });

    // Totals bar.
    m_totals = new QHBoxLayout;
    m_totals->setSpacing(6);
    root->addLayout(m_totals);

    connect(button(QStringLiteral("btnAdd")), &QPushButton::clicked, this, &BaseBillForm::newBill);
    connect(button(QStringLiteral("btnSave")), &QPushButton::clicked, this, &BaseBillForm::save);
    connect(button(QStringLiteral("btnSH")), &QPushButton::clicked, this, &BaseBillForm::audit);
    connect(button(QStringLiteral("btnPrint")), &QPushButton::clicked, this, &BaseBillForm::print);
    connect(button(QStringLiteral("btnClose")), &QPushButton::clicked, this, &QDialog::close);
}

// Logical column n uses grid column 2n for the right-aligned label and 2n+1 onward for the field.
// A span of s covers 2s−1 grid columns, so span 2 at column 0 covers grid columns 1–3, over the
// label slot of column 1.
void BaseBillForm::addPartyField(int row, int column, const QString& caption, QWidget* field, int span)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lb") + field->objectName());
    m_party->addWidget(label, row, column * 2, Qt::AlignRight);
    m_party->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
}

QPushButton* BaseBillForm::button(const QString& objectName) const
{
    // Gives null when no child has that name; the flows use the names made in buildUi.
    return findChild<QPushButton*>(objectName);
}

QAction* BaseBillForm::menuAction(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

QString BaseBillForm::formInfoPath() const
{
    // The object name is the kind's billWindowName, so each kind keeps its own ini file.
    return AppPaths::gridDbDir() + objectName() + QStringLiteral(".ini");
}

void BaseBillForm::showStamp(bool audited)
{
    m_imgYes->setVisible(audited);
    m_imgNo->setVisible(!audited);
}

// --- virtual operations: the base versions -------------------------------------------------

void BaseBillForm::initGridTitles() {}

// The base audit only shows the audited stamp and reports success.
bool BaseBillForm::auditBill()
{
    showStamp(true);
    return true;
}

bool BaseBillForm::saveNewBill()
{
    return true;
}

bool BaseBillForm::saveEditedBill()
{
    return true;
}

void BaseBillForm::printBill() {}

bool BaseBillForm::checkBill()
{
    return true;
}

bool BaseBillForm::newBillCode()
{
    // The base version shows the not-audited stamp and enters NewMode.
    showStamp(false);
    m_opt = NewMode;
    return true;
}

void BaseBillForm::addRecord()
{
    if (prepareAdd())
        exec();
}

void BaseBillForm::editRecord(const QString& billCode)
{
    if (prepareEdit(billCode))
        exec();
}

void BaseBillForm::viewRecord(const QString& billCode)
{
    if (prepareView(billCode))
        exec();
}

bool BaseBillForm::prepareAdd()
{
    m_opt = NewMode;
    // applyModeRules runs whether or not newBillCode succeeded; the result only decides whether
    // addRecord opens the window.
    const bool ready = newBillCode();
    applyModeRules();
    return ready;
}

bool BaseBillForm::prepareEdit(const QString&)
{
    // The bill code argument is not used here; this only sets EditMode and enables 保存.
    showStamp(false);
    m_opt = EditMode;
    button(QStringLiteral("btnSave"))->setEnabled(true);
    applyModeRules();
    return true;
}

bool BaseBillForm::prepareView(const QString&)
{
    m_opt = ViewMode;
    applyModeRules();
    return true;
}

void BaseBillForm::applyModeRules()
{
    const bool view = m_opt == ViewMode;
    // In ViewMode the goods button is hidden, the grid is locked, the write commands are disabled
    // and the inputs are made read-only. The other modes only unhide the goods button and unlock
    // the grid, and re-enable no buttons.
    m_grid->setGoodsButtonHidden(view);
    m_grid->setLocked(view);
    if (view) {
        button(QStringLiteral("btnSave"))->setEnabled(false);
        button(QStringLiteral("btnSH"))->setEnabled(false);
        button(QStringLiteral("btnAdd"))->setEnabled(false);
        menuAction(QStringLiteral("mmDel"))->setEnabled(false);
        menuAction(QStringLiteral("mmAddRow"))->setEnabled(false);
        setInputsReadOnly();
    }
    // 清除表格数据 is offered only for a new bill.
    menuAction(QStringLiteral("mmClean"))->setEnabled(m_opt == NewMode);
}

void BaseBillForm::setInputsReadOnly()
{
    // A viewed bill cannot be saved, so nothing in it may look as if it could be changed:
    // edits and date fields stay readable (and copyable) but take no typing, pickers and
    // drop-downs do not open.
    const auto outsideGrid = [this](const QWidget* w) { return !m_grid->isAncestorOf(w); };
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (outsideGrid(e))
            e->setReadOnly(true);
    for (QAbstractSpinBox* e : findChildren<QAbstractSpinBox*>()) {
        if (!outsideGrid(e))
            continue;
        e->setReadOnly(true);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        if (auto* date = qobject_cast<QDateTimeEdit*>(e))
            date->setCalendarPopup(false);
    }
    for (QComboBox* c : findChildren<QComboBox*>())
        if (outsideGrid(c))
            c->setEnabled(false);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        if (outsideGrid(c))
            c->setEnabled(false);
    // Pick buttons are disabled everywhere, including inside the grid, which the filter above does
    // not apply to.
    for (PickEdit* p : findChildren<PickEdit*>())
        p->button()->setEnabled(false);
}

// --- flows ------------------------------------------------------------------------------

void BaseBillForm::printIfWanted()
{
    // Printing after a save or audit happens only when the SavedPopPrint setting is on.
    if (Dm::current().settings().SavedPopPrint)
        print();
}

void BaseBillForm::save()
{
    QPushButton* btnSave = button(QStringLiteral("btnSave"));
    QPushButton* btnSH = button(QStringLiteral("btnSH"));
    // A disabled 保存 means there is nothing to save; done() reads the same state to tell whether a
    // save went through.
    if (!btnSave->isEnabled())
        return;
    try {
        // A refused check or a number overflow stops the save with 保存 still enabled.
        if (!checkBill())
            return;
    } catch (const DecimalOverflow& e) {
        ShowWarning(QString::fromUtf8(e.what()));
        return;
    }
    // A number typed into a cell the caret never left still reads as typed ("3"): the checked
    // lines take their display formats, so the bill stores and shows what the formats say.
    {
        bills::BillGrid g = m_grid->data();
        showInFormats(g);
        m_grid->setData(g);
        recalc();
    }
    // Held in an optional so the progress note can be closed before each message box and opened
    // again for the audit.
    std::optional<ProgressScope> progress;
    progress.emplace(QStringLiteral("正在存入数据，请稍后..."));
    bool ok = false;
    // Any mode other than NewMode and EditMode leaves ok false, which reports 保存失败.
    try {
        if (m_opt == NewMode)
            ok = saveNewBill();
        else if (m_opt == EditMode)
            ok = saveEditedBill();
    } catch (const DecimalOverflow& e) {
        // After an overflow warning ok is still false, so 保存失败 follows as well.
        ShowWarning(QString::fromUtf8(e.what()));
    }
    if (!ok) {
        progress.reset();
        ShowError(QStringLiteral("保存失败"));
        return;
    }
    btnSave->setEnabled(false);
    m_grid->setLocked(true);
    if (m_opt == NewMode)
        button(QStringLiteral("btnAdd"))
            ->setEnabled(core::rightAllows(m_kind.menuName, QStringLiteral("btnAdd")));
    // m_ifSave lets audit() proceed; clearing m_ifDel stops done() from saving again without
    // asking.
    m_ifSave = true;
    m_ifDel = 0; // the deleted lines went with the save

    // The enabled state of 审核 decides whether this save may audit, and it is kept in m_isSh, which
    // newBill later gives back to 审核.
    const bool canAudit = btnSH->isEnabled();
    m_isSh = canAudit;
    if (!canAudit) {
        progress.reset();
        ShowTip(QStringLiteral("单据已成功存入草稿。"));
        printIfWanted();
        return;
    }
    // With SaveAndSh set, the bill is audited at once without asking.
    if (Dm::current().settings().SaveAndSh) {
        progress->setText(QStringLiteral("正在审核数据，请稍后..."));
        const bool audited = auditBill();
        progress.reset();
        if (audited) {
            ShowTip(QStringLiteral("单据信息已保存并审核入账成功。"));
            printIfWanted();
        } else {
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
        }
        return;
    }
    progress.reset();
    // Answering 否 still prints when SavedPopPrint is set, as a save that cannot audit does.
    if (AskYesNo(QStringLiteral("单据信息已成功存入草稿，审核后单据正式生效，是否审核？"))) {
        progress.emplace(QStringLiteral("正在审核数据，请稍后..."));
        const bool audited = auditBill();
        progress.reset();
        if (audited) {
            ShowTip(QStringLiteral("单据信息已审核入账成功。"));
            printIfWanted();
        } else {
            ShowError(QStringLiteral("单据审核失败，请关闭该窗口，刷新后重试。"));
        }
        return;
    }
    printIfWanted();
}

void BaseBillForm::audit()
{
    if (!button(QStringLiteral("btnSH"))->isEnabled())
        return;
    // Audit needs a bill saved in this window.
    if (!m_ifSave) {
        ShowWarning(QStringLiteral("单据未保存，不能执行审核过程。"));
        return;
    }
    bool ok = false;
    {
        // Scoped so the progress note closes before either message appears.
        ProgressScope progress(QStringLiteral("正在审核数据,请稍后..."));
        ok = auditBill();
    }
    if (ok) {
        m_isSh = true;
        if (m_opt == NewMode)
            button(QStringLiteral("btnAdd"))
                ->setEnabled(core::rightAllows(m_kind.menuName, QStringLiteral("btnAdd")));
        ShowTip(QStringLiteral("审核成功，本单据已生效！"));
    } else {
        ShowError(QStringLiteral("审核失败，请关闭窗口重试。"));
    }
}

void BaseBillForm::newBill()
{
    // Acts only while 新建 is enabled: it starts an unsaved NewMode bill, enables 保存, gives 审核 the
    // state stored in m_isSh and unlocks the grid.
    if (!button(QStringLiteral("btnAdd"))->isEnabled())
        return;
    m_ifSave = false;
    newBillCode();
    button(QStringLiteral("btnAdd"))->setEnabled(false);
    button(QStringLiteral("btnSave"))->setEnabled(true);
    button(QStringLiteral("btnSH"))->setEnabled(m_isSh);
    m_grid->setLocked(false);
    applyModeRules();
}

void BaseBillForm::print()
{
    if (button(QStringLiteral("btnPrint"))->isEnabled())
        printBill();
}

// --- window life --------------------------------------------------------------------------

void BaseBillForm::keyPressEvent(QKeyEvent* event)
{
    // Enter does not move the focus in the bill windows, and does not close the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void BaseBillForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    getFormInfo();
    m_grid->growColumnsToContent(); // remembered widths never cut what the bill holds
    m_grid->setCurrentCell(0, 1);
    m_grid->placeButtons();
    takeListCaptions();
    applyRights(this, m_kind.menuName);
}

const std::vector<ListCaptionLink>& BaseBillForm::headerCaptionLinks() const
{
    return tradeHeaderCaptionLinks();
}

void BaseBillForm::takeListCaptions()
{
    // The list and the bill window show one set of captions: the list's titles carry the
    // captions the user gave its columns, so the labels follow them while the list is open.
    try {
        const BaseDataManager* list = findOpenList(this, m_kind.windowName);
        // Nothing changes when the list is not open or its master grid has not loaded.
        if (!list || !list->master()->model()->isLoaded())
            return;
        const DataGrid* master = list->master();
        for (const ListCaptionLink& link : headerCaptionLinks()) {
            const int column = master->columnOf(link.field);
            auto* label = findChild<QLabel*>(link.label);
            const QString title = column >= 0 ? master->titleOf(column).trimmed() : QString();
            // A missing label, an unknown field or a blank title leaves the label's own text.
            if (label && !title.isEmpty())
                label->setText(title);
        }
        const DataGrid* detail = list->detail();
        if (!detail->model()->isLoaded())
            return;
        const QStringList fields = lineCaptionFields(m_kind.layout);
        QStringList titles = m_grid->titles();
        // Column 0 is skipped; line column c takes the detail title of fields[c], and an empty
        // field name or an unknown column keeps the grid's title. Only columns present in both
        // lists are touched.
        for (int c = 1; c < titles.size() && c < fields.size(); ++c) {
            const int column = fields[c].isEmpty() ? -1 : detail->columnOf(fields[c]);
            const QString title = column >= 0 ? detail->titleOf(column).trimmed() : QString();
            if (!title.isEmpty())
                titles[c] = title;
        }
        m_grid->setTitles(titles);
    } catch (const fb::DbError&) {
        // Borrowed captions are a convenience; the window keeps its own when they cannot be read.
    }
}

void BaseBillForm::done(int result)
{
    // Every way out (关闭, the title bar, Escape) passes here once.
    QPushButton* btnSave = button(QStringLiteral("btnSave"));
    if (!m_closing && m_opt == EditMode && btnSave->isEnabled()) {
        // m_closing marks the close in progress, so a done() reached during the save skips this
        // block.
        m_closing = true;
        // After a refused save on closing the user is asked again, so 否 always leaves.
        const bool saveNow = (m_ifDel == 1 && !m_closeSaveRefused) ||
                             AskYesNo(QStringLiteral(
                                 "修改状态如更改了单据信息请点【保存】按钮保存信息，点【是】按钮执行保存。"));
        if (saveNow)
            save();
        m_closing = false;
        // A save that was refused (CheckBill) or failed leaves 保存 enabled: the window stays
        // open with the user's lines instead of dropping them.
        if (saveNow && btnSave->isEnabled()) {
            m_closeSaveRefused = true;
            return;
        }
    }
    // Reached unless the window stays open, so size and widths are written on each close that goes
    // through.
    saveFormInfo();
    QDialog::done(result);
}

void BaseBillForm::saveFormInfo()
{
    QDir().mkpath(AppPaths::gridDbDir());
    IniFile ini;
    ini.load(formInfoPath());
    ini.setValue(QStringLiteral("FormXY"), QStringLiteral("x"), QString::number(width()));
    ini.setValue(QStringLiteral("FormXY"), QStringLiteral("Y"), QString::number(height()));
    // Column 0 is not stored, and a hidden column is stored as −1; for example, hidden column 3
    // gives key 3 = -1.
    for (int c = 1; c < m_grid->columnCount(); ++c)
        ini.setValue(QStringLiteral("FormGrid"), QString::number(c),
                     QString::number(m_grid->isColumnHidden(c) ? -1 : m_grid->columnWidth(c)));
    ini.save();
}

void BaseBillForm::getFormInfo()
{
    IniFile ini;
    // A failed load, or an ini for which exists() is false, keeps the default size and the current
    // widths.
    if (!ini.load(formInfoPath()) || !ini.exists())
        return;
    resize(ini.value(QStringLiteral("FormXY"), QStringLiteral("X"), QString::number(kDefaultWidth)).toInt(),
           ini.value(QStringLiteral("FormXY"), QStringLiteral("Y"), QString::number(kDefaultHeight)).toInt());
    fitToScreen(this); // a size remembered on a larger screen
    for (const QString& key : ini.keys(QStringLiteral("FormGrid"))) {
        bool ok = false;
        const int c = key.toInt(&ok);
        // Keys that are not numbers, column 0 and columns beyond the grid are skipped, so an ini
        // written for a layout with more columns is ignored past the grid's end.
        if (!ok || c <= 0 || c >= m_grid->columnCount())
            continue;
        const int w = ini.value(QStringLiteral("FormGrid"), key, QStringLiteral("80")).toInt();
        // −1 hides the column; a key with no value reads as 80 and shows the column 80 pixels
        // wide.
        m_grid->setColumnHidden(c, w < 0);
        if (w >= 0)
            m_grid->setColumnWidth(c, w);
    }
}

} // namespace hemu::ui
