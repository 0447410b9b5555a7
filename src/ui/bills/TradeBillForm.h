#pragma once

#include "core/bills/BillCheck.h"
#include "core/bills/BillDocument.h"
#include "ui/bills/BaseBillForm.h"
#include "ui/bills/BillHeaderTexts.h"

class QLineEdit;

namespace hemu::bills {
class BillService;
}

namespace hemu::ui {

class PickEdit;
class StockCombo;

/// The entry window of the trade bills in BUSBILL and DBILL (sales delivery first): the party
/// panel (customer or supplier, contact data, warehouse, delivery and settlement, freight,
/// invoice, order link, 一键打折), the totals bar, and the seven operations done through the
/// bill engine for the window's kind.
class TradeBillForm : public BaseBillForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradeBillForm)

public:
    TradeBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);
    ~TradeBillForm() override;

    void initGridTitles() override;
    bool auditBill() override;
    bool saveNewBill() override;
    bool saveEditedBill() override;
    void printBill() override;
    bool checkBill() override;
    bool newBillCode() override;
    void addRecord() override;
    void editRecord(const QString& billCode) override;
    void viewRecord(const QString& billCode) override;

    bool prepareEditBill(const QString& billCode);
    bool prepareViewBill(const QString& billCode);

    /// The bill as the window shows it, ready for the engine (lines from the grid, totals).
    bills::BillDocument document() const;

    /// Header entry.
    void pickParty();
    void pickOrder();
    /// Pulls lines from other bills of a source kind (JH, RK, SC, XS …).
    void pickOtherBill(bills::KindId source);
    void applyOneKeyDiscount();
    void queryPrice() override;

    PickEdit* partyEdit() const { return m_edtCustom; }
    QLineEdit* addrEdit() const { return m_edtAddr; }
    QLineEdit* phoneEdit() const { return m_edtPhone; }
    QLineEdit* manEdit() const { return m_edtMan; }
    StockCombo* stockCombo() const { return m_cbbStock; }
    PickEdit* shTypeEdit() const { return m_edtShType; }
    PickEdit* carNoEdit() const { return m_edtCarNo; }
    PickEdit* moneyTypeEdit() const { return m_edtMoneyType; }
    QLineEdit* wlMoneyEdit() const { return m_edtWLMoney; }
    QLineEdit* fpCodeEdit() const { return m_edtFPCode; }
    PickEdit* orderEdit() const { return m_edtDBillCode; }
    QLineEdit* jkEdit() const { return m_edtJK; }
    QLineEdit* sumMoneyEdit() const { return m_edtSumMoney; }
    QLineEdit* sumQtyEdit() const { return m_edtSumQty; }
    QLineEdit* yhMoneyEdit() const { return m_edtYhMoney; }
    QLineEdit* ysMoneyEdit() const { return m_edtYsMoney; }

    /// Sets the party as if picked (customer code, name and contact data).
    void setParty(const QString& code, const QString& name, const QString& addr, const QString& phone,
                  const QString& man);

protected:
    /// The window title for 新建/编辑/查看; orders name themselves differently.
    virtual QString captionFor(const QString& verb) const;
    /// Kinds with header fields of their own show them from the loaded header and add them to
    /// the document (the orders' 交货日期).
    virtual void headerShown(const bills::BillHeader& header) { (void)header; }
    virtual void completeDocument(bills::BillDocument& doc) const { (void)doc; }
    /// After a failed check: opens the picker of the header field the fault names.
    virtual void pickMissing(bills::BillField field);
    /// The typed header fields with their columns (BillHeaderTexts.cpp).
    HeaderTextFields headerTextFields() const;

    QString warehouse() const override;
    void showTotals(const bills::BillTotals& totals) override;
    QString reductionText() const override;
    void focusParty() override;
    void dropDownWarehouse() override;

private:
    void rememberLastSaved(bills::BillService& service);
    void buildParty();
    bool loadBill(const QString& billCode);
    void showHeader(const bills::BillHeader& h);
    QString money(Decimal v) const;

    QString m_lastSaved; // LASTDATE of the loaded bill: a save after another client's is refused
    PickEdit* m_edtCustom = nullptr;
    QLineEdit* m_edtAddr = nullptr;
    QLineEdit* m_edtPhone = nullptr;
    QLineEdit* m_edtMan = nullptr;
    StockCombo* m_cbbStock = nullptr;
    PickEdit* m_edtShType = nullptr;
    PickEdit* m_edtCarNo = nullptr;
    PickEdit* m_edtMoneyType = nullptr;
    QLineEdit* m_edtWLMoney = nullptr;
    QLineEdit* m_edtFPCode = nullptr;
    PickEdit* m_edtDBillCode = nullptr;
    QLineEdit* m_edtJK = nullptr;
    QLineEdit* m_edtSumMoney = nullptr;
    QLineEdit* m_edtSumQty = nullptr;
    QLineEdit* m_edtYhMoney = nullptr;
    QLineEdit* m_edtYsMoney = nullptr;
};

} // namespace hemu::ui
