#pragma once

#include "core/masterdata/Goods.h"
#include "ui/framework/BaseInputDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

class DataGrid;

/// The goods edit dialog (TfrmEditSp).
class GoodsEditDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoodsEditDialog)

public:
    /// listGrid: the goods list's grid when it is open, whose column titles become the labels.
    explicit GoodsEditDialog(QWidget* parent = nullptr, const DataGrid* listGrid = nullptr);

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* stateCombo() const { return m_cbbState; }
    QCheckBox* autoCodeBox() const { return m_btnAutoCode; }
    QPushButton* editCodeButton() const { return m_btnEditCode; }
    /// The code of the last saved or renamed goods.
    QString savedCode() const { return m_savedCode; }

    /// "自动编码" clicked: writes AutoSpCode and fills or clears the code.
    void autoCodeClicked(bool on);
    /// "修改编码": renames the code in every table at once.
    void editCode();

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& code) override;

private:
    QLineEdit* addEdit(const QString& name, const QString& label, const QString& field, int row, int col);
    void pickType(QLineEdit* edit, int type);
    void pickClass();
    core::Goods collect() const;

    const DataGrid* m_listGrid;
    QCheckBox* m_btnAutoCode = nullptr;
    QPushButton* m_btnEditCode = nullptr;
    QComboBox* m_cbbState = nullptr;
    QString m_savedCode;
    QString m_loadedCode;
};

} // namespace hemu::ui
