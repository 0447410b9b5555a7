#pragma once

#include <memory>

#include "data/fb/ResultSet.h"
#include "ui/framework/BaseListPage.h"

namespace hemu::ui {

class BaseInputDialog;

/// A master-data list of every record without tree or search (the warehouse and account
/// lists): rows whose state column is false are drawn grey, the record dialog adds, changes
/// and shows, and the list reloads keeping the cursor near its row. Concrete pages give the
/// rows, the dialog and the deletion.
class MasterPlainListPage : public BaseListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MasterPlainListPage)

public:
    /// keyColumn: the column the dialog opens a record by; noRow: the warning of 修改/查看 on
    /// an empty list.
    MasterPlainListPage(const QString& stateColumn, const QString& keyColumn, const QString& noRow,
                        QWidget* parent = nullptr);

    void addRecord() override;
    void editRecord() override;
    void viewRecord() override;
    void refreshRecord() override;

    /// The key of the current row, empty when none.
    QString currentKey() const;

protected:
    /// Loads the list, then the layout, captions and rights.
    void startUp();
    /// False, after the warning, when the list has no current row to act on.
    bool checkCurrentRow() const;

    /// Every record of the list; throws DbError.
    virtual fb::ResultSet listRows() const = 0;
    /// The record dialog of the list.
    virtual std::unique_ptr<BaseInputDialog> makeEditDialog() = 0;

private:
    QString m_keyColumn;
    QString m_noRow;
};

} // namespace hemu::ui
