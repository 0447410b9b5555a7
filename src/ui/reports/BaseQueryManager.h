#pragma once

#include <QWidget>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace hemu::ui {

class DataGrid;

/// The report base (TfrmBaseQueryManager) shown as a tab page: the toolbar 查看 刷新 导出 打印
/// 更多 退出, a read-only grid with tinted rows and footer sums, and — in the variant with the
/// left page 查询信息 (TfrmBaseQueryLeftManager) — the dates 开始日期/结束日期 and 生成报表.
/// The empty-grid refusals, the layout saved on close and FontSize live here; a report
/// overrides viewRecord, refreshRecord and printRecord.
class BaseQueryManager : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseQueryManager)

public:
    explicit BaseQueryManager(bool leftPage, QWidget* parent = nullptr);
    ~BaseQueryManager() override;

    virtual void viewRecord() {}
    /// The warning of 查看 on an empty grid.
    virtual QString emptyViewText() const { return QStringLiteral("没有数据可查看。"); }
    virtual void refreshRecord() {}
    virtual void printRecord() {}
    /// 导出 with rows: writes the report to a file. The base exports the grid.
    virtual void exportRecord();

    // The toolbar's actions with their refusals on an empty grid.
    void viewClicked();
    void exportClicked();
    void printClicked();

    DataGrid* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;
    QMenu* moreMenu() const { return m_moreMenu; }
    bool hasLeftPage() const { return m_left != nullptr; }
    QDateEdit* beginDate() const { return m_dDate1; }
    QDateEdit* endDate() const { return m_dDate2; }
    /// True when the grid holds rows.
    bool hasRows() const;

protected:
    /// The left page below the dates, for filters.
    QVBoxLayout* leftArea() const { return m_leftArea; }
    /// The area above the grid (search bars) and the row holding the grid.
    QVBoxLayout* topArea() const { return m_top; }
    QHBoxLayout* body() const { return m_body; }
    QPushButton* addToolButton(const QString& objectName, const QString& caption);
    /// 生成报表: the base runs refreshRecord.
    virtual void countClicked() { refreshRecord(); }
    void closeEvent(QCloseEvent* event) override;
    /// Whether 表格列设置 lets the user rename the column titles (default yes).
    void setCaptionsRenamable(bool on) { m_renamable = on; }

private:
    DataGrid* m_grid = nullptr;
    QHBoxLayout* m_toolbar = nullptr;
    QVBoxLayout* m_top = nullptr;
    QHBoxLayout* m_body = nullptr;
    QWidget* m_left = nullptr;
    QVBoxLayout* m_leftArea = nullptr;
    QDateEdit* m_dDate1 = nullptr;
    QDateEdit* m_dDate2 = nullptr;
    QMenu* m_moreMenu = nullptr;
    bool m_renamable = true;
};

} // namespace hemu::ui
