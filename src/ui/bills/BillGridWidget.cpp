/*
 * Builds the bill line grid on QTableWidget with its own delegate. The delegate creates each
 * cell's line editor, writes the formatted text back when the cell is left and queues cellLeft,
 * and paints the rows. The widget keeps the editable and numeric column sets, the locked flag and
 * the formatter. It moves two tool buttons, children of the viewport, onto the current cell
 * whenever the cell, the scroll position, the size or the lock changes. Editors carry their cell
 * as properties and pass through eventFilter, which turns Enter into enterPressed and other key
 * releases into typed. data and setData copy the texts to and from bills::BillGrid.
 */
#include "ui/bills/BillGridWidget.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace hemu::ui {

/// Editors of the line grid: a plain line edit, limited to number characters in numeric
/// columns, that reports Enter and every key release to the grid.
class BillGridDelegate final : public QStyledItemDelegate
{
public:
    // The delegate is a friend of the grid and reads m_numeric, formatted, buttonWidthIn and
    // editorCreated directly.
    explicit BillGridDelegate(BillGridWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // The pattern accepts any mix of digits, dots and minus signs, including empty or partial
        // numbers such as "-" or "1.". The formatter tidies them later.
        if (m_grid->m_numeric.contains(index.column())) {
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.]*")), e));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // The floating button sits at the cell's right end: the text keeps clear of it.
        e->setTextMargins(0, 0, m_grid->buttonWidthIn(index.column()), 0);
        m_grid->editorCreated(e, index.row(), index.column());
        return e;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Leaving the cell shows the number in its display format.
        const QString shown = m_grid->formatted(index.column(), e->text());
        // editorCreated copies each edit into the item as it is typed, so the item usually already
        // equals the editor text. In that case cellLeft is queued only when the formatter changed
        // the text.
        const bool changed = model->data(index).toString() != shown || shown != e->text();
        model->setData(index, shown);
        if (changed) {
            const int row = index.row();
            const int column = index.column();
            // The signal is queued, so handlers run from the event loop after this commit returns,
            // not in the middle of it.
            QMetaObject::invokeMethod(
                m_grid, [grid = m_grid, row, column] { emit grid->cellLeft(row, column); },
                Qt::QueuedConnection);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Alternate white and light grey rows, black text two pixels in, a light border.
        painter->fillRect(o.rect, index.row() % 2 == 0 ? QColor(255, 255, 255) : QColor(245, 245, 245));
        if (o.state & QStyle::State_Selected)
            painter->fillRect(o.rect, QColor(204, 232, 255));
        painter->setPen(QColor(215, 215, 215));
        painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
        painter->setPen(Qt::black);
        painter->setFont(o.font);
        const Qt::Alignment align =
            m_grid->m_numeric.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        const bool current = index.row() == m_grid->currentRow() && index.column() == m_grid->currentColumn();
        // Only the current cell shows a button, so only its text is pulled in by the button's
        // width.
        const int button = current ? m_grid->buttonWidthIn(index.column()) : 0;
        painter->drawText(o.rect.adjusted(2, 0, -3 - button, 0), Qt::AlignVCenter | align, o.text);
    }

private:
    BillGridWidget* m_grid;
};

BillGridWidget::BillGridWidget(bills::LineLayout layout, QWidget* parent)
    : QTableWidget(bills::BillGrid::kLineRows, bills::layoutColumns(layout).count, parent), m_layout(layout),
      m_columns(bills::layoutColumns(layout).count)
{
    setObjectName(QStringLiteral("strGrid"));
    setItemDelegate(new BillGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(25);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setFixedHeight(30);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(218,236,249); border: 1px solid "
                       "rgb(215,215,215); padding-left: 6px; }"));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Widths that fit a 916-pixel window, by what a column holds (the layouts place the
    // amount and the note at different positions); users change and keep their own.
    const int common[] = {40, 80, 110, 90, 44, 90, 56, 44, 70, 60};
    // The first ten columns get widths by position. The role columns below then override them; a
    // negative role index means the layout has no such column and it is skipped.
    for (int c = 0; c < m_columns && c < int(std::size(common)); ++c)
        setColumnWidth(c, common[c]);
    const bills::LayoutColumns roles = bills::layoutColumns(layout);
    for (const auto& [column, width] :
         {std::pair{roles.jk, 50}, std::pair{roles.jkPrice, 70}, std::pair{roles.money, 80},
          std::pair{roles.dhQty, 70}, std::pair{roles.note, 110}, std::pair{roles.cost, 70}})
        if (column >= 0 && column < m_columns)
            setColumnWidth(column, width);
    // Column 0 shows the line number r + 1, so row 0 shows "1". Editable flags are set later by
    // setEditableColumns.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < m_columns; ++c)
            setItem(r, c, new QTableWidgetItem(c == 0 ? QString::number(r + 1) : QString()));
    }

    // The buttons are viewport children so visualRect coordinates position them directly. They
    // stay hidden until placeButtons shows one.
    m_btnSelectSP = new QToolButton(viewport());
    m_btnSelectSP->setObjectName(QStringLiteral("btnSelectSP"));
    m_btnSelectSP->setText(QStringLiteral("..."));
    m_btnSelectSP->setToolTip(QStringLiteral("选择商品"));
    m_btnSelectSP->setFocusPolicy(Qt::NoFocus);
    m_btnSelectSP->setCursor(Qt::PointingHandCursor);
    m_btnSelectSP->hide();
    m_btnSelectPrice = new QToolButton(viewport());
    m_btnSelectPrice->setObjectName(QStringLiteral("btnSelectPrice"));
    m_btnSelectPrice->setText(QStringLiteral("..."));
    m_btnSelectPrice->setToolTip(QStringLiteral("近期价格"));
    m_btnSelectPrice->setFocusPolicy(Qt::NoFocus);
    m_btnSelectPrice->setCursor(Qt::PointingHandCursor);
    m_btnSelectPrice->hide();
    connect(m_btnSelectSP, &QToolButton::clicked, this, &BillGridWidget::goodsButtonClicked);
    connect(m_btnSelectPrice, &QToolButton::clicked, this, &BillGridWidget::priceButtonClicked);
    connect(this, &QTableWidget::currentCellChanged, this, [this] { placeButtons(); });
}

void BillGridWidget::setTitles(const QStringList& titles)
{
    setHorizontalHeaderLabels(titles);
    // Whenever the layout has a cost column, it is hidden after the titles are set.
    const int cost = bills::layoutColumns(m_layout).cost;
    if (cost >= 0)
        setColumnHidden(cost, true);
}

QStringList BillGridWidget::titles() const
{
    QStringList t;
    for (int c = 0; c < columnCount(); ++c)
        t << (horizontalHeaderItem(c) ? horizontalHeaderItem(c)->text() : QString());
    return t;
}

void BillGridWidget::setEditableColumns(const QSet<int>& columns, const QSet<int>& numeric)
{
    m_editable = columns;
    m_numeric = numeric;
    // Only rows that already exist are updated here. Rows that setData adds later take their flags
    // from m_editable at that time.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (QTableWidgetItem* it = item(r, c))
                it->setFlags(m_editable.contains(c) ? it->flags() | Qt::ItemIsEditable
                                                    : it->flags() & ~Qt::ItemIsEditable);
        }
    }
}

void BillGridWidget::setLocked(bool locked)
{
    m_locked = locked;
    setEditTriggers(locked ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    if (locked && state() == QAbstractItemView::EditingState)
        closePersistentEditor(currentItem());
    placeButtons();
}

void BillGridWidget::setGoodsButtonHidden(bool hidden)
{
    m_goodsHidden = hidden;
    placeButtons();
}

bills::BillGrid BillGridWidget::data() const
{
    // This is a snapshot of every cell's text, including the line numbers in column 0.
    bills::BillGrid g(m_layout, rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < m_columns; ++c)
            g.setCell(r, c, text(r, c));
    }
    return g;
}

void BillGridWidget::setData(const bills::BillGrid& g)
{
    // Signals are blocked so filling the cells emits no item or cell signals, and the viewport is
    // refreshed explicitly at the end.
    const QSignalBlocker block(this);
    // The row count can grow or shrink. New rows get empty items whose editable flag follows
    // m_editable, and the loop below then fills them, column 0 included.
    if (rowCount() != g.rowCount()) {
        const int old = rowCount();
        setRowCount(g.rowCount());
        for (int r = old; r < g.rowCount(); ++r) {
            for (int c = 0; c < m_columns; ++c) {
                auto* it = new QTableWidgetItem;
                if (!m_editable.contains(c))
                    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                setItem(r, c, it);
            }
        }
    }
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Only cells whose text differs are written.
            if (text(r, c) != g.cell(r, c))
                setText(r, c, g.cell(r, c));
        }
    }
    growColumnsToContent();
    viewport()->update();
}

void BillGridWidget::growColumnsToContent()
{
    constexpr int kMaxWidth = 300;
    const QFontMetrics fm(font());
    // Column 0, the line number, keeps its width.
    for (int c = 1; c < m_columns; ++c) {
        if (isColumnHidden(c))
            continue;
        int needed = 0;
        for (int r = 0; r < rowCount(); ++r) {
            const QTableWidgetItem* it = item(r, c);
            if (it && !it->text().isEmpty())
                needed = std::max(needed, fm.horizontalAdvance(it->text()));
        }
        if (needed == 0)
            continue;
        // Example: a 100-pixel text in goods column 1 while unlocked needs 100 + 8 + 23 = 131
        // pixels. Widths are capped at 300, and a column already wider is left as it is.
        needed = std::min(needed + 8 + buttonWidthIn(c), kMaxWidth);
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
    }
}

QString BillGridWidget::text(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void BillGridWidget::setText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* it = item(row, column))
        it->setText(text);
}

void BillGridWidget::placeButtons()
{
    m_btnSelectSP->hide();
    m_btnSelectPrice->hide();
    // A locked or disabled grid shows no button.
    if (m_locked || !isEnabled())
        return;
    const int r = currentRow();
    const int c = currentColumn();
    if (r < 0 || c < 0)
        return;
    const QRect cell = visualRect(model()->index(r, c));
    // When the current cell is scrolled out of the viewport, both buttons stay hidden.
    if (!cell.isValid() || !viewport()->rect().intersects(cell))
        return;
    QToolButton* b = nullptr;
    if ((c == 1 || c == 2) && !m_goodsHidden)
        b = m_btnSelectSP;
    else if (c == bills::LayoutColumns::kPrice && m_priceButton)
        b = m_btnSelectPrice;
    if (!b)
        return;
    // The button is a square one pixel inside the cell's top edge, at its right end. With 25-pixel
    // rows h is 23.
    const int h = cell.height() - 2;
    b->setGeometry(cell.right() - h, cell.top() + 1, h, h);
    b->show();
    b->raise();
}

QString BillGridWidget::formatted(int column, const QString& text) const
{
    // Text passes through unchanged unless a formatter is set and the column is numeric.
    return m_formatter && m_numeric.contains(column) ? m_formatter(column, text) : text;
}

int BillGridWidget::buttonWidthIn(int column) const
{
    if (m_locked)
        return 0;
    const bool goods = (column == 1 || column == 2) && !m_goodsHidden;
    const bool price = column == bills::LayoutColumns::kPrice && m_priceButton;
    // The default row height minus 2 (23 pixels) matches the button's side while rows keep their
    // default height.
    return goods || price ? verticalHeader()->defaultSectionSize() - 2 : 0;
}

void BillGridWidget::goTo(int row, int column)
{
    // A cell outside the grid is ignored.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    setCurrentCell(row, column);
    // The editor opens only on an editable column of an unlocked grid; otherwise just the caret
    // moves.
    if (!m_locked && m_editable.contains(column))
        edit(model()->index(row, column));
}

void BillGridWidget::editorCreated(QWidget* editor, int row, int column)
{
    // These properties let eventFilter know which cell a key came from.
    editor->setProperty("gridRow", row);
    editor->setProperty("gridColumn", column);
    editor->installEventFilter(this);
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // Each keystroke goes into the item with signals blocked, so text() sees the typing before
        // the editor commits and no item signal fires.
        connect(e, &QLineEdit::textEdited, this, [this, row, column](const QString& t) {
            const QSignalBlocker block(this);
            setText(row, column, t);
        });
    }
    // The floating button stays clickable over the editor.
    m_btnSelectSP->raise();
    m_btnSelectPrice->raise();
}

bool BillGridWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = editor->property("gridRow").toInt();
        const int column = editor->property("gridColumn").toInt();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // On Enter the text is formatted in both the editor and the item before enterPressed. The
        // event is consumed so the view does not also act on the key.
        if (event->type() == QEvent::KeyPress && enter) {
            {
                const QSignalBlocker block(this);
                const QString shown = formatted(column, editor->text());
                editor->setText(shown);
                setText(row, column, shown);
            }
            emit enterPressed(row, column);
            return true;
        }
        // Returning false still delivers the release to the editor.
        if (event->type() == QEvent::KeyRelease && !enter) {
            emit typed(row, column);
            return false;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void BillGridWidget::keyPressEvent(QKeyEvent* event)
{
    // This is Enter on the grid itself while no editor has focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit enterPressed(currentRow(), currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void BillGridWidget::scrollContentsBy(int dx, int dy)
{
    // After a scroll or resize the current cell has moved, so the buttons are placed again.
    QTableWidget::scrollContentsBy(dx, dy);
    placeButtons();
}

void BillGridWidget::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    placeButtons();
}

} // namespace hemu::ui
