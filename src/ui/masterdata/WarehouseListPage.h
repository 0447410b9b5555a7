#pragma once

#include "ui/masterdata/MasterPlainListPage.h"

namespace hemu::ui {

/// The warehouse list window (TfrmZlCkInfo, "仓库设置"): every warehouse, no tree or search.
class WarehouseListPage final : public MasterPlainListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarehouseListPage)

public:
    explicit WarehouseListPage(QWidget* parent = nullptr);

    void delRecord() override;

    /// Name of the current warehouse, empty when none.
    QString currentName() const { return currentKey(); }

protected:
    fb::ResultSet listRows() const override;
    std::unique_ptr<BaseInputDialog> makeEditDialog() override;
};

} // namespace hemu::ui
