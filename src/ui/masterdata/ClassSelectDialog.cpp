/*
 * Shows the class tree of one class table, lets the user pick a class other than the top one, and
 * edits the tree in place. Each editing button calls a core::classtree function on the current
 * selection and then reloads the tree. choose() is the only place m_result is set, so showMe
 * returns empty when the dialog closes any other way.
 */
#include "ui/masterdata/ClassSelectDialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/Messenger.h"
#include "core/framework/ClassTree.h"
#include "data/Dm.h"
#include "ui/framework/ClassTreeView.h"
#include "ui/framework/FormBehaviour.h"

namespace hemu::ui {
namespace {

/// Rows 22 pixels high; the selected node is drawn in red.
class RedSelection final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the default width and fixes the height at 22 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 22};
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
            // Painting the highlight in the base colour makes a selected row look unselected apart
            // from its red text.
            option->palette.setColor(QPalette::Highlight, option->palette.color(QPalette::Base));
        }
    }
};

} // namespace

ClassSelectDialog::ClassSelectDialog(const QString& classTable, QWidget* parent)
    : QDialog(parent), m_table(classTable)
{
    setObjectName(QStringLiteral("frmClassSelect"));
    setWindowTitle(QStringLiteral("选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(420, 460);
    m_tree = new ClassTreeView(this);
    m_tree->setTable(classTable);
    m_tree->setItemDelegate(new RedSelection(m_tree));
    m_tree->setProperty("keepsEnter", true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    auto* buttons = new QVBoxLayout;
    // One entry per button: object name, caption and the slot its clicked signal connects to,
    // listed top to bottom in the order shown.
    struct B
    {
        const char* name;
        const char* caption;
        void (ClassSelectDialog::*slot)();
    };
    const B list[] = {{"btnSelect", "选择分类", &ClassSelectDialog::choose},
                      {"btnAddSibling", "新增同级分类", &ClassSelectDialog::addSibling},
                      {"btnAddChild", "新增下级分类", &ClassSelectDialog::addChild},
                      {"btnRename", "修改当前分类", &ClassSelectDialog::renameClass},
                      {"btnDelete", "删除当前分类", &ClassSelectDialog::deleteClass}};
    for (const B& b : list) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    installFormBehaviour(this);
    m_tree->reload();
    m_tree->installEventFilter(this);
}

QString ClassSelectDialog::showMe(const QString& classTable, QWidget* parent)
{
    ClassSelectDialog dlg(classTable, parent);
    dlg.exec();
    return dlg.getClass();
}

bool ClassSelectDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys are consumed, so the tree never sees them; other keys go on as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ClassSelectDialog::choose()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) {
        ShowNotice(QStringLiteral("还没有选中类别，请点击列表中选中一个类别再点此按钮。"));
        return;
    }
    // The top node is refused, so a result names a class below it.
    if (m_tree->isRoot(item)) {
        ShowNotice(QStringLiteral("最顶级类别为系统默认，不能选择。"));
        return;
    }
    // For example, class 12 named 饮料 gives "12)饮料".
    m_result = QString::number(ClassTreeView::classId(item)) + QLatin1Char(')') + item->text(0);
    accept();
}

void ClassSelectDialog::addSibling()
{
    // The tree is reloaded afterwards whatever the call did, so it shows the table as stored.
    core::classtree::addSibling(Dm::current().connection(), m_table, m_tree->selection(), classNameAsker());
    m_tree->reload();
}

void ClassSelectDialog::addChild()
{
    core::classtree::addChild(Dm::current().connection(), m_table, m_tree->selection(), classNameAsker());
    m_tree->reload();
}

void ClassSelectDialog::renameClass()
{
    core::classtree::renameSelected(Dm::current().connection(), m_table, m_tree->selection(),
                                    classNameAsker());
    m_tree->reload();
}

void ClassSelectDialog::deleteClass()
{
    if (!AskYesNo(QStringLiteral("是否删除当前选中的类别？")))
        return;
    // A class table with no data table ends the deletion silently, after the user has already
    // agreed.
    const QString dataTable = core::classtree::dataTableFor(m_table);
    if (dataTable.isEmpty())
        return;
    core::classtree::deleteSelected(Dm::current().connection(), m_table, dataTable, m_tree->selection());
    m_tree->reload();
}

} // namespace hemu::ui
