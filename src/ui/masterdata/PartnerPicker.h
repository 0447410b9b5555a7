#pragma once

#include <optional>

#include <QDialog>

#include "core/masterdata/MasterRecord.h"

class QLineEdit;
class QPushButton;

namespace hemu::ui {

class ClassTreeView;
class DataGrid;

/// The partner picker of bill and report windows (TfrmSelectCustom, "往来单位选择"): partners
/// in use only, class tree, keyword search, 新增. Callers read the chosen row's CusCode,
/// CusName, CusAddr, CusPhone and CusMan.
class PartnerPicker final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerPicker)

public:
    /// The chosen partner; text() is the party text "code)name" the bill fields show.
    struct Choice
    {
        QString code;
        QString name;
        QString addr;
        QString phone;
        QString man;
        QString text() const { return code + QLatin1Char(')') + name; }
    };

    explicit PartnerPicker(QWidget* parent = nullptr);

    /// Shows the picker modally; the chosen partner, or nothing when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent = nullptr);

    /// Loads the tree (root selected, so every partner in use) and the layout; called by pick().
    void prepare();
    /// FIsSelect: true when the user chose.
    bool isSelect() const { return m_isSelect; }
    /// The current row as a choice (empty code when there is none).
    Choice current() const;

    DataGrid* grid() const { return m_grid; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    ClassTreeView* classTree() const { return m_tree; }
    QPushButton* addButton() const { return m_btnAdd; }

    void search();
    void choose();
    void addPartner();

    static QString hintText() { return QStringLiteral("输入编码、名称、联系人、电话等关键字并按回车键搜索"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void load(const core::MasterFilter& filter);
    void classChanged();

    DataGrid* m_grid = nullptr;
    ClassTreeView* m_tree = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QPushButton* m_btnAdd = nullptr;
    bool m_isSelect = false;
};

} // namespace hemu::ui
