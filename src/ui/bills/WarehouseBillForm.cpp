#include "ui/bills/WarehouseBillForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "common/TextUtil.h"
#include "core/bills/BillLayout.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillListCaptions.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/masterdata/ClassSelectDialog.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/TypeListDialog.h"

namespace hemu::ui {

namespace {

// The type lists of ZLTYPE: 10 入库类型, 11 出库类型.
constexpr int kInTypes = 10;
constexpr int kOutTypes = 11;

const QString kDepartments = QStringLiteral("ZlEmployeeClass");

} // namespace

WarehouseBillForm::WarehouseBillForm(const bills::BillKind& kind, QWidget* parent)
    : TradeBillForm(kind, parent)
{
    if (departmentKind()) {
        // Department, person and warehouse take no typing; Enter opens the pickers.
        m_edtDept = new PickEdit(QStringLiteral("edtDept"), false, this);
        m_edtPerson = new PickEdit(QStringLiteral("edtLRMan"), false, this);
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
    if (!kind.pickSources.empty()) {
        QAction* n4 = menuAction(QStringLiteral("N4"));
        n4->setText(kind.pickCaption);
        n4->setVisible(true);
        connect(n4, &QAction::triggered, this, [this] { pickOtherBill(this->kind().pickSources.front()); });
    }
    // No customer prices to look up on these bills.
    grid()->setPriceButtonEnabled(false);
    initGridTitles();
}

void WarehouseBillForm::initGridTitles()
{
    grid()->setTitles(bills::layoutTitles(kind().layout, QStringLiteral("数量")));
}

bool WarehouseBillForm::newBillCode()
{
    if (!TradeBillForm::newBillCode())
        return false;
    for (PickEdit* e : {m_edtType, m_edtDept, m_edtPerson})
        if (e)
            e->setText(QString());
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
    if (const auto emp = EmployeePicker::pick(this))
        m_edtPerson->setText(emp->name.trimmed());
}

void WarehouseBillForm::headerShown(const bills::BillHeader& h)
{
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
    m_edtDept->setText(dept.isEmpty() && h.deptId > 0 ? QString::number(h.deptId) + QLatin1Char(')') : dept);
}

void WarehouseBillForm::completeDocument(bills::BillDocument& doc) const
{
    bills::BillHeader& h = doc.header;
    if (!departmentKind()) {
        h.inOutType = m_edtType->text().trimmed();
        return;
    }
    bool ok = false;
    const int id = TextBefore(m_edtDept->text(), QStringLiteral(")")).trimmed().toInt(&ok);
    h.deptId = ok ? id : 0;
    h.lrMan = m_edtPerson->text().trimmed();
    h.cusCode.clear();
    h.cusName.clear();
}

const std::vector<ListCaptionLink>& WarehouseBillForm::headerCaptionLinks() const
{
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
        if (departmentKind())
            pickDepartment();
        else
            pickType();
        return;
    case bills::BillField::Person:
        pickPerson();
        return;
    default:
        TradeBillForm::pickMissing(field);
    }
}

} // namespace hemu::ui
