/*
 * A dialog that adds an operator account or edits an existing one. The operator's name comes only
 * from an employee picker, which is a process-wide replaceable function and defaults to a list
 * read from the database. When editing, the constructor loads the stored name, state and note. An
 * event filter blocks disallowed password characters as they are typed. save gathers the fields
 * into an OperatorForm and checks it first, then adds or edits. The dialog closes with accept only
 * on success.
 */
#include "ui/admin/EditUserDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/admin/OperatorService.h"
#include "core/app/LoginService.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

namespace hemu::ui {

namespace {

/// A plain list of the employees in service, until the employee picker takes over.
EditUserDialog::EmployeePick pickFromList(QWidget* parent)
{
    // Returns the chosen employee's code and name. Returns nullopt on cancel, when no row is
    // selected, or after showing a database error.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmSelectEmp"));
    dialog.setWindowTitle(QStringLiteral("员工选择"));
    dialog.resize(420, 360);
    auto* table = new QTableWidget(&dialog);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("职员工号"), QStringLiteral("职员姓名")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    try {
        const auto employees = core::operators::employeesInUse(Dm::current().connection());
        table->setRowCount(int(employees.size()));
        for (int i = 0; i < int(employees.size()); ++i) {
            table->setItem(i, 0, new QTableWidgetItem(employees[size_t(i)].first));
            table->setItem(i, 1, new QTableWidgetItem(employees[size_t(i)].second));
        }
    } catch (const fb::DbError& e) {
        ShowError(e.message(), caption::error());
        // Returns before the list dialog is ever shown.
        return std::nullopt;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("选择"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    // Pressing OK with no row selected gives currentRow() -1, which returns nullopt just like
    // Cancel.
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0)
        return std::nullopt;
    const int row = table->currentRow();
    return std::make_pair(table->item(row, 0)->text(), table->item(row, 1)->text());
}

EditUserDialog::EmployeePicker& picker()
{
    // A single function-local picker for the process, set to pickFromList on first use.
    static EditUserDialog::EmployeePicker p = pickFromList;
    return p;
}

} // namespace

void EditUserDialog::setEmployeePicker(EmployeePicker p)
{
    // An empty function restores the default, so chooseEmployee always has something to call.
    picker() = p ? std::move(p) : EmployeePicker(pickFromList);
}

EditUserDialog::EmployeePicker EditUserDialog::employeePicker()
{
    return picker();
}

EditUserDialog::EditUserDialog(bool adding, const QString& code, QWidget* parent)
    : QDialog(parent), m_adding(adding), m_code(code.trimmed())
{
    setObjectName(QStringLiteral("frmEditUser"));
    setWindowTitle(adding ? QStringLiteral("新增操作员") : QStringLiteral("修改操作员"));
    setMinimumWidth(400);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    // Read-only: the name changes only through setEmployee or load.
    m_name->setReadOnly(true);
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("btnSelectEmp"));
    pick->setText(QStringLiteral("..."));
    connect(pick, &QToolButton::clicked, this, &EditUserDialog::chooseEmployee);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name);
    nameRow->addWidget(pick);

    auto passwordField = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        // Both password fields route their key presses through eventFilter.
        e->installEventFilter(this);
        if (!m_adding)
            e->setPlaceholderText(QStringLiteral("不修改密码请留空"));
        return e;
    };
    m_password = passwordField(QStringLiteral("edtPassword"));
    m_password2 = passwordField(QStringLiteral("edtPassword2"));
    m_state = new QComboBox(this);
    m_state->setObjectName(QStringLiteral("cbbState"));
    // Index 0 means in use and index 1 means disabled. load maps useState 1 to index 0, and save
    // passes the text, not the index.
    m_state->addItems({QStringLiteral("使用"), QStringLiteral("停用")});
    m_question = new QComboBox(this);
    m_question->setObjectName(QStringLiteral("cbbWenTi"));
    m_question->setEditable(true);
    m_question->addItems(core::LoginService::standardQuestions());
    // Starts with no question chosen. It is editable, so a question of the user's own can be
    // typed.
    m_question->setCurrentIndex(-1);
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("edtDaan"));
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("edtNote"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选择操作员"), nameRow);
    form->addRow(QStringLiteral("输入密码 "), m_password);
    form->addRow(QStringLiteral("再次输入密码"), m_password2);
    form->addRow(QStringLiteral("使用状态 "), m_state);
    form->addRow(QStringLiteral("提示问题 "), m_question);
    form->addRow(QStringLiteral("问题答案"), m_answer);
    form->addRow(QStringLiteral("用户描述 "), m_note);
    auto* hint = new QLabel(QStringLiteral("提示：提示问题、问题答案用于找回密码"), this);
    hint->setStyleSheet(QStringLiteral("color: #C0392B;"));

    auto* saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    auto* exitButton = new QPushButton(QStringLiteral("退出(&E)"), this);
    exitButton->setObjectName(QStringLiteral("btnExit"));
    // With auto-default off, Enter in a field does not press Save or Exit.
    saveButton->setAutoDefault(false);
    exitButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &EditUserDialog::save);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    // When adding, the fields start blank and the code comes later from the picker.
    if (!m_adding)
        load();
}

void EditUserDialog::load()
{
    try {
        // An operator that is not found leaves the fields blank without a message. Question and
        // answer are never loaded.
        const std::optional<core::OperatorRow> op = core::operators::find(Dm::current().connection(), m_code);
        if (!op)
            return;
        m_name->setText(op->name);
        m_state->setCurrentIndex(op->useState == 1 ? 0 : 1);
        m_note->setText(op->note);
    } catch (const fb::DbError& e) {
        ShowError(e.message(), caption::error());
    }
}

void EditUserDialog::chooseEmployee()
{
    // A cancelled pick (nullopt) leaves code and name unchanged.
    if (const EmployeePick chosen = picker()(this))
        setEmployee(chosen->first, chosen->second);
}

void EditUserDialog::setEmployee(const QString& code, const QString& name)
{
    // Editing keeps the operator's code; only the name follows the chosen employee.
    if (m_adding)
        m_code = code.trimmed();
    m_name->setText(name.trimmed());
}

bool EditUserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_password || watched == m_password2) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text) {
            // Control characters such as backspace pass so editing still works. Keys like arrows
            // carry empty text and skip the loop.
            if (c.unicode() < 0x20)
                continue; // backspace, tab, Enter
            if (!core::operators::isPasswordChar(c)) {
                ShowWarning(QStringLiteral("非法的密码字符。"), caption::warning());
                // Returning true swallows the whole key event, so the character is never inserted.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditUserDialog::save()
{
    core::OperatorForm form;
    form.code = m_code;
    form.name = m_name->text();
    form.password = m_password->text();
    form.password2 = m_password2->text();
    form.state = m_state->currentText();
    form.question = m_question->currentText();
    form.answer = m_answer->text();
    form.note = m_note->text();
    fb::Connection& connection = Dm::current().connection();
    try {
        // check returns the first problem found with its field. Code has no widget of its own, so
        // it focuses the name row like Name does, and a password mismatch focuses the second
        // field.
        if (const auto fault = core::operators::check(connection, form, m_adding)) {
            ShowWarning(fault->message, caption::warning());
            switch (fault->field) {
            case core::OperatorField::Code:
            case core::OperatorField::Name:
                m_name->setFocus();
                break;
            case core::OperatorField::Password:
                m_password2->setFocus();
                break;
            case core::OperatorField::State:
                m_state->setFocus();
                break;
            case core::OperatorField::Question:
                m_question->setFocus();
                break;
            case core::OperatorField::Answer:
                m_answer->setFocus();
                break;
            }
            return;
        }
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()), caption::error());
        return;
    }
    if (m_adding) {
        try {
            core::operators::add(connection, form);
        } catch (const std::exception& e) {
            // A DbError shows its message(); any other exception shows what().
            const QString text = dynamic_cast<const fb::DbError*>(&e)
                                     ? static_cast<const fb::DbError&>(e).message()
                                     : QString::fromUtf8(e.what());
            // The detailed text appears as a tip, followed by a generic failure message.
            ShowTip(QStringLiteral("错误信息:") + text, caption::tip());
            ShowError(QStringLiteral("添加用户失败，请关闭该窗口重试。"), caption::error());
            return;
        }
        ShowNotice(QStringLiteral("添加操作员成功，请返回操作员管理界面分配权限。"), caption::tip());
    } else {
        try {
            core::operators::edit(connection, form);
        } catch (const std::exception&) {
            ShowError(QStringLiteral("修改用户失败，请关闭该窗口重试"), caption::error());
            return;
        }
        ShowNotice(QStringLiteral("修改用户成功，请您记住该用户的新信息。"), caption::tip());
    }
    // Reached only after add or edit succeeds; every failure path returns with the dialog still
    // open.
    accept();
}

} // namespace hemu::ui
