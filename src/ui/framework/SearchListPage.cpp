/*
 * Builds the search bar above a list page and turns its inputs into a searchRecord call. The field
 * combo asks the page for its fields each time it drops down, so it always offers what
 * loadSearchFields returns at that moment. The search button and Enter in the key box both run
 * search, which checks that a field is chosen and then passes the field's column, the trimmed key
 * and the 精确查询 tick to the subclass.
 */
#include "ui/framework/SearchListPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Messenger.h"

namespace hemu::ui {

FieldCombo::FieldCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMinimumWidth(120);
}

void FieldCombo::showPopup()
{
    // The signal goes out before the list opens, so fillFields replaces the items first.
    emit aboutToShowPopup();
    QComboBox::showPopup();
}

void FieldCombo::keyPressEvent(QKeyEvent* event)
{
    // Only chosen from the list: typed keys do nothing, Enter moves on, arrows open the list.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QComboBox::keyPressEvent(event);
        return;
    // Down and F4 open the list instead of stepping to the next item, so a field is always picked
    // from the refreshed list.
    case Qt::Key_Down:
    case Qt::Key_F4:
        showPopup();
        return;
    default:
        // Accepting every other key keeps typed letters from jumping to a matching item.
        event->accept();
    }
}

SearchListPage::SearchListPage(QWidget* parent) : BaseListPage(parent)
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询字段 "), this));
    m_cbbField = new FieldCombo(this);
    m_cbbField->setObjectName(QStringLiteral("cbbField"));
    bar->addWidget(m_cbbField);
    bar->addSpacing(8);
    bar->addWidget(new QLabel(QStringLiteral("查询内容"), this));
    m_edtKey = new QLineEdit(this);
    m_edtKey->setObjectName(QStringLiteral("edtKey"));
    m_edtKey->setProperty("keepsEnter", true);
    m_edtKey->setMinimumWidth(200);
    bar->addWidget(m_edtKey);
    m_cbxLike = new QCheckBox(QStringLiteral("精确查询"), this);
    m_cbxLike->setObjectName(QStringLiteral("cbxLike"));
    bar->addWidget(m_cbxLike);
    m_btnSearch = new QPushButton(QStringLiteral("查找(&S)"), this);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setAutoDefault(false);
    bar->addWidget(m_btnSearch);
    bar->addStretch();
    topArea()->addLayout(bar);

    connect(m_cbbField, &FieldCombo::aboutToShowPopup, this, &SearchListPage::fillFields);
    connect(m_btnSearch, &QPushButton::clicked, this, &SearchListPage::search);
    connect(m_edtKey, &QLineEdit::returnPressed, this, &SearchListPage::search);
}

void SearchListPage::fillFields()
{
    // The caption is kept so it can be reselected by text after the refill. Signals stay blocked
    // while the items are cleared and added, so no index-change notification fires halfway
    // through. If the old caption is no longer offered, findText gives -1 and the combo is left
    // empty, which search then refuses.
    const QString current = m_cbbField->currentText();
    const QSignalBlocker block(m_cbbField);
    m_cbbField->clear();
    for (const core::SearchField& f : loadSearchFields())
        m_cbbField->addItem(f.caption, f.column);
    m_cbbField->setCurrentIndex(m_cbbField->findText(current));
}

void SearchListPage::search()
{
    if (m_cbbField->currentText().trimmed().isEmpty()) {
        ShowTip(QStringLiteral("请选择查询字段。"));
        // The list is opened through the override, so it is refilled before the user picks.
        m_cbbField->showPopup();
        return;
    }
    searchRecord(m_cbbField->currentData().toString(), m_edtKey->text().trimmed(), m_cbxLike->isChecked());
}

} // namespace hemu::ui
