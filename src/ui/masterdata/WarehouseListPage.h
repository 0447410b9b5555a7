#pragma once

#include "ui/framework/BaseListPage.h"

namespace hemu::ui {

/// The warehouse list window (TfrmZlCkInfo, "仓库设置"): every warehouse, no tree or search.
class WarehouseListPage final : public BaseListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarehouseListPage)

public:
    explicit WarehouseListPage(QWidget* parent = nullptr);

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    void refreshRecord() override;

    /// Name of the current warehouse, empty when none.
    QString currentName() const;
};

} // namespace hemu::ui
