#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "core/printing/ReportStore.h"
#include "core/printing/ReportTemplate.h"

namespace hemu::printing {

/// The template actions of the template window (单据格式管理) for one print kind, with
/// the window's messages, so the window only gathers input and the rules can be tested
/// without widgets. Every action that finds no template answers "没有报表记录"; one that
/// needs a chosen template with a blank name answers "请选择报表".
class TemplateManager
{
public:
    TemplateManager(fb::Connection& connection, int type);

    int type() const { return m_type; }
    /// Loads the list under the progress window "正在载入模版文件..."; throws fb::DbError.
    void load(bool showHidden);
    bool isLoaded() const { return m_loaded; }
    const std::vector<TemplateRow>& rows() const { return m_rows; }

    /// True when a template is chosen and (when needName) has a name; else shows the tip.
    bool checkChosen(int index, bool needName = true) const;
    /// Reads and parses the chosen template; throws std::runtime_error / fb::DbError with a
    /// text fit for "错误信息：".
    ReportTemplate document(int index) const;
    /// Stores an edited template into the chosen row.
    void saveDocument(int index, const ReportTemplate& tpl);

    /// 删除格式: asks "是否要删除？" and deletes; "删除失败：" on error.
    bool removeChosen(int index);
    /// 更改名称 with the input box's answer (nullopt: cancelled).
    bool renameChosen(int index, const std::optional<QString>& answer);
    /// 更改序号 with the input box's answer.
    bool changeOrderNo(int index, const std::optional<QString>& answer);
    /// 显示该格式 / 隐藏该格式. The row stays listed until the list is loaded again.
    bool setChosenVisible(int index, bool visible);
    /// 导出格式 to the chosen file name; ".hmr" is appended unless the name ends so. Returns
    /// the written path, empty on failure (after the message).
    QString exportChosen(int index, const QString& fileName);

    /// The import dialog's checks in order; returns the tip to show (empty when fine) and
    /// sets *focusName when the name field should take the focus.
    QString importRefusal(const QString& name, const QString& fileName, bool* focusName = nullptr) const;
    /// 导入格式 after the dialog accepted: appends the template (ORDERNO 1, visible) and
    /// tells "导入成功…"; a file that is no template is refused with "导入失败：…".
    bool importTemplate(const QString& name, const QString& fileName);

private:
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(m_rows.size()); }

    ReportStore m_store;
    int m_type;
    bool m_loaded = false;
    std::vector<TemplateRow> m_rows;
};

} // namespace hemu::printing
