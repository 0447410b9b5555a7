#pragma once

#include <QDialog>

#include "core/bills/BillKind.h"
#include "ui/bills/BillWindowFlow.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace hemu::ui {

/// What every bill window is, whatever its lines hold (goods in BaseBillForm, referenced bills
/// in the receipt window): a dialog named after its kind, in new, edit or view mode, with the
/// tool bar's buttons under the rights of its list's menu item, the 已审核/未审核 seals, and the
/// way out that offers to save a bill that can still be saved.
class BillDocumentForm : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillDocumentForm)

public:
    enum Mode
    {
        NewMode = 0,
        EditMode = 1,
        ViewMode = 2
    };

    BillDocumentForm(const bills::BillKind& kind, QWidget* parent = nullptr);
    ~BillDocumentForm() override;

    const bills::BillKind& kind() const { return m_kind; }
    int mode() const { return m_opt; } // FOpt

    /// New, edit and view: prepare the window and show it modally.
    virtual void addRecord();
    virtual void editRecord(const QString& billCode);
    virtual void viewRecord(const QString& billCode);
    /// The preparation of addRecord/editRecord/viewRecord without the modal run (tests and
    /// callers that show the window themselves). The add one is false when no code could be
    /// drawn (the reason was shown); the edit and view ones when the bill does not exist.
    virtual bool prepareAdd() = 0;
    virtual bool prepareEdit(const QString& billCode) = 0;
    virtual bool prepareView(const QString& billCode) = 0;
    QPushButton* button(const QString& objectName) const;
    QLabel* stampYes() const { return m_seals.yes; }
    QLabel* stampNo() const { return m_seals.no; }

protected:
    void setMode(int opt) { m_opt = opt; }
    /// A tool-bar button named `name` added to `bar`.
    QPushButton* addToolButton(QHBoxLayout* bar, const QString& name, const QString& caption);
    void showStamp(bool audited) { m_seals.show(audited); }

    /// 保存 as every bill window does it: nothing while 保存 is disabled; the bill is checked,
    /// stored under the progress window ("保存失败" when that fails), and then audited at once
    /// or after the question, as offerAuditAfterSave says.
    void runSave();
    /// Checks the bill before it is stored; false after the fault was shown.
    virtual bool readyToSave() = 0;
    /// Stores the checked bill; false when that failed.
    virtual bool storeBill() = 0;
    /// The window's state once the bill is stored.
    virtual void afterStored() {}
    /// Audits the bill just stored.
    virtual bool auditAfterSave() = 0;
    /// Runs after a draft or a successful audit of the save.
    virtual void printAfterSave() {}

    // The way out (every close passes done() once): when the bill can still be saved, the
    // question is asked (or the save runs at once), and a save that leaves the bill unsaved
    // keeps the window open.
    virtual bool offersSaveOnClose() const = 0;
    virtual bool savesOnCloseWithoutAsking() const { return false; }
    virtual void saveOnClose() = 0;
    virtual bool stillUnsaved() const = 0;
    /// Called when the window stayed open after a refused save on the way out.
    virtual void closeSaveRefused() {}
    /// Called just before the window closes.
    virtual void beforeClose() {}
    /// Called when the window is shown, before the operator's rights are applied.
    virtual void prepareShow() {}

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    const bills::BillKind& m_kind;
    BillSeals m_seals;
    int m_opt = NewMode;
    bool m_closing = false;
};

} // namespace hemu::ui
