#pragma once

#include <QWidget>

class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hemu::core {
enum class OperatorAction;
}

namespace hemu::ui {

/// The operator manager (TfrmUserManager, "操作员权限管理"), a page of the main window:
/// the operator list on the left, the selected operator's rights as a check-box tree on the
/// right. Every action checks the rules first and shows their refusal as a warning.
class UserManager final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserManager)

public:
    explicit UserManager(QWidget* parent = nullptr);

    /// The menu item that opens this window; its controls' rights hang below it.
    static QString menuName() { return QStringLiteral("mmOperMan"); }

    void refresh();
    void addOperator();
    void editOperator();
    void deleteOperator();
    void saveRights();
    void selectAll();
    void clearAll();
    void expandAll();
    void collapseAll();

    /// Code and name of the operator selected in the list (empty when none).
    QString selectedCode() const;
    QString selectedName() const;
    void selectOperator(const QString& code);

    QTableWidget* operatorList() const { return m_list; }
    QTreeWidget* rightsTree() const { return m_tree; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* addButton(const QString& name, const QString& text);
    void loadRights();
    void setAllChecked(bool checked);
    /// The refusal of an action for the selected operator, shown as a warning; true when allowed.
    bool allowed(core::OperatorAction action);
    bool buttonMayRun(const QString& name) const;

    QTableWidget* m_list = nullptr;
    QTreeWidget* m_tree = nullptr;
    QToolButton* m_edit = nullptr;
    QString m_treeCode; // whose rights the tree shows
    bool m_shown = false;
};

} // namespace hemu::ui
