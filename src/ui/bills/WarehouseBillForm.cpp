/*
 * Entry window for the warehouse bill kinds, built on TradeBillForm, which lays out the party
 * panel in one of three ways. Kinds without a party are either transfers, with a source and a
 * target warehouse, or stocktakes, which can import counts from a file. Department kinds pick a
 * department and a person. The remaining kinds keep the partner fields and add an in/out type.
 * headerShown fills the extra edits from a loaded header, and completeDocument writes them back
 * into the document before the engine gets it.
 */
#include "ui/bills/WarehouseBillForm.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>

#include "common/TextUtil.h"
#include "core/bills/BillLayout.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "common/Messenger.h"
#include "core/bills/BillConvert.h"
#include "core/bills/StocktakeCount.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillListCaptions.h"
#include "ui/bills/CountImportDialog.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/TypeListDialog.h"
#include "ui/masterdata/WarehouseEditDialog.h"

namespace hemu::ui {

namespace {

// The type lists of ZLTYPE: 10 入库类型, 11 出库类型.
constexpr int kInTypes = 10;
// pickType chooses between this list and kInTypes by the kind's stock direction.
constexpr int kOutTypes = 11;

// The same class table is used for the department picker and for looking up the stored
// department's name.
const QString kDepartments = QStringLiteral("ZlEmployeeClass");

} // namespace

WarehouseBillForm::WarehouseBillForm(const bills::BillKind& kind, QWidget* parent)
    : TradeBillForm(kind, parent)
{
    if (kind.party == bills::Party::None) {
        buildStockOnly();
    } else if (departmentKind()) {
        // Department, person and warehouse take no typing; Enter opens the pickers.
        m_edtDept = new PickEdit(QStringLiteral("edtDept"), false, this);
        m_edtPerson = new PickEdit(QStringLiteral("edtLRMan"), false, this);
        // The trade partner fields stay hidden; the department takes their place.
        for (QWidget* w : {static_cast<QWidget*>(partyEdit()), static_cast<QWidget*>(addrEdit()),
                           static_cast<QWidget*>(phoneEdit()), static_cast<QWidget*>(manEdit())})
            w->hide();
        addPartyField(0, 0, kind.partyCaption, m_edtDept);
        addPartyField(0, 1, kind.personCaption, m_edtPerson);
        addPartyField(0, 2, kind.warehouseCaption, stockCombo());
        addPartyField(1, 0, QStringLiteral("经手人"), empEdit());
        addPartyField(1, 1, QStringLiteral("摘要说明"), noteEdit(), 2);
        connect(m_edtDept, &PickEdit::pickRequested, this, &WarehouseBillForm::pickDepartment);
        connect(m_edtPerson, &PickEdit::pickRequested, this, &WarehouseBillForm::pickPerson);
    } else {
        m_edtType = new PickEdit(QStringLiteral("edtInOutType"), false, this);
        addPartyField(0, 0, QStringLiteral("单位名称"), partyEdit());
        addPartyField(0, 1, QStringLiteral("联系地址"), addrEdit());
        addPartyField(0, 2, QStringLiteral("联系电话"), phoneEdit());
        addPartyField(1, 0, QStringLiteral("联  系  人"), manEdit());
        addPartyField(1, 1, kind.partyCaption, m_edtType);
        addPartyField(1, 2, kind.warehouseCaption, stockCombo());
        addPartyField(2, 0, QStringLiteral("经手人"), empEdit());
        addPartyField(2, 1, QStringLiteral("摘要说明"), noteEdit(), 2);
        connect(m_edtType, &PickEdit::pickRequested, this, &WarehouseBillForm::pickType);
    }
    // The N4 menu entry is shown only for kinds that can pull lines from other bills, and it
    // always uses the first source kind.
    if (!kind.pickSources.empty()) {
        QAction* n4 = menuAction(QStringLiteral("N4"));
        n4->setText(kind.pickCaption);
        n4->setVisible(true);
        connect(n4, &QAction::triggered, this, [this] { pickOtherBill(this->kind().pickSources.front()); });
    }
    // No customer prices to look up on these bills.
    grid()->setPriceButtonEnabled(false);
    // Called here, the virtual call reaches this class's override, which the base constructor's
    // own calls could not.
    initGridTitles();
}

void WarehouseBillForm::buildStockOnly()
{
    for (QWidget* w : {static_cast<QWidget*>(partyEdit()), static_cast<QWidget*>(addrEdit()),
                       static_cast<QWidget*>(phoneEdit()), static_cast<QWidget*>(manEdit())})
        w->hide();
    if (transfer()) {
        m_cbbInStock = new StockCombo(this);
        m_cbbInStock->setObjectName(QStringLiteral("cbbInStock"));
        addPartyField(0, 0, QStringLiteral("调出仓库"), stockCombo());
        addPartyField(0, 1, QStringLiteral("调入仓库"), m_cbbInStock);
        addPartyField(0, 2, QStringLiteral("经手人"), empEdit());
        addPartyField(1, 0, QStringLiteral("摘要说明"), noteEdit(), 3);
        // Index 0 is the new-warehouse entry. Clearing the selection first keeps that entry from
        // staying chosen, and refilling after the dialog makes a newly added warehouse appear in
        // the list.
        connect(m_cbbInStock, &QComboBox::activated, this, [this](int index) {
            if (index != 0)
                return;
            // "==新增仓库==": the warehouse dialog in new mode, then the list again.
            m_cbbInStock->setCurrentIndex(-1);
            WarehouseEditDialog dlg(this);
            dlg.addRecord();
            dlg.exec();
            m_cbbInStock->fill();
        });
        return;
    }
    addPartyField(0, 0, QStringLiteral("盘点仓库"), stockCombo());
    addPartyField(0, 1, QStringLiteral("经手人"), empEdit());
    addPartyField(1, 0, QStringLiteral("摘要说明"), noteEdit(), 3);
    // No totals: the difference of each line is what counts.
    for (QLineEdit* e : {sumQtyEdit(), sumMoneyEdit()})
        e->hide();
    for (const char* l : {"lbedtSumQty", "lbedtSumMoney"})
        findChild<QLabel*>(QString::fromLatin1(l))->hide();
    // Only the goods code, the counted quantity and the note take typing.
    const bills::LayoutColumns c = bills::layoutColumns(kind().layout);
    // The three quantities read as numbers (right-aligned, in the count format); the book
    // quantity and the difference are never typed.
    grid()->setEditableColumns({bills::LayoutColumns::kCode, bills::LayoutColumns::kQty, c.note},
                               {bills::LayoutColumns::kPrice, bills::LayoutColumns::kQty, c.money});
    // The object name N5 lets this entry be found like the form's other menu actions.
    QAction* n5 = moreMenu()->addAction(QStringLiteral("从盘点机中导入"));
    n5->setObjectName(QStringLiteral("N5"));
    connect(n5, &QAction::triggered, this, &WarehouseBillForm::importCount);
    // A viewed or saved bill takes no import: the entry is offered only while lines can change.
    connect(moreMenu(), &QMenu::aboutToShow, this,
            [this, n5] { n5->setEnabled(mode() != ViewMode && !grid()->isLocked()); });
}

void WarehouseBillForm::initGridTitles()
{
    // The quantity column is titled 数量 for every warehouse layout.
    grid()->setTitles(bills::layoutTitles(kind().layout, QStringLiteral("数量")));
}

bool WarehouseBillForm::newBillCode()
{
    if (!TradeBillForm::newBillCode())
        return false;
    // Each kind builds only some of these edits; the others stay null and are skipped.
    for (PickEdit* e : {m_edtType, m_edtDept, m_edtPerson})
        if (e)
            e->setText(QString());
    if (transfer()) {
        // A new transfer starts with neither warehouse chosen.
        stockCombo()->setWarehouse(QString());
        // The target warehouse list is refilled before it is cleared, so warehouses added
        // meanwhile are offered.
        m_cbbInStock->fill();
        m_cbbInStock->setWarehouse(QString());
    }
    return true;
}

void WarehouseBillForm::pickType()
{
    if (mode() == ViewMode)
        return;
    const QString chosen =
        TypeListDialog::showMe(kind().direction == bills::StockDirection::In ? kInTypes : kOutTypes, this);
    if (!chosen.isEmpty())
        m_edtType->setText(chosen);
}

void WarehouseBillForm::pickDepartment()
{
    if (mode() == ViewMode)
        return;
    const QString chosen = ClassSelectDialog::showMe(kDepartments, this);
    if (!chosen.isEmpty())
        m_edtDept->setText(chosen);
}

void WarehouseBillForm::pickPerson()
{
    if (mode() == ViewMode)
        return;
    // The person edit is set only when the picker returns an employee.
    if (const auto emp = EmployeePicker::pick(this))
        m_edtPerson->setText(emp->name.trimmed());
}

void WarehouseBillForm::headerShown(const bills::BillHeader& h)
{
    // The target warehouse exists only on transfers; it is refilled so that the stored name can be
    // found in the list.
    if (m_cbbInStock) {
        m_cbbInStock->fill();
        m_cbbInStock->setWarehouse(h.inCkName);
    }
    if (kind().party == bills::Party::None)
        return;
    if (!departmentKind()) {
        m_edtType->setText(h.inOutType.trimmed());
        // Without a partner the edit stays empty instead of showing a lone ")".
        if (h.cusCode.trimmed().isEmpty() && h.cusName.trimmed().isEmpty())
            partyEdit()->setText(QString());
        return;
    }
    m_edtPerson->setText(h.lrMan.trimmed());
    QString dept;
    try {
        dept = Dm::current().getZlClassCodeAndName(kDepartments, h.deptId);
    } catch (const fb::DbError&) {
        // The department name is a courtesy: the stored id is shown instead.
    }
    // When no name is found, the id is followed by ")" so that completeDocument can read it back:
    // deptId 7 shows "7)". An id of 0 or less with no name leaves the edit empty.
    m_edtDept->setText(dept.isEmpty() && h.deptId > 0 ? QString::number(h.deptId) + QLatin1Char(')') : dept);
}

void WarehouseBillForm::completeDocument(bills::BillDocument& doc) const
{
    bills::BillHeader& h = doc.header;
    // Kinds without a party store no customer; a transfer also stores its target warehouse.
    if (kind().party == bills::Party::None) {
        h.cusCode.clear();
        h.cusName.clear();
        if (m_cbbInStock)
            h.inCkName = m_cbbInStock->warehouse();
        return;
    }
    if (!departmentKind()) {
        h.inOutType = m_edtType->text().trimmed();
        return;
    }
    bool ok = false;
    // The department id is the text before ")": "7)" gives 7, while an empty or non-numeric edit
    // gives 0.
    const int id = TextBefore(m_edtDept->text(), QStringLiteral(")")).trimmed().toInt(&ok);
    h.deptId = ok ? id : 0;
    h.lrMan = m_edtPerson->text().trimmed();
    // Department kinds store no customer either.
    h.cusCode.clear();
    h.cusName.clear();
}

const std::vector<ListCaptionLink>& WarehouseBillForm::headerCaptionLinks() const
{
    // The links are built once and shared by every window: the trade header's links plus the three
    // warehouse header columns.
    static const std::vector<ListCaptionLink> links = [] {
        std::vector<ListCaptionLink> out = tradeHeaderCaptionLinks();
        out.push_back({QStringLiteral("InOutType"), QStringLiteral("lbedtInOutTypeBox")});
        out.push_back({QStringLiteral("DeptID"), QStringLiteral("lbedtDeptBox")});
        out.push_back({QStringLiteral("LRMan"), QStringLiteral("lbedtLRManBox")});
        return out;
    }();
    return links;
}

void WarehouseBillForm::pickMissing(bills::BillField field)
{
    switch (field) {
    case bills::BillField::Party:
        // A missing party means the department on department kinds and the in/out type on the
        // others.
        if (departmentKind())
            pickDepartment();
        else
            pickType();
        return;
    case bills::BillField::Person:
        pickPerson();
        return;
    case bills::BillField::InWarehouse:
        if (m_cbbInStock) {
            m_cbbInStock->setFocus();
            // The popup opens only when the window is on screen; otherwise the combo just takes
            // focus.
            if (isVisible())
                m_cbbInStock->showPopup();
        }
        return;
    default:
        TradeBillForm::pickMissing(field);
    }
}

} // namespace hemu::ui

namespace hemu::ui {

QString WarehouseBillForm::captionFor(const QString& verb) const
{
    // "新建盘点单", "查看调货单": these two name themselves without the 仓库.
    if (stocktake())
        return verb + QStringLiteral("盘点单");
    if (transfer())
        return verb + QStringLiteral("调货单");
    return TradeBillForm::captionFor(verb);
}

bool WarehouseBillForm::requireFillTarget(bool needParty)
{
    // Only transfers check their own fields, and they ignore needParty.
    if (!transfer())
        return TradeBillForm::requireFillTarget(needParty);
    // Goods leave the source warehouse: it comes first, then where they go.
    if (warehouse().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择调出仓库。"));
        dropDownWarehouse();
        return false;
    }
    if (m_cbbInStock->warehouse().isEmpty()) {
        ShowTip(QStringLiteral("请选择调入仓库。"));
        pickMissing(bills::BillField::InWarehouse);
        return false;
    }
    return true;
}

void WarehouseBillForm::importCount()
{
    // The same conditions as the menu's enabled check are tested again when the import actually
    // runs.
    if (!stocktake() || mode() == ViewMode || grid()->isLocked())
        return;
    if (warehouse().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择盘点仓库。"));
        dropDownWarehouse();
        return;
    }
    // The imported lines replace the whole grid, so the user is warned before the dialog opens.
    ShowNotice(QStringLiteral("提示：导入盘点机数据将会覆盖当前表格数据。"));
    CountImportDialog dlg(this);
    dlg.exec();
    if (dlg.isAccepted())
        takeCount(dlg.rows(), dlg.beyondLines());
}

void WarehouseBillForm::takeCount(const std::vector<bills::CountRow>& rows,
                                  const std::vector<int>& beyondFile)
{
    bills::StocktakeCount count;
    try {
        // The counted rows are turned into bill lines for the chosen warehouse, limited by the
        // grid's line count.
        count =
            bills::countToLines(Dm::current().connection(), warehouse(), rows, bills::BillGrid::kLineRows);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return;
    }
    bills::BillGrid g(kind().layout);
    bills::fillGridFromLines(g, count.lines, bills::NumberFormats::fromSettings(Dm::current().settings()));
    grid()->setData(g);
    // Totals and differences are recalculated from the new grid contents.
    recalc();
    QStringList missed = count.notTaken(beyondFile);
    // The report keeps at most 30 entries: with 45 missed rows, it lists the first 30 and then
    // "……共45条".
    if (missed.size() > 30) {
        const qsizetype all = missed.size();
        missed = missed.mid(0, 30);
        missed << QStringLiteral("……共%1条").arg(all);
    }
    // The warning appears only when some counted rows were left out, and it gives the number of
    // lines produced.
    if (!missed.isEmpty())
        ShowWarning(QStringLiteral("已生成%1行盘点数据，以下数据没有导入：\n").arg(count.lines.size()) +
                    missed.join(QLatin1Char('\n')));
}

} // namespace hemu::ui
