#pragma once

#include <functional>
#include <vector>

#include <QString>

namespace hemu {
class Dm;
}
namespace hemu::fb {
class Transaction;
}

namespace hemu::backup {

/// One table the data clearing window lists.
struct ClearTable
{
    QString table;       // name as the list shows it
    QString description; // "清空…"
    bool business;       // checked by "清空业务数据，保留基础资料"
};

/// The four choices above the list.
enum class ClearChoice
{
    SelectAll,  // 全选
    SelectNone, // 全不选
    Business,   // 清空业务数据，保留基础资料
    Everything  // 清空系统所有数据
};

/// Status texts of a row.
QString clearedText(); // "已清除"
QString failedText();  // "已失败"

/// Empties chosen tables of the open account set (the data clearing window, TfrmInitSys).
/// Operators, rights, company data, custom captions, report templates and the log are not
/// in the list and are never touched.
class DataClearing
{
public:
    /// The tables in list order.
    static const std::vector<ClearTable>& tables();
    /// The check marks a choice sets, one per table.
    static std::vector<bool> checksFor(ClearChoice choice);

    /// Called after each table with its row and new status ("", "已清除", "已失败"), so the
    /// window can show it and repaint.
    using RowDone = std::function<void(int row, const QString& status)>;

    explicit DataClearing(Dm& dm);

    /// "开始清除(&Y)": warns "至少要选中一个项目。" when nothing is checked, asks
    /// "是否真的要执行此操作，数据将不能再恢复，继续吗？" (stop on "否"), then deletes every checked table's
    /// rows in one transaction, together with (under the choice Business) the reset of the
    /// balances kept outside the cleared tables (see resetBalances). Any failure rolls it all
    /// back: every checked row is marked "已失败" and the error shown. Logs
    /// "执行了数据初始化清除操作".
    /// Returns the status per table; empty when stopped before clearing.
    std::vector<QString> run(const std::vector<bool>& checked, ClearChoice choice,
                             const RowDone& rowDone = {});

private:
    void resetBalances(fb::Transaction& tx, const std::vector<bool>& checked);

    Dm& m_dm;
};

} // namespace hemu::backup
