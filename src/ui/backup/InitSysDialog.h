#pragma once

#include <vector>

#include <QDialog>

#include "core/backup/DataClearing.h"

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace hemu {
class Dm;
}

namespace hemu::ui {

/// The data clearing window (TfrmInitSys, "系统初始化"): four choices, and under
/// "高级选项>>" the list of tables with a check box and a status per table.
class InitSysDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InitSysDialog)

public:
    static constexpr int kCompactHeight = 198;
    static constexpr int kFullHeight = 603;

    explicit InitSysDialog(Dm& dm, QWidget* parent = nullptr);

    /// The check marks of the list, in list order.
    std::vector<bool> checks() const;
    void setChecks(const std::vector<bool>& checks);
    /// The status column, in list order.
    QStringList statuses() const;
    bool isExpanded() const { return m_expanded; }

    void choose(backup::ClearChoice choice);
    void toggleAdvanced();
    /// "开始清除(&Y)".
    void startClearing();

    /// 关闭 and Escape; ignored while a clearing runs (it finishes first).
    void reject() override;

private:
    Dm& m_dm;
    QTableWidget* m_table = nullptr;
    QPushButton* m_more = nullptr;
    std::vector<std::pair<QRadioButton*, backup::ClearChoice>> m_choices;
    backup::ClearChoice m_choice = backup::ClearChoice::SelectNone;
    bool m_chosen = false;
    bool m_expanded = false;
    bool m_running = false;
};

} // namespace hemu::ui
