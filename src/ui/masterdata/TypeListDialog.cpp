/*
 * Provides a modal list of the names in one lookup list, and a small dialog that adds or renames
 * one entry. Each grid row shows the name and keeps the row id in Qt::UserRole. Add, edit and
 * delete each finish with reload, which fetches the list again and tries to keep the same row
 * index. BaseInputDialog drives checkInput and the two save methods of EditTypeDialog. choose
 * stores the trimmed name and accepts the dialog, and showMe returns that name to its caller.
 */
#include "ui/masterdata/TypeListDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/masterdata/TypeService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "ui/framework/FormBehaviour.h"

namespace hemu::ui {

EditTypeDialog::EditTypeDialog(int type, QWidget* parent) : BaseInputDialog(parent), m_type(type)
{
    setObjectName(QStringLiteral("frmEditType"));
    auto* form = new QFormLayout(formArea());
    m_edtName = new QLineEdit(formArea());
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMinimumWidth(240);
    m_edtName->setProperty("keepsEnter", true);
    form->addRow(QStringLiteral("输入名称"), m_edtName);
    // Pressing Enter in the name edit saves at once through returnPressed.
    connect(m_edtName, &QLineEdit::returnPressed, this, &BaseInputDialog::save);
}

void EditTypeDialog::setRecord(int id, const QString& name)
{
    m_id = id;
    m_edtName->setText(name);
}

bool EditTypeDialog::checkInput()
{
    // A name made only of spaces counts as empty. Only this check trims the text; insert and
    // rename receive the text as typed.
    if (m_edtName->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("名称不能为空。"));
        m_edtName->setFocus();
        return false;
    }
    return true;
}

bool EditTypeDialog::saveNewRecord()
{
    try {
        core::typelist::insert(Dm::current().connection(), m_type, m_edtName->text());
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    // m_saved counts the successful saves made during this dialog's life, and savedCount exposes
    // it.
    ++m_saved;
    return true;
}

bool EditTypeDialog::saveEditedRecord()
{
    try {
        // Renames the row whose id setRecord supplied. m_id stays 0 if setRecord was never called.
        core::typelist::rename(Dm::current().connection(), m_id, m_edtName->text());
    } catch (const fb::DbError& e) {
        ShowWarning(QStringLiteral("提示：") + e.message());
        return false;
    }
    ++m_saved;
    return true;
}

TypeListDialog::TypeListDialog(int type, QWidget* parent) : QDialog(parent), m_type(type)
{
    setObjectName(QStringLiteral("frmGroup"));
    setWindowTitle(core::typelist::caption(type));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(420, 420);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setColumnCount(1);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("名称")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only, so every change goes through EditTypeDialog.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);

    auto* buttons = new QVBoxLayout;
    // Each entry gives a button's object name, caption and slot. A null slot marks 关闭, which is
    // wired to reject instead.
    struct B
    {
        const char* name;
        const char* caption;
        void (TypeListDialog::*slot)();
    };
    const B list[] = {{"btnAdd", "新增(&A)", &TypeListDialog::addRecord},
                      {"btnMod", "修改(&M)", &TypeListDialog::editRecord},
                      {"btnDel", "删除(&D)", &TypeListDialog::deleteRecord},
                      {"btnClose", "关闭(&C)", nullptr},
                      {"btnSelect", "选择(&S)", &TypeListDialog::choose}};
    for (const B& b : list) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        // With autoDefault off, no button becomes the dialog's default and takes the Enter key.
        button->setAutoDefault(false);
        if (b.slot)
            connect(button, &QPushButton::clicked, this, b.slot);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // A double-click chooses the row, the same as 选择.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    installFormBehaviour(this);
    // The rows are loaded during construction, so the list is filled before exec shows it.
    reload();
}

QString TypeListDialog::showMe(int type, QWidget* parent)
{
    TypeListDialog dlg(type, parent);
    // The result of exec is ignored. chosenName stays empty unless choose accepted a non-blank
    // name.
    dlg.exec();
    return dlg.chosenName();
}

void TypeListDialog::reload()
{
    // The row index is remembered, not the id. After a delete the cursor therefore lands on
    // whatever row now holds that position. With no current row, keep is -1 and is clamped to 0.
    const int keep = m_grid->currentRow();
    // The grid is cleared before loading. If load throws, no old rows remain.
    m_grid->setRowCount(0);
    try {
        const fb::ResultSet rs = core::typelist::load(Dm::current().connection(), m_type);
        m_grid->setRowCount(rs.size());
        for (int r = 0; r < rs.size(); ++r) {
            auto* item = new QTableWidgetItem(rs.value(r, 1).toString());
            // Column 0 of the result is the id, kept hidden in UserRole. Column 1 is the name
            // shown in the grid.
            item->setData(Qt::UserRole, rs.value(r, 0).toInt());
            m_grid->setItem(r, 0, item);
        }
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(std::clamp(keep, 0, m_grid->rowCount() - 1), 0);
}

void TypeListDialog::addRecord()
{
    EditTypeDialog dlg(m_type, this);
    dlg.addRecord();
    dlg.exec();
    // reload runs whether or not the dialog saved anything.
    reload();
}

void TypeListDialog::editRecord()
{
    // item() returns null for row -1, so having no selection leads to the warning.
    const QTableWidgetItem* item = m_grid->item(m_grid->currentRow(), 0);
    if (!item) {
        ShowWarning(QStringLiteral("当前没有数据。"));
        return;
    }
    EditTypeDialog dlg(m_type, this);
    dlg.editRecord(QString());
    dlg.setRecord(item->data(Qt::UserRole).toInt(), item->text());
    dlg.exec();
    reload();
}

void TypeListDialog::deleteRecord()
{
    const QTableWidgetItem* item = m_grid->item(m_grid->currentRow(), 0);
    // With no current row, delete does nothing and shows no message.
    if (!item)
        return;
    if (!AskYesNo(QStringLiteral("确定要删除选中的项目吗？")))
        return;
    try {
        core::typelist::remove(Dm::current().connection(), item->data(Qt::UserRole).toInt());
    } catch (const fb::DbError& e) {
        ShowError(e.message());
    }
    reload();
}

void TypeListDialog::choose()
{
    const QTableWidgetItem* item = m_grid->item(m_grid->currentRow(), 0);
    // A blank name cannot be chosen, and the dialog stays open.
    if (!item || item->text().trimmed().isEmpty())
        return;
    m_className = item->text().trimmed();
    accept();
}

} // namespace hemu::ui
