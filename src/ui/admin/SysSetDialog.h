#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace hemu::ui {

/// The settings window (TfrmSysSet, "系统设置"): company data, decimal places and system
/// parameters. "保存(&S)" saves the tab in front into the account set or SysSet.ini and the
/// program-wide settings at once, then closes; each change of tab reloads that tab.
class SysSetDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SysSetDialog)

public:
    explicit SysSetDialog(QWidget* parent = nullptr);

    /// Saves the tab in front; true when it was saved (the window then closes).
    bool save();
    QTabWidget* tabs() const { return m_tabs; }

private:
    QWidget* companyTab();
    QWidget* decimalsTab();
    QWidget* paramsTab();
    void loadTab(int index);
    void loadCompany();
    void loadDecimals();
    void loadParams();
    bool saveCompany();
    bool saveDecimals();
    bool saveParams();
    void fillInputMethods();

    QTabWidget* m_tabs = nullptr;
    // 公司信息
    QLineEdit* m_company[9] = {};
    // 小数点设置
    QComboBox* m_price = nullptr;
    QComboBox* m_count = nullptr;
    QComboBox* m_money = nullptr;
    // 系统参数
    QCheckBox* check(const char* key) const;
    QComboBox* m_fontSize = nullptr;
    QComboBox* m_ime = nullptr;
    QLineEdit* m_autoDir = nullptr;
    QComboBox* m_pageCount = nullptr;
    QComboBox* m_defaultUI = nullptr;
    QButtonGroup* m_sxPrice = nullptr;
    QButtonGroup* m_jhPrice = nullptr;
};

} // namespace hemu::ui
