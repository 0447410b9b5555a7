#pragma once

#include <QDialog>

namespace hemu::ui {

class ClassTreeView;

/// The class picker (TfrmClassSelect, caption "选择") of goods, customer and employee
/// classes, where classes can also be added, renamed and deleted.
class ClassSelectDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassSelectDialog)

public:
    explicit ClassSelectDialog(const QString& classTable, QWidget* parent = nullptr);

    /// Shows the picker modally for a class table; returns "ID)name" or empty (ShowMe + GetClass).
    static QString showMe(const QString& classTable, QWidget* parent = nullptr);

    QString getClass() const { return m_result; }
    ClassTreeView* tree() const { return m_tree; }

    /// "选择分类" (also double click and Enter).
    void choose();
    void addSibling();
    void addChild();
    void renameClass();
    void deleteClass();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_table;
    QString m_result;
    ClassTreeView* m_tree = nullptr;
};

} // namespace hemu::ui
