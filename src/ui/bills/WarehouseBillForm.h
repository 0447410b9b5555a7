#pragma once

#include <vector>

#include "core/bills/CountFile.h"
#include "ui/bills/TradeBillForm.h"

namespace hemu::ui {

/// The entry windows of the warehouse in/out bills: other issue and other receipt
/// (TfrmSPCKBill, TfrmSPRKBill: optional partner and the in/out type) and issue for use,
/// return of issued goods and production receipt (TfrmLRCHBill, TfrmLRTHBill, TfrmSCRKBill:
/// department and person), the stocktake TfrmKCPDBill (盘点仓库; book, counted and difference
/// columns, no totals, "从盘点机中导入") and the transfer TfrmCKDBBill (调出仓库 and 调入仓库).
/// They are the trade bill window on the 12-column layout with the header the kind row
/// describes, no freight, invoice, order or reduction; a kind with line sources gets its
/// "从…中选择" entry in the 更多 menu.
class WarehouseBillForm final : public TradeBillForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarehouseBillForm)

public:
    explicit WarehouseBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);

    void initGridTitles() override;
    bool newBillCode() override;

    /// The in/out type (partner kinds), the department "ID)name" and the person (department kinds).
    PickEdit* typeEdit() const { return m_edtType; }
    PickEdit* deptEdit() const { return m_edtDept; }
    PickEdit* personEdit() const { return m_edtPerson; }
    /// The transfer's destination warehouse (调入仓库); the source is stockCombo().
    StockCombo* inStockCombo() const { return m_cbbInStock; }

    void pickType();
    void pickDepartment();
    void pickPerson();
    /// 从盘点机中导入: the import window, then the lines made from its rows replace the grid.
    void importCount();
    /// The lines of counted rows replace the grid; what was not taken is listed to the user.
    void takeCount(const std::vector<bills::CountRow>& rows, const std::vector<int>& beyondFile);

protected:
    QString captionFor(const QString& verb) const override;
    void headerShown(const bills::BillHeader& header) override;
    void completeDocument(bills::BillDocument& doc) const override;
    void pickMissing(bills::BillField field) override;
    /// The trade bills' labels plus the in/out type, the department and the person.
    const std::vector<ListCaptionLink>& headerCaptionLinks() const override;
    bool requireFillTarget(bool needParty) override;

private:
    bool departmentKind() const { return kind().party == bills::Party::Department; }
    bool partnerKind() const { return kind().party == bills::Party::Partner; }
    bool stocktake() const { return kind().layout == bills::LineLayout::Stocktake; }
    bool transfer() const { return kind().family->isTransfer(); }
    void buildStockOnly();

    PickEdit* m_edtType = nullptr;
    PickEdit* m_edtDept = nullptr;
    PickEdit* m_edtPerson = nullptr;
    StockCombo* m_cbbInStock = nullptr;
};

} // namespace hemu::ui
