#pragma once

#include "core/masterdata/Partner.h"
#include "ui/framework/BaseInputDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

class DataGrid;

/// The partner edit dialog (TfrmEditCustom): automatic "K" codes taken again at save time,
/// the checks of a partner, and "修改编码" changing the code in every table at once.
class PartnerEditDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerEditDialog)

public:
    /// listGrid: the partner list's grid when it is open, whose column titles become the labels.
    explicit PartnerEditDialog(QWidget* parent = nullptr, const DataGrid* listGrid = nullptr);

    QLineEdit* edit(const QString& objectName) const;
    QComboBox* stateCombo() const { return m_cbbState; }
    QCheckBox* autoCodeBox() const { return m_btnAutoCode; }
    QPushButton* editCodeButton() const { return m_btnEditCode; }
    /// The code of the last saved or renamed partner.
    QString savedCode() const { return m_savedCode; }

    /// "自动编码" clicked: writes AutoCusCode and fills or clears the code.
    void autoCodeClicked(bool on);
    /// "修改编码".
    void editCode();

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;
    void fillDefaults() override;
    void loadRecord(const QString& code) override;

private:
    void pickClass();
    core::Partner collect() const;
    QString nextCode() const;

    QCheckBox* m_btnAutoCode = nullptr;
    QPushButton* m_btnEditCode = nullptr;
    QComboBox* m_cbbState = nullptr;
    QString m_savedCode;
    QString m_loadedCode;
};

} // namespace hemu::ui
