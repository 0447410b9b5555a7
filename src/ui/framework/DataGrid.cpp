/*
 * Implements a read-only grid in which a RowsModel holds the rows, a sort proxy orders them by raw
 * values, and a GridView shows the proxy, with a footer widget beneath that paints column sums.
 * Row numbers in the public interface are source rows, mapped through the proxy in both
 * directions. Column layouts (visual order, width, visibility) are stored per name in an INI-style
 * file. restoreLayout falls back to content-fit widths when no layout exists, and the grid then
 * keeps widening columns on each reload. saveLayout does nothing until the model is loaded, and
 * restoreLayout without loaded rows takes the content-fit path.
 */
#include "ui/framework/DataGrid.h"

#include <algorithm>

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "data/Dm.h"
#include "ui/framework/RowsModel.h"

namespace hemu::ui {

/// Sorts by the raw values: numbers as numbers, texts in the Chinese collation.
class GridSortProxy final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QVariant a = left.data(RowsModel::RawRole);
        const QVariant b = right.data(RowsModel::RawRole);
        // Null or invalid values sort before everything else; two nulls compare as equal, since
        // neither is less.
        if (!a.isValid() || a.isNull())
            return b.isValid() && !b.isNull();
        if (!b.isValid() || b.isNull())
            return false;
        // If either side is a Decimal, both are converted to Decimal, so money values compare
        // exactly rather than through double.
        if (a.metaType() == QMetaType::fromType<Decimal>() || b.metaType() == QMetaType::fromType<Decimal>())
            return fb::toDecimal(a) < fb::toDecimal(b);
        // Only the left value's type chooses the branch below.
        const int ta = a.metaType().id();
        if (ta == QMetaType::Int || ta == QMetaType::LongLong || ta == QMetaType::Double)
            return a.toDouble() < b.toDouble();
        // false sorts before true.
        if (ta == QMetaType::Bool)
            return !a.toBool() && b.toBool();
        if (ta == QMetaType::QDate)
            return a.toDate() < b.toDate();
        // Any other type compares as text in the locale-aware collation.
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    }
};

// Widest a column grows by its content when the user has no layout saved.
constexpr int kMaxDefaultWidth = 320;

/// The footer row under the grid: each summed column shows its total below the column.
class GridFooter final : public QWidget
{
public:
    GridFooter(GridView* view, RowsModel* model, QWidget* parent)
        : QWidget(parent), m_view(view), m_model(model)
    {
        // One text line plus 8 pixels, the same formula the grid uses for its row height.
        setFixedHeight(fontMetrics().height() + 8);
        auto update = [this] { this->update(); };
        auto sumsChanged = [this] { fitSums(); };
        // Header resizes, moves and horizontal scrolling only repaint, because totals are drawn at
        // the columns' current viewport positions; model changes refit the widths, since the sums
        // themselves may change.
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, update);
        connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, update);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, update);
        connect(model, &QAbstractItemModel::modelReset, this, sumsChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, sumsChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, sumsChanged);
    }

    /// Widens every summed column whose footer total would not fit, so a sum is never shown
    /// with its leading digits cut off (the text is right-aligned in its cell).
    void fitSums()
    {
        QHeaderView* header = m_view->horizontalHeader();
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (!m_model->columns()[size_t(c)].sum || header->isSectionHidden(c))
                continue;
            // For example, a total whose text is 60 pixels wide needs 60 + 6 + 2 = 68, so a
            // 50-pixel column is widened to 68 and a wider one is left alone.
            const int needed = fontMetrics().horizontalAdvance(sumText(c)) + 2 * kPadding + 2;
            if (header->sectionSize(c) < needed)
                header->resizeSection(c, needed);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        const QHeaderView* header = m_view->horizontalHeader();
        // Turns header viewport positions into footer coordinates: the viewport's x inside the
        // view plus the frame width, minus one.
        const int offset = m_view->viewport()->geometry().x() + m_view->frameWidth() - 1;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const GridColumn& col = m_model->columns()[size_t(c)];
            if (!col.sum || header->isSectionHidden(c))
                continue;
            const int x = header->sectionViewportPosition(c) + offset;
            // The cell is inset by kPadding on both sides before the total is drawn right-aligned
            // in it.
            const QRect cell(x + kPadding, 0, header->sectionSize(c) - 2 * kPadding, height());
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, sumText(c));
        }
    }

private:
    static constexpr int kPadding = 3;

    QString sumText(int c) const
    {
        // The column is copied so its kind can be changed for display only.
        GridColumn shown = m_model->columns()[size_t(c)];
        // Sums of Text or Bool columns are formatted as Money, so the total shows as a number.
        if (shown.kind == GridColumn::Kind::Text || shown.kind == GridColumn::Kind::Bool)
            shown.kind = GridColumn::Kind::Money;
        return RowsModel::displayText(shown, QVariant::fromValue(m_model->sum(c)));
    }

    GridView* m_view;
    RowsModel* m_model;
};

GridView::GridView(QWidget* parent) : QTableView(parent) {}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The empty text is drawn only when a model is set and has no rows, and never when the text
    // itself is empty.
    if (model() && model()->rowCount() == 0 && !m_emptyText.isEmpty()) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
    }
}

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    m_model = new RowsModel(this);
    m_proxy = new GridSortProxy(this);
    m_proxy->setSourceModel(m_model);
    // Sorting compares RawRole values through GridSortProxy::lessThan, not the display text.
    m_proxy->setSortRole(RowsModel::RawRole);
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("DBGrid"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setSortingEnabled(true);
    // Column -1 clears the sort indicator, so rows first appear in model order until a title is
    // clicked.
    m_view->sortByColumn(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultSectionSize(100);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setVisible(false);
    m_view->setWordWrap(false);
    // The footer stays hidden until setColumns or sumColumnsByTitle turns it on.
    m_footer = new GridFooter(m_view, m_model, this);
    m_footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // The signal carries the source row, so handlers can read the model directly whatever the
    // current sort.
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowActivated(m_proxy->mapToSource(index).row()); });
    // Keep a current row after every reload, as a dataset stands on its first row.
    connect(m_model, &RowsModel::rowsReloaded, this, [this] {
        // Only a grid with no saved layout widens on every reload; a restored user layout is left
        // as it is.
        if (m_fitToContent)
            growColumnsToContent();
        if (m_proxy->rowCount() > 0)
            m_view->setCurrentIndex(m_proxy->index(0, 0));
    });
    // Without a current data module the default font is kept.
    if (Dm::hasCurrent())
        setFontSize(Dm::current().settings().FontSize);
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    bool anySum = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Each column's hidden state follows its visible flag, and the footer is shown only when
        // at least one column is summed.
        m_view->setColumnHidden(c, !m_model->columns()[size_t(c)].visible);
        anySum = anySum || m_model->columns()[size_t(c)].sum;
    }
    setFooterVisible(anySum);
}

int DataGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    // -1 when there is no current index, as in an empty grid.
    return i.isValid() ? m_proxy->mapToSource(i).row() : -1;
}

int DataGrid::sourceRow(int viewRow) const
{
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void DataGrid::setCurrentSourceRow(int row)
{
    // An out-of-range row gives an invalid source index, which maps to an invalid proxy index, so
    // the current row stays unchanged.
    const QModelIndex i = m_proxy->mapFromSource(m_model->index(row, 0));
    if (i.isValid())
        m_view->setCurrentIndex(i);
}

bool DataGrid::setCurrentRowWhere(const QString& field, const QString& value)
{
    // Scans source rows, so "first" means first in load order, not in the current sort; both sides
    // are trimmed and compared as strings.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->value(r, field).toString().trimmed() == value.trimmed()) {
            setCurrentSourceRow(r);
            m_view->scrollTo(m_view->currentIndex());
            return true;
        }
    }
    return false;
}

QVariant DataGrid::currentValue(const QString& field) const
{
    return m_model->value(currentRow(), field);
}

void DataGrid::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool DataGrid::footerVisible() const
{
    // isHidden checks only the footer's own flag, so this stays true for a footer that was
    // switched on while the grid itself is not yet shown.
    return !m_footer->isHidden();
}

void DataGrid::sumColumnsByTitle(const QString& titles)
{
    // Items are not trimmed, so a title written with a leading space does not match; empty items
    // are skipped and matching is case-insensitive. Columns already summed stay summed, and the
    // footer is shown even when no title matches.
    const QStringList items = titles.split(QLatin1Char(','));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        for (const QString& item : items) {
            if (!item.isEmpty() &&
                item.compare(m_model->columns()[size_t(c)].title, Qt::CaseInsensitive) == 0)
                m_model->column(c).sum = true;
        }
    }
    setFooterVisible(true);
    m_footer->fitSums();
}

QString DataGrid::layoutPath(const QString& name)
{
    // The name and the .db suffix are appended to the directory path as it is given.
    return AppPaths::gridDbDir() + name + QStringLiteral(".db");
}

void DataGrid::saveLayout(const QString& name) const
{
    // Nothing is saved before rows are loaded or when the name is empty.
    if (!m_model->isLoaded() || name.isEmpty())
        return;
    QDir().mkpath(AppPaths::gridDbDir());
    IniFile ini;
    ini.load(layoutPath(name));
    const QString section = QStringLiteral("DBGridParams");
    // The section is removed first, so entries for fields no longer in the grid do not linger.
    ini.removeSection(section);
    const QHeaderView* h = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Each field is stored as "visual,width,shown"; for example, a column moved to third
        // place, 150 wide and visible, is saved as 2,150,1. Hidden columns take their width from
        // columnWidth.
        ini.setValue(section, m_model->columns()[size_t(c)].field,
                     QStringLiteral("%1,%2,%3")
                         .arg(h->visualIndex(c))
                         .arg(h->isSectionHidden(c) ? m_view->columnWidth(c) : h->sectionSize(c))
                         .arg(h->isSectionHidden(c) ? 0 : 1));
    }
    ini.saveAs(layoutPath(name));
}

void DataGrid::restoreLayout(const QString& name)
{
    QHeaderView* h = m_view->horizontalHeader();
    IniFile ini;
    const bool found =
        m_model->isLoaded() && ini.load(layoutPath(name)) && ini.hasSection(QStringLiteral("DBGridParams"));
    m_fitToContent = !found;
    if (!found) {
        // No layout of the user's: the columns take the width of what they show (titles and
        // the first rows), within bounds, so codes and names are not cut while space is free;
        // rows loaded later widen them further.
        for (int c = 0; c < m_model->columnCount(); ++c) {
            m_view->resizeColumnToContents(c);
            // Example: content 200 pixels wide becomes 212, content 30 wide is raised to 60, and
            // content 400 wide is capped at 320.
            h->resizeSection(c, std::clamp(h->sectionSize(c) + 12, 60, kMaxDefaultWidth));
        }
        m_footer->fitSums();
        return;
    }
    struct Entry
    {
        int logical;
        int visual;
    };
    std::vector<Entry> order;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString v = ini.value(QStringLiteral("DBGridParams"), m_model->columns()[size_t(c)].field);
        const QStringList parts = v.split(QLatin1Char(','));
        // Fields missing from the file, or with a malformed entry, are skipped: they keep their
        // width and visibility and get no place in the ordering.
        if (parts.size() != 3)
            continue;
        int width = parts[1].toInt();
        // Widths over 800 or not positive, including text toInt reads as 0, fall back to 100.
        if (width > 800 || width <= 0)
            width = 100;
        h->setSectionHidden(c, parts[2].trimmed() == QLatin1String("0"));
        h->resizeSection(c, width);
        order.push_back({c, parts[0].toInt()});
    }
    // The entries are sorted by saved visual index and moved into positions 0, 1, 2 in turn.
    // visualIndex is read fresh for each one, so earlier moves are taken into account, and saved
    // indices with gaps still give a compact order.
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.visual < b.visual; });
    for (int target = 0; target < int(order.size()); ++target) {
        const int from = h->visualIndex(order[size_t(target)].logical);
        // moveSection is called only when the column is out of place and the target is within the
        // header's section count.
        if (from != target && target < h->count())
            h->moveSection(from, target);
    }
    m_footer->fitSums();
}

void DataGrid::growColumnsToContent()
{
    QHeaderView* h = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (h->isSectionHidden(c))
            continue;
        // Example: content 90 wide wants 102, but a column already 150 wide is kept; content 500
        // wide is capped at 320.
        const int wanted = std::min(m_view->contentWidth(c) + 12, kMaxDefaultWidth);
        if (h->sectionSize(c) < wanted)
            h->resizeSection(c, wanted);
    }
}

void DataGrid::resetWidths(const QString& name)
{
    if (!m_model->isLoaded())
        return;
    // Only visible columns are reset; hidden ones keep their width. Nothing happens before rows
    // are loaded, and saveLayout then writes the new widths.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            m_view->setColumnWidth(c, 120);
    saveLayout(name);
}

void DataGrid::applyCaptions(const QString& table, const QString& flag)
{
    // Without a current data module no captions are looked up.
    if (!Dm::hasCurrent())
        return;
    try {
        for (const auto& [field, caption] : Dm::current().fieldCaptions(table, flag)) {
            const int c = columnOf(field);
            // Fields not in the grid and blank captions are skipped; captions are trimmed before
            // they are set on the model.
            if (c >= 0 && !caption.trimmed().isEmpty())
                m_model->setHeaderData(c, Qt::Horizontal, caption.trimmed(), Qt::DisplayRole);
        }
    } catch (...) {
        // Captions are a convenience; a failure leaves the built-in titles.
    }
}

void DataGrid::fitColumns()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_view->resizeColumnToContents(c);
        // Unlike growColumnsToContent, this has no upper bound, can also narrow a column and
        // measures hidden columns too.
        m_view->setColumnWidth(c, m_view->columnWidth(c) + 20);
    }
}

void DataGrid::setFontSize(int points)
{
    QFont f = m_view->font();
    // The size is clamped to 6..30 points, and the row height follows the new font plus 8 pixels.
    f.setPointSize(std::clamp(points, 6, 30));
    m_view->setFont(f);
    m_view->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 8);
}

int DataGrid::columnOf(const QString& field) const
{
    return m_model->columnOfField(field);
}

QString DataGrid::titleOf(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace hemu::ui
