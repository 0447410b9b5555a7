#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace hemu::ui {

/// The modal master-data edit dialog (TfrmBaseInput / TfrmBaseBaseInfoInput): a form area
/// above the buttons 保存(&S), 新增(&A), 关闭(&C); the new/edit/view mode and the save flow
/// with its messages. Concrete dialogs build their fields in formArea() and override the
/// checks and the two save operations.
class BaseInputDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseInputDialog)

public:
    enum Opt : unsigned char
    {
        New = 0,
        Edit = 1,
        View = 2
    };

    explicit BaseInputDialog(QWidget* parent = nullptr);
    ~BaseInputDialog() override;

    /// New record: FOpt 0, caption "新增记录", inputs cleared; then fillDefaults().
    virtual void addRecord();
    /// Edit record: FOpt 1, 新增 disabled, caption "修改记录"; then loadRecord(code).
    virtual void editRecord(const QString& code);
    /// View record: loadRecord(code), every control disabled but 关闭/打印, FOpt 2, caption "查看记录".
    virtual void viewRecord(const QString& code);

    Opt opt() const { return m_opt; }
    /// Runs the 保存 button's flow (CheckInput, then the save for the mode, with its messages).
    void save();
    /// The 新增 button: the dialog is reset for the next record.
    void resetForNew();

    QPushButton* saveButton() const { return m_btnSave; }
    QPushButton* addButton() const { return m_btnAdd; }
    QPushButton* closeButton() const { return m_btnClose; }
    /// The record's new key when the dialog renamed it (修改编码), else empty. A rename is
    /// written at once, whatever way the dialog is left afterwards.
    const QString& renamedKey() const { return m_renamedKey; }

protected:
    /// The box the concrete dialog fills with its fields.
    QWidget* formArea() const { return m_form; }
    /// The code edit (edtCode) of the concrete dialog, focused by 新增 when usable.
    void setCodeEdit(QLineEdit* edit) { m_edtCode = edit; }
    /// Called after the record's key was renamed in the database, so the list shows it.
    void noteRenamed(const QString& newKey) { m_renamedKey = newKey; }

    /// Shows the warning of the first fault, focuses it and returns false.
    virtual bool checkInput() { return true; }
    /// Writes a new record; returns false after showing its own message. May throw.
    virtual bool saveNewRecord() { return true; }
    /// Writes the edited record; returns false after showing its own message. May throw.
    virtual bool saveEditedRecord() { return true; }
    /// Defaults of a new record (automatic code …), after the inputs were cleared.
    virtual void fillDefaults() {}
    /// Loads a record into the fields for editing or viewing.
    virtual void loadRecord(const QString& code) { (void)code; }

private:
    Opt m_opt = New;
    QWidget* m_form = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLineEdit* m_edtCode = nullptr;
    QString m_renamedKey;
};

} // namespace hemu::ui
