#pragma once

#include "core/masterdata/Warehouse.h"
#include "ui/framework/BaseInputDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

class DataGrid;

/// The warehouse edit dialog (TfrmEditCkInfo): the keeper from the employee picker,
/// "设为默认仓库" and "修改名称", which renames the warehouse in stock and every bill at once.
class WarehouseEditDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarehouseEditDialog)

public:
    explicit WarehouseEditDialog(QWidget* parent = nullptr, const DataGrid* listGrid = nullptr);

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* stateCombo() const { return m_cbbState; }
    QCheckBox* defaultBox() const { return m_btnDefault; }
    QPushButton* editNameButton() const { return m_btnEditCode; }

    /// "修改名称".
    void editName();
    /// The keeper button: the employee picker fills in the chosen name.
    void pickKeeper();

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& name) override;

private:
    core::Warehouse collect() const;
    void writeDefault(const QString& name);

    QCheckBox* m_btnDefault = nullptr;
    QPushButton* m_btnEditCode = nullptr;
    QComboBox* m_cbbState = nullptr;
    QString m_loadedName;
};

} // namespace hemu::ui
