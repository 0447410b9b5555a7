#pragma once

#include <QDialog>

#include "ui/framework/BaseInputDialog.h"

class QLineEdit;
class QTableWidget;

namespace hemu::ui {

/// The edit dialog of one lookup-list name (TfrmEditType): one labelled edit "输入名称".
class EditTypeDialog final : public BaseInputDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditTypeDialog)

public:
    EditTypeDialog(int type, QWidget* parent = nullptr);

    void setRecord(int id, const QString& name);
    QLineEdit* nameEdit() const { return m_edtName; }
    int savedCount() const { return m_saved; }

protected:
    bool checkInput() override;
    bool saveNewRecord() override;
    bool saveEditedRecord() override;

private:
    int m_type;   // FType
    int m_id = 0; // row being edited
    int m_saved = 0;
    QLineEdit* m_edtName = nullptr;
};

/// The list window of a lookup list (TfrmGroup), modal, with 新增, 修改, 删除, 关闭, 选择.
class TypeListDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TypeListDialog)

public:
    explicit TypeListDialog(int type, QWidget* parent = nullptr);

    /// Shows the list modally (ShowME); returns the chosen name, empty when none (FClassName).
    static QString showMe(int type, QWidget* parent = nullptr);

    QString chosenName() const { return m_className; }
    QTableWidget* grid() const { return m_grid; }

    void reload();
    void addRecord();
    void editRecord();
    void deleteRecord();
    void choose();

private:
    int m_type;
    QString m_className;
    QTableWidget* m_grid = nullptr;
};

} // namespace hemu::ui
