#pragma once

#include <QWidget>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace hemu::ui {

class DataGrid;

/// The master-data list window (TfrmBaseManager / TfrmBaseBaseInfoManager) shown as a tab
/// page: a toolbar, the data grid with its pop-up menu and the 更多 menu. The window's
/// objectName() is its component name (layout file and rights key); concrete windows set
/// their caption, columns and menu item name and override the record operations.
class BaseListPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseListPage)

public:
    explicit BaseListPage(QWidget* parent = nullptr);
    ~BaseListPage() override;

    DataGrid* grid() const { return m_grid; }
    QMenu* moreMenu() const { return m_moreMenu; }
    QMenu* popupMenu() const { return m_popup; }
    QPushButton* button(const QString& objectName) const;

    virtual void addRecord() {}
    virtual void editRecord() {}
    virtual void delRecord() {}
    virtual void viewRecord() {}
    /// Reloads the list with the window's current filter.
    virtual void refreshRecord() {}
    virtual void printRecord() {}
    /// Exports the grid (ToExcel) with the trimmed caption as the sheet name.
    virtual void toExcel();

    /// Opens the column settings of the grid (表格列设置).
    void setColumns();
    /// Every visible column 120 wide, saved at once (恢复默认表格列宽度).
    void restoreDefaultWidths();

protected:
    /// The table whose captions the grid shows (SYSFIELDINFO FTABLENAME).
    void setTableName(const QString& table) { m_table = table; }
    QString tableName() const { return m_table; }
    /// The main-menu item that opens the window; its rights apply to the window's controls.
    void setMenuName(const QString& name) { m_menuName = name; }
    QString menuName() const { return m_menuName; }
    /// Restores the layout, applies the captions and the rights (the end of every show).
    void finishShow();

    QHBoxLayout* toolbar() const { return m_toolbar; }
    /// The area above the grid (search bars) and the body holding the grid (class trees go left of it).
    QVBoxLayout* topArea() const { return m_top; }
    QHBoxLayout* body() const { return m_body; }
    /// Adds a toolbar button after the standard ones.
    QPushButton* addToolButton(const QString& objectName, const QString& caption);

    void closeEvent(QCloseEvent* event) override;

private:
    void addPopupItem(const QString& caption, const QString& buttonName);

    DataGrid* m_grid = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    QVBoxLayout* m_top = nullptr;
    QHBoxLayout* m_body = nullptr;
    QMenu* m_popup = nullptr;
    QMenu* m_moreMenu = nullptr;
    QString m_table;
    QString m_menuName;
};

} // namespace hemu::ui
