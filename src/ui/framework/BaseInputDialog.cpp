/*
 * Runs the new/edit/view cycle of a modal master-data dialog whose form area sits above 保存, 新增 and
 * 关闭. addRecord, editRecord and viewRecord set the mode and caption, then fill the fields through
 * the virtual fillDefaults or loadRecord. save() validates with checkInput, calls the save
 * operation for the current mode and turns thrown exceptions into error messages. A saved new
 * record resets the dialog for the next entry; a saved edit closes it as accepted.
 */
#include "ui/framework/BaseInputDialog.h"

#include <exception>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "data/fb/DbError.h"
#include "ui/framework/FormBehaviour.h"

namespace hemu::ui {
namespace {

// Database errors show their own message; any other exception shows what() decoded as UTF-8.
QString errorText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

BaseInputDialog::BaseInputDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("pnlForm"));
    m_btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    // 新增 starts disabled, and editRecord and resetForNew disable it again.
    m_btnAdd->setEnabled(false);
    m_btnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {m_btnSave, m_btnAdd, m_btnClose}) {
        // With autoDefault off, none of the three becomes the default button that Enter would
        // press while it has focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form, 1);
    layout->addLayout(buttons);

    connect(m_btnSave, &QPushButton::clicked, this, &BaseInputDialog::save);
    connect(m_btnAdd, &QPushButton::clicked, this, &BaseInputDialog::resetForNew);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    installFormBehaviour(this);
}

BaseInputDialog::~BaseInputDialog() = default;

void BaseInputDialog::addRecord()
{
    m_opt = New;
    setWindowTitle(QStringLiteral("新增记录"));
    clearInputs(m_form);
    fillDefaults();
}

void BaseInputDialog::editRecord(const QString& code)
{
    m_opt = Edit;
    m_btnAdd->setEnabled(false);
    setWindowTitle(QStringLiteral("修改记录"));
    loadRecord(code);
}

void BaseInputDialog::viewRecord(const QString& code)
{
    // The record is loaded before setViewOnly, so the fields are filled before the controls are
    // locked.
    loadRecord(code);
    setViewOnly(this);
    m_opt = View;
    setWindowTitle(QStringLiteral("查看记录"));
}

void BaseInputDialog::save()
{
    if (!checkInput())
        return;
    switch (m_opt) {
    case New:
        try {
            // A false return keeps the entered values so they can be corrected. Success clears the
            // form for the next record through resetForNew.
            if (saveNewRecord()) {
                ShowTip(QStringLiteral("保存成功，可继续录入下笔记录。"));
                resetForNew();
            }
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("保存失败，错误信息：") + errorText(e));
        }
        break;
    case Edit:
        try {
            if (saveEditedRecord()) {
                ShowTip(QStringLiteral("保存成功，即将关闭该窗口。"));
                // A successful edit closes the dialog with accept, so the caller can tell it apart
                // from 关闭, which rejects.
                accept();
            }
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("修改失败，错误信息：") + errorText(e));
        }
        break;
    case View:
        ShowError(QStringLiteral("保存失败，不是新增或修改状态。"));
        break;
    }
}

void BaseInputDialog::resetForNew()
{
    m_opt = New;
    setWindowTitle(QStringLiteral("新增记录"));
    clearInputs(m_form);
    // The code edit gets focus only when a subclass registered it with setCodeEdit and it is
    // visible and enabled.
    if (m_edtCode && m_edtCode->isVisible() && m_edtCode->isEnabled())
        m_edtCode->setFocus();
    // Save is enabled again, since view mode leaves it disabled.
    m_btnSave->setEnabled(true);
    m_btnAdd->setEnabled(false);
    fillDefaults();
}

} // namespace hemu::ui
