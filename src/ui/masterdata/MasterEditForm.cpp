/*
 * Places label-and-widget pairs on the form's grid layout. Each builder adds a caption label at
 * (row, col) and its widget at col + 1, names both, and makes the label the widget's buddy. picker
 * builds on edit, and edit builds on label, so every field follows the same caption and length
 * rules.
 */
#include "ui/masterdata/MasterEditForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "data/Dm.h"
#include "ui/framework/DataGrid.h"

namespace hemu::ui {

void limitToColumn(QLineEdit* edit, const QString& table, const QString& column)
{
    // Without a table, a column or an open account set the edit stays unlimited, and so does a
    // reported width of zero or less.
    if (table.isEmpty() || column.isEmpty() || !Dm::hasCurrent())
        return;
    if (const int width = Dm::current().columnWidth(table, column); width > 0)
        edit->setMaxLength(width);
}

MasterEditForm::MasterEditForm(QWidget* form, const DataGrid* listGrid, const QString& table)
    : m_form(form), m_listGrid(listGrid), m_table(table), m_grid(new QGridLayout(form))
{
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    // Columns 1 and 3 hold the fields of two pairs per row, so they share the spare width while
    // the label columns 0 and 2 keep their natural width.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
}

QLabel* MasterEditForm::label(const QString& text, const QString& field, int row, int col)
{
    QString caption = text;
    // The list grid's title replaces `text` only when `field` is one of its columns and that title
    // is not blank after trimming.
    if (m_listGrid && !field.isEmpty()) {
        const int c = m_listGrid->columnOf(field);
        if (c >= 0 && !m_listGrid->titleOf(c).trimmed().isEmpty())
            caption = m_listGrid->titleOf(c).trimmed();
    }
    auto* l = new QLabel(caption, m_form);
    m_grid->addWidget(l, row, col);
    return l;
}

QLineEdit* MasterEditForm::edit(const QString& name, const QString& text, const QString& field, int row,
                                int col, int span)
{
    QLabel* l = label(text, field, row, col);
    // The label name replaces the widget name's first three characters with "lbl": "edtName" gives
    // "lblName".
    l->setObjectName(QStringLiteral("lbl") + name.mid(3));
    auto* e = new QLineEdit(m_form);
    e->setObjectName(name);
    limitToColumn(e, m_table, field);
    l->setBuddy(e);
    m_grid->addWidget(e, row, col + 1, 1, span);
    return e;
}

QComboBox* MasterEditForm::choice(const QString& name, const QString& text, const QString& field,
                                  const QStringList& items, int row, int col)
{
    QLabel* l = label(text, field, row, col);
    l->setObjectName(QStringLiteral("lbl") + name.mid(3));
    auto* c = new QComboBox(m_form);
    c->setObjectName(name);
    c->setEditable(false);
    c->addItems(items);
    l->setBuddy(c);
    m_grid->addWidget(c, row, col + 1);
    return c;
}

QLineEdit* MasterEditForm::picker(const QString& name, const QString& text, const QString& field, int row,
                                  int col)
{
    QLineEdit* e = edit(name, text, field, row, col);
    e->setReadOnly(true);
    // The trailing action only carries the icon and the widget name plus "Button"; this method
    // connects it to nothing.
    auto* a = e->addAction(m_form->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                           QLineEdit::TrailingPosition);
    a->setObjectName(name + QStringLiteral("Button"));
    return e;
}

} // namespace hemu::ui
