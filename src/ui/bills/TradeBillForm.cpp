/*
 * Implements the entry window shared by customer and supplier trade bills on top of BaseBillForm.
 * The constructor builds the party header, totals bar, pickers and editable grid columns from the
 * bill kind, so the fields shown depend on the kind's party, isOrder, movesOrder, keepsReduction
 * and layout. Bills flow into the widgets through newBillCode, loadBill and showHeader, and back
 * out through document(), which checkBill validates and saveNewBill or saveEditedBill hand to
 * BillService. m_lastSaved carries the stored last-change time from a load or save into the next
 * document(). Orders and other bills can replace the grid lines through the two picker dialogs.
 */
#include "ui/bills/TradeBillForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "common/Decimal.h"
#include "common/Messenger.h"
#include "common/TextUtil.h"
#include "core/bills/BillCheck.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillPicking.h"
#include "core/bills/BillService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/QueryPriceDialog.h"
#include "ui/bills/SelectDBillDialog.h"
#include "ui/bills/SelectOtherBillDialog.h"
#include "ui/bills/StockCombo.h"
#include "ui/masterdata/EmployeePicker.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/masterdata/TypeListDialog.h"
#include "ui/masterdata/WarehouseEditDialog.h"
#include "ui/printing/ShowReport.h"

namespace hemu::ui {

namespace {

using bills::LayoutColumns;

QLineEdit* lineEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// 运输费用, 优惠金额 and 一键打折 take only digits, ".", "-".
void numeric(QLineEdit* e)
{
    // The pattern limits only the characters, so text like "1.2.3" or "--" passes; checkBill later
    // rejects such text for freight and reduction, but not for the discount field.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.]*")), e));
}

bills::NumberFormats formats()
{
    // The formats are read from the current settings on every call and are not cached.
    return bills::NumberFormats::fromSettings(Dm::current().settings());
}

} // namespace

TradeBillForm::TradeBillForm(const bills::BillKind& kind, QWidget* parent) : BaseBillForm(kind, parent)
{
    // buildParty runs first so the header widgets and grid settings exist before the titles and
    // header text limits are applied.
    buildParty();
    initGridTitles();
    limitHeaderTexts(kind, headerTextFields());
}

TradeBillForm::~TradeBillForm() = default;

void TradeBillForm::buildParty()
{
    const bills::BillKind& k = kind();
    const bool customer = k.customerParty();
    m_edtCustom = new PickEdit(QStringLiteral("edtCustom"), false, this);
    m_edtAddr = lineEdit(this, QStringLiteral("edtAddr"));
    m_edtPhone = lineEdit(this, QStringLiteral("edtPhone"));
    m_edtMan = lineEdit(this, QStringLiteral("edtMan"));
    m_cbbStock = new StockCombo(this);
    m_edtShType = new PickEdit(QStringLiteral("edtShType"), true, this);
    m_edtCarNo = new PickEdit(QStringLiteral("edtCarNo"), true, this);
    m_edtMoneyType = new PickEdit(QStringLiteral("edtMoneyType"), true, this);
    m_edtWLMoney = lineEdit(this, QStringLiteral("edtWLMoney"));
    numeric(m_edtWLMoney);
    m_edtFPCode = lineEdit(this, QStringLiteral("edtFPCode"));
    // The order-number picker button is shown only for kinds that move an order, and the
    // pickRequested handler below checks movesOrder again.
    m_edtDBillCode = new PickEdit(QStringLiteral("edtDBillCode"), !k.movesOrder, this);
    m_edtDBillCode->button()->setVisible(k.movesOrder);
    m_edtJK = lineEdit(this, QStringLiteral("edtJK"));
    numeric(m_edtJK);

    // Inbound kinds use 收货仓库, purchase returns use 退货仓库, and every other outbound kind uses 发货仓库.
    const QString warehouseCaption =
        k.direction == bills::StockDirection::In
            ? QStringLiteral("收货仓库")
            : (k.id == bills::KindId::PurchaseReturn ? QStringLiteral("退货仓库")
                                                     : QStringLiteral("发货仓库"));
    const bool tradeParty = k.party == bills::Party::Customer || k.party == bills::Party::Supplier;
    if (!tradeParty) {
        // The warehouse kinds lay out their own header (WarehouseBillForm) and keep the delivery,
        // settlement, freight, invoice, order and discount fields hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{m_edtShType, m_edtCarNo, m_edtMoneyType,
                                                          m_edtWLMoney, m_edtFPCode, m_edtDBillCode, m_edtJK})
            w->hide();
    } else {
        // addPartyField takes the row and column first, so rows 0 to 4 each hold up to three
        // captioned fields.
        addPartyField(0, 0, customer ? QStringLiteral("客户名称") : QStringLiteral("供应商"), m_edtCustom);
        addPartyField(0, 1, QStringLiteral("联系人"), m_edtMan);
        addPartyField(0, 2, QStringLiteral("联系电话"), m_edtPhone);
        addPartyField(1, 0, QStringLiteral("联系地址"), m_edtAddr);
        // A supplier-side order receives goods, so its caption is 收货仓库 whatever its direction;
        // customer orders and non-orders use the caption worked out above.
        addPartyField(1, 1, k.isOrder() && !customer ? QStringLiteral("收货仓库") : warehouseCaption,
                      m_cbbStock);
        addPartyField(1, 2, QStringLiteral("经手人"), empEdit());
        addPartyField(2, 0, QStringLiteral("送货方式"), m_edtShType);
        addPartyField(2, 1, QStringLiteral("送货车号"), m_edtCarNo);
        addPartyField(2, 2, QStringLiteral("结算方式"), m_edtMoneyType);
        addPartyField(3, 0, QStringLiteral("运输费用"), m_edtWLMoney);
        // Orders carry neither an invoice number nor a reference order, so both fields are hidden
        // for them.
        if (!k.isOrder()) {
            addPartyField(3, 1, QStringLiteral("发票号码"), m_edtFPCode);
            addPartyField(3, 2, k.movesOrder ? QStringLiteral("订单号") : QStringLiteral("订单号码"),
                          m_edtDBillCode);
        } else {
            m_edtFPCode->hide();
            m_edtDBillCode->hide();
        }
        addPartyField(4, 0, QStringLiteral("摘要说明"), noteEdit(), 2);
        // The one-key discount field with its hint is offered only for layouts other than
        // PricedPlain.
        if (k.layout != bills::LineLayout::PricedPlain) {
            auto* jkBox = new QWidget(this);
            jkBox->setObjectName(QStringLiteral("edtJKBox"));
            auto* jkLay = new QHBoxLayout(jkBox);
            jkLay->setContentsMargins(0, 0, 0, 0);
            jkLay->addWidget(m_edtJK, 1);
            auto* hint = new QLabel(QStringLiteral("（如：0.8即整单商品打8折）"), jkBox);
            hint->setObjectName(QStringLiteral("lbJKHint"));
            hint->setStyleSheet(QStringLiteral("color: gray;"));
            jkLay->addWidget(hint);
            addPartyField(4, 2, QStringLiteral("一键打折"), jkBox);
        } else {
            m_edtJK->hide();
        }
    }

    // Totals bar.
    auto total = [this](const QString& name, const QString& caption, bool editable) {
        auto* e = lineEdit(this, name);
        e->setReadOnly(!editable);
        e->setMaximumWidth(140);
        e->setAlignment(Qt::AlignRight);
        if (!editable)
            e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(235,235,235); }"));
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("lb") + name);
        totalsBar()->addWidget(l);
        totalsBar()->addWidget(e);
        return e;
    };
    m_edtSumQty = total(QStringLiteral("edtSumQty"), QStringLiteral("合计数量"), false);
    m_edtSumMoney = total(QStringLiteral("edtSumMoney"), QStringLiteral("合计金额"), false);
    m_edtYhMoney = total(QStringLiteral("edtYhMoney"), QStringLiteral("优惠金额"), true);
    numeric(m_edtYhMoney);
    // This replaces the grey read-only style with a highlight, since the reduction is the one
    // total the user can edit.
    m_edtYhMoney->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(255,250,205); font-weight: bold; }"));
    m_edtYsMoney = total(QStringLiteral("edtYsMoney"),
                         customer ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), false);
    // Reduction and receivable are hidden together, labels included, when the kind keeps no
    // reduction or has no trade party; reductionText also returns empty for kinds without
    // keepsReduction.
    if (!k.keepsReduction || !tradeParty) {
        for (QWidget* w : {static_cast<QWidget*>(m_edtYhMoney), static_cast<QWidget*>(m_edtYsMoney)})
            w->hide();
        for (const char* l : {"lbedtYhMoney", "lbedtYsMoney"})
            findChild<QLabel*>(QString::fromLatin1(l))->hide();
    }
    totalsBar()->addStretch();

    connect(m_edtCustom, &PickEdit::pickRequested, this, &TradeBillForm::pickParty);
    connect(m_edtDBillCode, &PickEdit::pickRequested, this, [this] {
        if (kind().movesOrder)
            pickOrder();
    });
    const struct
    {
        PickEdit* edit;
        int type;
    } lists[] = {{m_edtShType, 8}, {m_edtMoneyType, 7}, {m_edtCarNo, 9}};
    // Each of the three pickers opens TypeListDialog with its own list number. An empty result
    // leaves the edit unchanged; edit and type are captured by value for each lambda.
    for (const auto& l : lists) {
        PickEdit* edit = l.edit;
        const int type = l.type;
        connect(edit, &PickEdit::pickRequested, this, [this, edit, type] {
            const QString chosen = TypeListDialog::showMe(type, this);
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
    }
    // textEdited fires only on user typing, so when newBillCode, showHeader or pickOrder set the
    // reduction from code, the receivable is not recomputed here.
    connect(m_edtYhMoney, &QLineEdit::textEdited, this, [this] {
        m_edtYsMoney->setText(bills::receivableText(m_edtSumMoney->text(), m_edtYhMoney->text(), formats()));
    });
    connect(m_edtJK, &QLineEdit::textEdited, this, &TradeBillForm::applyOneKeyDiscount);
    // Choosing index 0 (the 新增 item) first clears the selection, so 新增 never stays as the
    // warehouse. It then opens the warehouse dialog in new mode and refills, and the refill keeps
    // the now-empty choice.
    connect(m_cbbStock, &QComboBox::activated, this, [this](int index) {
        if (index != 0)
            return;
        // "==新增仓库==": the warehouse dialog in new mode, then the list again.
        m_cbbStock->setCurrentIndex(-1);
        WarehouseEditDialog dlg(this);
        dlg.addRecord();
        dlg.exec();
        m_cbbStock->fill();
    });

    // Only sales deliveries can copy lines from purchase, other and production receipts. N4 is an
    // existing menu action that is relabelled and shown; N5 and N6 are added to the more menu.
    if (k.id == bills::KindId::SalesDelivery) {
        QAction* n4 = menuAction(QStringLiteral("N4"));
        n4->setText(QStringLiteral("从采购进货单中选择"));
        n4->setVisible(true);
        connect(n4, &QAction::triggered, this, [this] { pickOtherBill(bills::KindId::PurchaseReceipt); });
        QAction* n5 = moreMenu()->addAction(QStringLiteral("从其它入库单中选择"));
        n5->setObjectName(QStringLiteral("N5"));
        connect(n5, &QAction::triggered, this, [this] { pickOtherBill(bills::KindId::OtherReceipt); });
        QAction* n6 = moreMenu()->addAction(QStringLiteral("从生产入库单中选择"));
        n6->setObjectName(QStringLiteral("N6"));
        connect(n6, &QAction::triggered, this, [this] { pickOtherBill(bills::KindId::ProductionReceipt); });
    }

    // Editable grid columns: the lookup column and the numbers and note.
    const bills::LayoutColumns c = bills::layoutColumns(k.layout);
    // Code, price, quantity, money and note are editable, and price, quantity and money also count
    // as numbers. Layouts with a discount add the discount and discounted-price columns to both
    // sets.
    QSet<int> editable{LayoutColumns::kCode, LayoutColumns::kPrice, LayoutColumns::kQty, c.money, c.note};
    QSet<int> numbers{LayoutColumns::kPrice, LayoutColumns::kQty, c.money};
    if (c.hasDiscount()) {
        editable << c.jk << c.jkPrice;
        numbers << c.jk << c.jkPrice;
    }
    grid()->setEditableColumns(editable, numbers);
    // Orders get no price-query button.
    grid()->setPriceButtonEnabled(!k.isOrder());
}

void TradeBillForm::initGridTitles()
{
    const bool customer = kind().customerParty();
    // The quantity column reads 出货数量 for customer kinds and 收货数量 for supplier kinds.
    grid()->setTitles(bills::layoutTitles(kind().layout, customer ? QStringLiteral("出货数量")
                                                                  : QStringLiteral("收货数量")));
}

QString TradeBillForm::captionFor(const QString& verb) const
{
    // The verb 新建 with the title 销售送货单 gives 新建销售送货单.
    return verb + kind().title;
}

QString TradeBillForm::money(Decimal v) const
{
    return formats().moneyText(v);
}

QString TradeBillForm::warehouse() const
{
    return m_cbbStock->warehouse();
}

QString TradeBillForm::reductionText() const
{
    return kind().keepsReduction ? m_edtYhMoney->text() : QString();
}

void TradeBillForm::showTotals(const bills::BillTotals& t)
{
    m_edtSumQty->setText(t.qtyText);
    m_edtSumMoney->setText(t.moneyText);
    m_edtYsMoney->setText(t.ysText);
}

void TradeBillForm::focusParty()
{
    m_edtCustom->edit()->setFocus();
}

void TradeBillForm::dropDownWarehouse()
{
    m_cbbStock->setFocus();
    if (isVisible())
        m_cbbStock->showPopup();
}

void TradeBillForm::setParty(const QString& code, const QString& name, const QString& addr,
                             const QString& phone, const QString& man)
{
    // The party edit holds code and name joined by ")", so C001 and Alpha show as "C001)Alpha".
    // document() and pickOrder split this text back at ")", and setCusCode keeps the trimmed code
    // apart.
    m_edtCustom->setText(code.trimmed() + QLatin1Char(')') + name.trimmed());
    m_edtAddr->setText(addr);
    m_edtPhone->setText(phone);
    m_edtMan->setText(man);
    setCusCode(code.trimmed());
}

void TradeBillForm::pickParty()
{
    // In view mode the party cannot be changed.
    if (mode() == ViewMode)
        return;
    if (const auto p = PartnerPicker::pick(this))
        setParty(p->code, p->name, p->addr, p->phone, p->man);
}

bool TradeBillForm::newBillCode()
{
    // The base form resets first. Any database error from the bill code or the defaults lands in
    // the catch below.
    BaseBillForm::newBillCode();
    try {
        Dm& dm = Dm::current();
        dateEdit()->setDate(QDate::currentDate());
        myCodeEdit()->clear();
        codeEdit()->setText(dm.getBillCode(kind().headerTable, QStringLiteral("BillCode"), kind().prefix));
        for (QLineEdit* e : {m_edtAddr, m_edtPhone, m_edtMan, m_edtFPCode, m_edtJK, noteEdit()})
            e->clear();
        for (PickEdit* e : {m_edtCustom, m_edtShType, m_edtCarNo, m_edtMoneyType, m_edtDBillCode})
            e->setText(QString());
        empEdit()->setText(dm.getDefaultEmp());
        // Refilling before setting the default means a default warehouse that is in use is found,
        // and one that is not gets appended by setWarehouse.
        m_cbbStock->fill();
        m_cbbStock->setWarehouse(dm.getDefaultCK());
        for (QLineEdit* e : {m_edtWLMoney, m_edtSumMoney, m_edtYhMoney, m_edtYsMoney})
            e->setText(money(Decimal()));
        m_edtSumQty->setText(formats().countText(Decimal()));
        setCusCode(QString());
        // An empty grid in the kind's layout replaces the previous bill's lines.
        bills::BillGrid g(kind().layout);
        grid()->setData(g);
        snEdit()->clear();
        return true;
    } catch (const fb::DbError& e) {
        // Without a code the bill cannot be saved: say why instead of opening an empty number.
        codeEdit()->clear();
        ShowError(QStringLiteral("取单据编号失败，不能新增单据：") + e.message());
        return false;
    }
}

void TradeBillForm::showHeader(const bills::BillHeader& h)
{
    // A stored bill without a valid date shows today's date.
    dateEdit()->setDate(h.date.isValid() ? h.date : QDate::currentDate());
    codeEdit()->setText(h.code);
    myCodeEdit()->setText(h.myCode);
    empEdit()->setText(h.billMan);
    m_edtCustom->setText(h.cusCode.trimmed() + QLatin1Char(')') + h.cusName.trimmed());
    m_edtAddr->setText(h.cusAddr);
    m_edtPhone->setText(h.cusPhone);
    m_edtMan->setText(h.cusMan);
    // The refill comes first so the saved warehouse can be selected; one no longer in use is
    // appended by setWarehouse.
    m_cbbStock->fill();
    m_cbbStock->setWarehouse(h.ckName);
    m_edtFPCode->setText(h.fpCode);
    m_edtDBillCode->setText(h.dBillCode);
    m_edtMoneyType->setText(h.moneyType);
    m_edtShType->setText(h.shType);
    m_edtCarNo->setText(h.carNo);
    noteEdit()->setText(h.billNote);
    m_edtWLMoney->setText(money(h.wlMoney));
    m_edtSumMoney->setText(money(h.billMoney));
    m_edtYhMoney->setText(money(h.yhMoney));
    m_edtYsMoney->setText(money(h.ysMoney));
    m_edtSumQty->setText(formats().countText(h.billQty));
    setCusCode(h.cusCode.trimmed());
    headerShown(h);
}

bool TradeBillForm::loadBill(const QString& billCode)
{
    // A database error and a missing bill both return false, and editRecord and viewRecord then
    // skip exec().
    std::optional<bills::BillDocument> doc;
    try {
        doc = bills::BillService(Dm::current()).load(kind(), billCode);
    } catch (const fb::DbError& e) {
        ShowError(e.message());
        return false;
    }
    if (!doc)
        return false;
    // m_lastSaved goes back out as the header's lastDate in document(), and only rememberLastSaved
    // and this load change it.
    m_lastSaved = doc->header.lastDate;
    showHeader(doc->header);
    bills::BillGrid g(kind().layout);
    bills::fillGridFromLines(g, doc->lines, formats());
    grid()->setData(g);
    showStamp(doc->header.isSh);
    return true;
}

void TradeBillForm::addRecord()
{
    setWindowTitle(captionFor(QStringLiteral("新建")));
    BaseBillForm::addRecord();
}

bool TradeBillForm::prepareEditBill(const QString& billCode)
{
    setWindowTitle(captionFor(QStringLiteral("编辑")));
    BaseBillForm::prepareEdit(billCode);
    if (!loadBill(billCode))
        return false;
    // loadBill set the stamp from isSh; the edit window then clears it.
    showStamp(false);
    return true;
}

bool TradeBillForm::prepareViewBill(const QString& billCode)
{
    setWindowTitle(captionFor(QStringLiteral("查看")));
    BaseBillForm::prepareView(billCode);
    return loadBill(billCode);
}

void TradeBillForm::editRecord(const QString& billCode)
{
    if (prepareEditBill(billCode))
        exec();
}

void TradeBillForm::viewRecord(const QString& billCode)
{
    if (prepareViewBill(billCode))
        exec();
}

bills::BillDocument TradeBillForm::document() const
{
    bills::BillDocument doc;
    bills::BillHeader& h = doc.header;
    h.code = codeEdit()->text().trimmed();
    h.date = dateEdit()->date();
    // The bill date and oDate both take the date edit's value.
    h.oDate = dateEdit()->date();
    h.myCode = myCodeEdit()->text().trimmed();
    h.billMan = empEdit()->text().trimmed();
    const QString party = m_edtCustom->text();
    // A party text with no ")" splits by TextBefore and TextAfter as those helpers define.
    h.cusCode = TextBefore(party, QStringLiteral(")")).trimmed();
    h.cusName = TextAfter(party, QStringLiteral(")")).trimmed();
    h.cusAddr = m_edtAddr->text();
    h.cusPhone = m_edtPhone->text();
    h.cusMan = m_edtMan->text();
    h.ckName = warehouse();
    h.dBillCode = m_edtDBillCode->text().trimmed();
    h.fpCode = m_edtFPCode->text().trimmed();
    h.moneyType = m_edtMoneyType->text().trimmed();
    h.shType = m_edtShType->text().trimmed();
    h.carNo = m_edtCarNo->text().trimmed();
    h.billNote = noteEdit()->text();
    h.wlMoney = Decimal::fromString(m_edtWLMoney->text());
    h.yhMoney = Decimal::fromString(m_edtYhMoney->text());
    h.lastDate = m_lastSaved;
    doc.lines = bills::linesFromGrid(grid()->data());
    completeDocument(doc);
    bills::completeTotals(kind(), doc);
    return doc;
}

bool TradeBillForm::checkBill()
{
    // Text that is no number would otherwise be saved as 0.
    const std::pair<QLineEdit*, QString> numbers[] = {{m_edtWLMoney, QStringLiteral("运输费用")},
                                                      {m_edtYhMoney, QStringLiteral("优惠金额")}};
    for (const auto& [edit, caption] : numbers) {
        const QString text = edit->text().trimmed();
        // Blank text passes this check; it is turned into "0" only after every other check has
        // passed.
        if (!text.isEmpty() && !Decimal::parse(text)) {
            ShowWarning(QStringLiteral("%1“%2”不是有效的数值。").arg(caption, text));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    // The text checks use the full document. The bill check uses a copy whose code is the code
    // edit's untrimmed text.
    const bills::BillDocument doc = document();
    if (!checkHeaderTexts(kind(), doc.header, headerTextFields()))
        return false;
    bills::BillHeader h = doc.header;
    h.code = codeEdit()->text();
    // A fault names the field to fix, and pickMissing moves the focus there or opens the matching
    // picker.
    if (const auto fault = bills::checkBill(kind(), h, grid()->data())) {
        ShowWarning(fault->message);
        pickMissing(fault->field);
        return false;
    }
    // Blank freight and reduction are written as 0 only after validation succeeds, so a failed
    // check leaves them blank.
    if (m_edtWLMoney->text().trimmed().isEmpty())
        m_edtWLMoney->setText(QStringLiteral("0"));
    if (m_edtYhMoney->text().trimmed().isEmpty())
        m_edtYhMoney->setText(QStringLiteral("0"));
    try {
        // The stock confirmation for the chosen warehouse and lines is the last step, and its
        // answer becomes checkBill's result.
        return bills::confirmStock(Dm::current(), kind(), warehouse(), grid()->data());
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

void TradeBillForm::pickMissing(bills::BillField field)
{
    switch (field) {
    case bills::BillField::Code:
        codeEdit()->setFocus();
        break;
    case bills::BillField::Employee:
        if (const auto emp = EmployeePicker::pick(this))
            empEdit()->setText(emp->name.trimmed());
        break;
    case bills::BillField::Party:
        pickParty();
        break;
    case bills::BillField::Person:
    // Person and InWarehouse need no action on this form.
    case bills::BillField::InWarehouse:
        break;
    case bills::BillField::Warehouse:
        dropDownWarehouse();
        break;
    case bills::BillField::Lines:
        grid()->setFocus();
        break;
    }
}

bool TradeBillForm::saveNewBill()
{
    try {
        bills::BillDocument doc = document();
        bills::BillService svc(Dm::current());
        svc.saveNew(kind(), doc);
        // saveNew may change doc.header.code, so the code edit is set to the code the bill was
        // stored under before the reload reads it back.
        codeEdit()->setText(doc.header.code);
        rememberLastSaved(svc);
        return true;
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

void TradeBillForm::rememberLastSaved(bills::BillService& service)
{
    // The next save from this window compares against what this one stored.
    if (const auto stored = service.load(kind(), codeEdit()->text().trimmed()))
        m_lastSaved = stored->header.lastDate;
}

bool TradeBillForm::saveEditedBill()
{
    try {
        bills::BillService svc(Dm::current());
        // Done refreshes m_lastSaved, AlreadyAudited is refused with its own message, and every
        // other outcome is reported as a missing bill.
        switch (svc.saveEdited(kind(), document())) {
        case bills::BillOutcome::Done:
            rememberLastSaved(svc);
            return true;
        case bills::BillOutcome::AlreadyAudited:
            ShowWarning(QStringLiteral("提示：已审核的单据不能修改，请点击去审后再修改。"));
            return false;
        default:
            ShowWarning(QStringLiteral("提示：单据不存在，原因：没保存或已被删除。"));
            return false;
        }
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
}

bool TradeBillForm::auditBill()
{
    const QString code = codeEdit()->text().trimmed();
    try {
        bills::BillService svc(Dm::current());
        // Only in new mode must the bill already exist before auditing; in other modes a missing
        // bill comes back from audit as a non-Done outcome.
        if (mode() == NewMode && !svc.exists(kind(), code)) {
            ShowWarning(QStringLiteral("单据还没有保存，不能执行审核操作，请录好本张单据信息点保存"));
            return false;
        }
        const bills::BillOutcome r = svc.audit(kind(), code, false);
        if (r == bills::BillOutcome::AlreadyAudited) {
            ShowWarning(QStringLiteral("提示：单据已经处于审核状态，不需执行此操作。"));
            return false;
        }
        if (r != bills::BillOutcome::Done) {
            ShowWarning(QStringLiteral("提示：单据不存在，原因：没保存或已被删除。"));
            return false;
        }
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    // The base form's audit step runs only after the database audit returned Done; then audit and
    // save are disabled.
    BaseBillForm::auditBill();
    button(QStringLiteral("btnSH"))->setEnabled(false);
    button(QStringLiteral("btnSave"))->setEnabled(false);
    return true;
}

void TradeBillForm::printBill()
{
    ShowReport(kind().printKind, codeEdit()->text().trimmed(), this);
}

void TradeBillForm::applyOneKeyDiscount()
{
    // Works on a copy of the grid data: every edit of the discount text rewrites all lines, then
    // recalc refreshes the totals.
    bills::BillGrid g = grid()->data();
    bills::applyDiscountToAll(g, m_edtJK->text());
    grid()->setData(g);
    recalc();
}

void TradeBillForm::pickOrder()
{
    // A view window or a locked grid ignores the request.
    if (mode() == ViewMode || grid()->isLocked())
        return;
    // Both a stored party code and a non-blank party text are required before orders can be
    // listed.
    if (cusCode().isEmpty() || m_edtCustom->text().trimmed().isEmpty()) {
        ShowTip(kind().customerParty() ? QStringLiteral("请选择客户。") : QStringLiteral("请选择供应商。"));
        focusParty();
        return;
    }
    // The dialog's party code is split again from the edit text rather than taken from cusCode().
    SelectDBillDialog dlg(TextBefore(m_edtCustom->text(), QStringLiteral(")")).trimmed(), this);
    dlg.exec();
    if (!dlg.isSelect())
        return;
    // The chosen order overwrites the party, warehouse, delivery, settlement, car number, freight,
    // reduction and note, and its code goes into the order-number field.
    const bills::BillHeader order = dlg.orderHeader();
    setParty(order.cusCode, order.cusName, order.cusAddr, order.cusPhone, order.cusMan);
    m_cbbStock->fill();
    m_cbbStock->setWarehouse(order.ckName);
    m_edtShType->setText(order.shType);
    m_edtMoneyType->setText(order.moneyType);
    m_edtCarNo->setText(order.carNo);
    m_edtWLMoney->setText(money(order.wlMoney));
    m_edtYhMoney->setText(money(order.yhMoney));
    m_edtDBillCode->setText(order.code.trimmed());
    noteEdit()->setText(order.billNote);

    // The ticked order lines replace the whole grid rather than being appended.
    bills::BillGrid g(kind().layout);
    bills::fillGridFromOrder(g, dlg.selectedLines(), formats());
    grid()->setData(g);
    recalc();
}

void TradeBillForm::pickOtherBill(bills::KindId source)
{
    if (mode() == ViewMode || grid()->isLocked())
        return;
    SelectOtherBillDialog dlg(bills::billKind(source), this);
    dlg.exec();
    if (!dlg.isChosen())
        return;
    // Lines from the source bill replace the grid, while the header fields stay as they are.
    bills::BillGrid g(kind().layout);
    bills::fillGridFromSource(g, bills::billKind(source), dlg.selectedLines(), formats());
    grid()->setData(g);
    recalc();
}

void TradeBillForm::queryPrice()
{
    if (mode() == ViewMode)
        return;
    if (cusCode().isEmpty()) {
        // Sales returns ask for a return customer, other customer kinds for a customer, and
        // supplier kinds for a supplier.
        ShowTip(kind().customerParty()
                    ? (kind().id == bills::KindId::SalesReturn ? QStringLiteral("请选择退货客户。")
                                                               : QStringLiteral("请选择客户。"))
                    : QStringLiteral("请选择供应商。"));
        return;
    }
    const int row = grid()->currentRow();
    // The price is queried for the current row's product code, and a chosen price is written into
    // that row's price column before recalc.
    const QString code = grid()->text(row, LayoutColumns::kCode).trimmed();
    if (code.isEmpty()) {
        ShowTip(QStringLiteral("请选择该行的商品信息。"));
        return;
    }
    try {
        QueryPriceDialog dlg(kind().billType, code, cusCode(), this);
        dlg.exec();
        if (!dlg.chosenPrice().isEmpty()) {
            grid()->setText(row, LayoutColumns::kPrice, dlg.chosenPrice());
            recalc();
        }
    } catch (const fb::DbError& e) {
        // A failed query is shown as a tip and leaves the grid unchanged.
        ShowTip(QStringLiteral("查询近期价格失败：") + e.message());
    }
}

} // namespace hemu::ui
