#pragma once

#include <functional>

#include <QDialog>

#include "data/fb/ResultSet.h"

class QTableWidget;

namespace hemu::fb {
class Connection;
}

namespace hemu::ui {

/// 打印条码标签 (TfrmPrintBarCode): goods collected into a list with a number of labels
/// each, printed through the template window with kind btBarCodeBySn.
class PrintBarCodeWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintBarCodeWindow)

public:
    explicit PrintBarCodeWindow(fb::Connection& connection, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    /// fmBarCode as the grid holds it now (edited cells included).
    fb::ResultSet selection() const;

    /// 添加商品: the goods picker, then addGoods with the chosen codes.
    void pickGoods();
    /// Appends the goods with these codes (those without barcode are skipped silently).
    void addGoods(const QStringList& spCodes);
    /// 清空商品.
    void clearGoods();
    /// 打印条码: builds the print list anew and hands it to the template window.
    void printLabels();

    /// Replaces the template window for tests: gets the print list instead.
    static void setPrintHook(std::function<void(const fb::ResultSet&)> hook);

private:
    fb::Connection& m_connection;
    QTableWidget* m_grid = nullptr;
};

} // namespace hemu::ui
