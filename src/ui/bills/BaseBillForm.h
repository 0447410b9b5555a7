#pragma once

#include <vector>

#include <QStringList>

#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillRecalc.h"
#include "ui/bills/BillDocumentForm.h"

class QAction;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace hemu::fb {
struct ResultSet;
}

namespace hemu::ui {

class BillGridWidget;
struct ListCaptionLink;
class PickEdit;

/// The base of every goods bill window (TfrmBaseBillForm): header with code, date and custom
/// number, a party panel the bill kinds fill, the barcode bar, the goods line grid strGrid, a
/// totals bar and the tool bar; the line-grid commands, the remembered geometry, and the save
/// and audit flows every goods bill shares. What differs per kind lives in the virtual
/// operations. A list window creates it and calls addRecord, editRecord or viewRecord, which
/// show it modally.
class BaseBillForm : public BillDocumentForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseBillForm)

public:
    BaseBillForm(const bills::BillKind& kind, QWidget* parent = nullptr);
    ~BaseBillForm() override;

    bool isSaved() const { return m_ifSave; } // FIfsave
    bool isSh() const { return m_isSh; }      // FisSh
    int ifDel() const { return m_ifDel; }
    QString cusCode() const { return m_cusCode; } // FstrCusCode

    // The virtual operations, in their slot order.
    virtual void initGridTitles();
    virtual bool auditBill();
    virtual bool saveNewBill();
    virtual bool saveEditedBill();
    virtual void printBill();
    /// Validates before saving; false stops the save silently (the fault was shown).
    virtual bool checkBill();
    virtual bool newBillCode();
    /// Puts goods picked in the goods picker into the grid (one replaces the current row).
    virtual void fillSpToGrid(const QStringList& spCodes);

    bool prepareAdd() override;
    bool prepareEdit(const QString& billCode) override;
    bool prepareView(const QString& billCode) override;

    // The commands of the tool bar and the menus.
    void save();
    void audit();
    void newBill();
    void print();
    void deleteSelectedRow();
    void copyGrid();
    void cleanGrid();
    void addGridRow();
    void gridColumnSettings();
    /// Recomputes lines and totals from the grid's texts (after clicks, typing and filling).
    void recalc();

    BillGridWidget* grid() const { return m_grid; }
    QAction* menuAction(const QString& objectName) const;
    QLineEdit* codeEdit() const { return m_edtCode; }
    QDateEdit* dateEdit() const { return m_dDate; }
    QLineEdit* myCodeEdit() const { return m_edtMyCode; }
    PickEdit* empEdit() const { return m_edtEmp; }
    QLineEdit* noteEdit() const { return m_edtNote; }
    QLineEdit* snEdit() const { return m_edtSN; }
    QMenu* moreMenu() const { return m_mMenu; }

    /// Path of the window's geometry file (GridDB/<name>.ini).
    QString formInfoPath() const;

protected:
    /// The warehouse the goods come from or go to, and the party code the price rules use.
    virtual QString warehouse() const = 0;
    /// Requires a warehouse (and, where the kind says so, a party) before goods are filled;
    /// false after the tip was shown.
    virtual bool requireFillTarget(bool needParty);
    /// Called when the totals changed.
    virtual void showTotals(const bills::BillTotals& totals);
    /// The reduction typed in the totals bar (empty when the kind has none).
    virtual QString reductionText() const { return {}; }
    /// Opens the recent-price window for the current row.
    virtual void queryPrice() {}
    /// Focuses the party edit (after a "请选择客户。").
    virtual void focusParty() {}
    virtual void dropDownWarehouse() {}

    void setCusCode(const QString& code) { m_cusCode = code; }
    /// Party panel (a grid of label/edit pairs) and the totals bar the kinds fill.
    QGridLayout* partyPanel() const { return m_party; }
    QHBoxLayout* totalsBar() const { return m_totals; }
    QLabel* titleLabel() const { return m_lbTitle; }
    /// Adds a label and a field to the party panel.
    void addPartyField(int row, int column, const QString& caption, QWidget* field, int span = 1);

    /// The header labels that take the titles of the open list's master columns.
    virtual const std::vector<ListCaptionLink>& headerCaptionLinks() const;
    /// When the list window of the kind is open with its bills loaded, the header labels and
    /// the grid titles take its current column titles (custom captions included).
    void takeListCaptions();

    void prepareShow() override;
    bool readyToSave() override;
    bool storeBill() override;
    void afterStored() override;
    bool auditAfterSave() override { return auditBill(); }
    void printAfterSave() override { printIfWanted(); }
    bool offersSaveOnClose() const override;
    bool savesOnCloseWithoutAsking() const override { return m_ifDel == 1 && !m_closeSaveRefused; }
    void saveOnClose() override { save(); }
    bool stillUnsaved() const override;
    void closeSaveRefused() override { m_closeSaveRefused = true; }
    void beforeClose() override { saveFormInfo(); }
    void keyPressEvent(QKeyEvent* event) override;

    void saveFormInfo();
    void getFormInfo();

    /// Enter in the grid: the caret paths of the kind's layout; column 1 runs the goods lookup.
    void gridEnter(int row, int column);
    /// Goods lookup of a text typed into column 1.
    void lookupGoods(int row, const QString& text);
    void pickGoods();
    void scanBarcode();
    /// Runs the goods picker for the kind with rows already loaded (nothing when rows is null).
    QStringList runGoodsPicker(const fb::ResultSet* preloadedRows);

private:
    void buildUi();
    void applyModeRules();
    /// View mode: every input outside the line grid takes no typing and opens no picker.
    void setInputsReadOnly();
    /// The numbers of the filled rows in their display formats.
    void showInFormats(bills::BillGrid& grid) const;
    void printIfWanted();

    bool m_ifSave = false;
    bool m_isSh = true;
    int m_ifDel = 0;
    QString m_cusCode;
    bool m_closeSaveRefused = false;

    QLabel* m_lbTitle = nullptr;
    QLineEdit* m_edtCode = nullptr;
    QDateEdit* m_dDate = nullptr;
    QLineEdit* m_edtMyCode = nullptr;
    PickEdit* m_edtEmp = nullptr;
    QLineEdit* m_edtNote = nullptr;
    QLineEdit* m_edtSN = nullptr;
    BillGridWidget* m_grid = nullptr;
    QGridLayout* m_party = nullptr;
    QHBoxLayout* m_totals = nullptr;
    QMenu* m_mMenu = nullptr;
    QMenu* m_pMenu = nullptr;
};

} // namespace hemu::ui
