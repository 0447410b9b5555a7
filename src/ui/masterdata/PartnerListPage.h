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

    void addRecord() override;
    void editRecord() override;
    void delRecord() override;
    void viewRecord() override;
    /// The 导入 button: the Excel import, then the list reloads.
    void printRecord() override;
    /// "生成拼音简码".
    void generateImCodes();
};

} // namespace hemu::ui
