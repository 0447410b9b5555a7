#pragma once

#include <vector>

#include <QComboBox>

#include "core/masterdata/GoodsQueries.h"
#include "ui/framework/BaseListPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace hemu::ui {

/// A combo box that can only be chosen from its list and refills itself before it drops down.
class FieldCombo final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldCombo)

public:
    explicit FieldCombo(QWidget* parent = nullptr);
    void showPopup() override;

signals:
    void aboutToShowPopup();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// The list window with a search bar (TfrmBaseBaseInfoLeftManager): 查询字段, 查询内容,
/// 精确查询 and 查找(&S). Concrete windows give their search fields and run the search.
class SearchListPage : public BaseListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListPage)

public:
    explicit SearchListPage(QWidget* parent = nullptr);

    /// The search fields offered in the combo box (LoadSearchFields).
    virtual std::vector<core::SearchField> loadSearchFields() const { return {}; }
    /// Runs a search; an empty value shows every row (SearchRecord).
    virtual void searchRecord(const QString& column, const QString& value, bool exact) = 0;

    /// The 查找 button: refuses a blank field choice, then searches.
    void search();

    FieldCombo* fieldCombo() const { return m_cbbField; }
    QLineEdit* keyEdit() const { return m_edtKey; }
    QCheckBox* exactBox() const { return m_cbxLike; }

private:
    void fillFields();

    FieldCombo* m_cbbField = nullptr;
    QLineEdit* m_edtKey = nullptr;
    QCheckBox* m_cbxLike = nullptr;
    QPushButton* m_btnSearch = nullptr;
};

} // namespace hemu::ui
