#pragma once

#include "ui/masterdata/MasterTreeListPage.h"

namespace hemu::ui {

/// The partner list window (TfrmZlCustom, "客户供应商资料管理"): customers and suppliers by
/// class, search, disabled partners in grey, the Excel import in the 打印 position and the
/// quick-search codes in the 更多 menu.
class PartnerListPage final : public MasterTreeListPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartnerListPage)

public:
    explicit PartnerListPage(QWidget* parent = nullptr);

    void delRecord() override;

protected:
    std::unique_ptr<BaseInputDialog> makeEditDialog() override;
    std::unique_ptr<QDialog> makeImportDialog() override;
    void writeImCodes(const std::vector<std::pair<QString, QString>>& rows) override;
};

} // namespace hemu::ui
