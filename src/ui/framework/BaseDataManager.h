#pragma once

#include <QWidget>

#include "core/framework/ListSearch.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace hemu::ui {

class DataGrid;

/// The list window of dated documents (TfrmBaseDataManager with the left filter page of
/// TfrmBaseDataLeftManager), a tab page of the main window: tool bar, master grid of the
/// period's bills with red unaudited rows and footer sums, detail grid of the current bill's
/// lines, and the filter page (year and month lists, dates, field search, audit filter).
/// Every command goes to a virtual operation; shortcuts and pop-up items act only while their
/// tool-bar button is enabled, so rights that disable a button disable them too.
class BaseDataManager : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseDataManager)

public:
    explicit BaseDataManager(QWidget* parent = nullptr);
    ~BaseDataManager() override;

    // The virtual operations, in slot order.
    virtual void addRecord() {}
    virtual void editRecord() {}
    virtual void delRecord() {}
    virtual void viewRecord() {}
    virtual void refreshRecord();
    virtual void printRecord() {}
    virtual void auditRecord() {}
    virtual void unauditRecord() {}
    virtual void fillComboBoxField() {}
    virtual void searchRecord(const core::ListSearch& search) { (void)search; }
    virtual void toExcel();
    /// Reloads the detail grid for the current master row.
    virtual void loadDetail() {}

    /// FSearchObj.
    const core::ListSearch& searchState() const { return m_search; }
    /// Stores a search state and runs it with the progress window.
    void runSearch(const core::ListSearch& search);

    // Filter actions of the left page.
    void chooseYear(const QString& item);
    void chooseMonth(const QString& item);
    void searchClicked();
    void stateChosen(core::AuditFilter state);

    DataGrid* master() const { return m_master; }
    DataGrid* detail() const { return m_detail; }
    QPushButton* button(const QString& objectName) const;
    QAction* menuAction(const QString& objectName) const;
    QListWidget* yearList() const { return m_lsbYear; }
    QListWidget* monthList() const { return m_lsbMonth; }
    QDateEdit* beginDate() const { return m_dt1; }
    QDateEdit* endDate() const { return m_dt2; }
    QComboBox* fieldCombo() const { return m_cbbField; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    QCheckBox* exactBox() const { return m_cbxLike; }
    QMenu* popupMenu() const { return m_popup; }

    /// True when the master grid has a current row (a loaded row is selected).
    bool hasCurrentRow() const;
    /// A column of the current master row.
    QVariant currentValue(const QString& field) const;

protected:
    /// Adds a radio button to the 选项 group (mutually exclusive with the audit filters).
    QRadioButton* addOptionButton(const QString& objectName, const QString& caption);
    /// Adds a search field to the combo (FillComboBoxField).
    void addSearchField(const QString& column, const QString& caption);
    /// The rights key of the window ("mmSXCH").
    virtual QString menuName() const { return {}; }
    /// The table the master grid reads, under which its column captions are stored.
    virtual QString captionTable() const { return {}; }
    /// Restores layouts and applies rights; subclasses call it at the end of their set-up.
    void finishShow();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    core::ListSearch m_search;

private:
    void buildUi();
    void dispatch(const QString& buttonName, void (BaseDataManager::*op)());
    void setPeriod(const QDate& begin, const QDate& end);

    DataGrid* m_master = nullptr;
    DataGrid* m_detail = nullptr;
    QListWidget* m_lsbYear = nullptr;
    QListWidget* m_lsbMonth = nullptr;
    QDateEdit* m_dt1 = nullptr;
    QDateEdit* m_dt2 = nullptr;
    QComboBox* m_cbbField = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QCheckBox* m_cbxLike = nullptr;
    QGroupBox* m_options = nullptr;
    QVBoxLayout* m_optionsLayout = nullptr;
    QMenu* m_popup = nullptr;
    QMenu* m_moreMenu = nullptr;
    bool m_shown = false;
};

} // namespace hemu::ui
