#pragma once

#include "core/masterdata/GoodsQueries.h"
#include "ui/framework/SearchListPage.h"

class QCheckBox;
class QRadioButton;

namespace hemu::ui {

class ClassTreeView;

/// The goods list window (TfrmZlSp, "商品资料管理"): class tree, search, batch mode and the
/// batch operations of the 更多 menu. Shows the first 50 goods by code of the filter and
/// reads further pages as the user scrolls.
class GoodsListPage final : public SearchListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoodsListPage)

public:
    static constexpr int kPageSize = 50;

    explicit GoodsListPage(QWidget* parent = nullptr);

    std::vector<core::SearchField> loadSearchFields() const override;
    void searchRecord(const QString& column, const QString& value, bool exact) override;
    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void refreshRecord() override;
    void printRecord() override;

    /// Batch operations of the 更多 menu.
    enum class Batch
    {
        Disable,
        Enable,
        Hi,
        Low,
        Class
    };
    void batchSet(Batch what);
    /// "生成拼音简码".
    void generateImCodes();
    /// "批量选择" on or off.
    void setBatchMode(bool on);
    /// "不显示已停用商品" clicked.
    void setHideDisabled(bool on);

    ClassTreeView* classTree() const { return m_tree; }
    const core::GoodsFilter& filter() const { return m_filter; }
    QCheckBox* batchBox() const { return m_batch; }
    QCheckBox* stateBox() const { return m_state; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void classChanged();
    QStringList targetCodes(bool* cancelled);

    ClassTreeView* m_tree = nullptr;
    QCheckBox* m_state = nullptr;
    QCheckBox* m_batch = nullptr;
    QRadioButton* m_selectAll = nullptr;
    QRadioButton* m_clearAll = nullptr;
    core::GoodsFilter m_filter;
    bool m_shown = false;
};

} // namespace hemu::ui
