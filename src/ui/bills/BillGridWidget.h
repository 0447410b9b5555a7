#pragma once

#include <functional>

#include <QSet>
#include <QTableWidget>

#include "core/bills/BillGrid.h"

class QToolButton;

namespace hemu::ui {

/// The line grid strGrid of the bill windows: 200 line rows under the title row, column 0 the
/// line number, the editable columns taking typing (numeric ones only digits, ".", "-"),
/// the editor always shown on the current cell, and two floating buttons: the goods picker
/// on columns 1 and 2 and the recent-price button on column 8.
class BillGridWidget final : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillGridWidget)

public:
    BillGridWidget(bills::LineLayout layout, QWidget* parent = nullptr);

    bills::LineLayout layout() const { return m_layout; }
    void setTitles(const QStringList& titles);
    QStringList titles() const;
    void setEditableColumns(const QSet<int>& columns, const QSet<int>& numeric);
    /// Read-only grid (view mode and after a save): no editing, no floating buttons.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    /// Whether the recent-price button is offered in column 8.
    void setPriceButtonEnabled(bool on) { m_priceButton = on; }
    void setGoodsButtonHidden(bool hidden);
    /// How a cell's text shows once the cell is left (the number formats); none keeps it as typed.
    using CellFormatter = std::function<QString(int column, const QString& text)>;
    void setCellFormatter(CellFormatter formatter) { m_formatter = std::move(formatter); }
    /// Widens the columns whose texts would be cut (never narrows one; hidden ones stay hidden).
    /// Runs after every setData.
    void growColumnsToContent();

    /// The texts as the core works on them, and back.
    bills::BillGrid data() const;
    void setData(const bills::BillGrid& grid);
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    QToolButton* goodsButton() const { return m_btnSelectSP; }
    QToolButton* priceButton() const { return m_btnSelectPrice; }
    /// Places the floating buttons on the current cell (hidden elsewhere).
    void placeButtons();
    /// Moves the caret and opens the editor there.
    void goTo(int row, int column);

signals:
    /// Enter in the grid (in a cell editor or on the grid), after the editor's text was stored.
    void enterPressed(int row, int column);
    /// Any key released while typing in a cell, after the text was stored.
    void typed(int row, int column);
    void goodsButtonClicked();
    void priceButtonClicked();
    /// A cell was left after editing and its text took its display format (queued).
    void cellLeft(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class BillGridDelegate;
    void editorCreated(QWidget* editor, int row, int column);
    QString formatted(int column, const QString& text) const;
    /// Width of the floating button a cell of this column carries (0 when none).
    int buttonWidthIn(int column) const;

    bills::LineLayout m_layout;
    int m_columns;
    QSet<int> m_editable;
    QSet<int> m_numeric;
    bool m_locked = false;
    bool m_priceButton = true;
    bool m_goodsHidden = false;
    QToolButton* m_btnSelectSP = nullptr;
    QToolButton* m_btnSelectPrice = nullptr;
    CellFormatter m_formatter;
};

} // namespace hemu::ui
