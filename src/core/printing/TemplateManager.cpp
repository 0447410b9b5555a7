/*
 * Manages the report templates of one print kind on top of a ReportStore, keeping the list that
 * load() reads in m_rows and addressing templates by their position in that list. Each action
 * checks the index, calls the store, and changes or erases the cached row only after the store
 * call returns, so a failed call leaves the list as it was. Failures are shown through ShowTip or
 * ShowError and reported as false or an empty path; only document() and saveDocument() throw.
 * importTemplate() writes to the store without touching m_rows, so a new template is listed only
 * after load() runs again.
 */
#include "core/printing/TemplateManager.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/Messenger.h"
#include "data/fb/DbError.h"

namespace hemu::printing {

namespace {

QString noRecords()
{
    return QStringLiteral("没有报表记录");
}

QString errorText(const std::exception& e)
{
    // A database error carries its own message; any other exception's text, including the
    // runtime_errors built here from QString::toStdString(), is read back as UTF-8.
    if (const auto* db = dynamic_cast<const fb::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

TemplateManager::TemplateManager(fb::Connection& connection, int type) : m_store(connection), m_type(type) {}

void TemplateManager::load(bool showHidden)
{
    ProgressScope progress(QStringLiteral("正在载入模版文件..."));
    // The whole list is replaced. m_loaded is set only after list() returns, so if it throws,
    // m_loaded keeps its earlier value.
    m_rows = m_store.list(m_type, showHidden);
    m_loaded = true;
}

bool TemplateManager::checkChosen(int index, bool needName) const
{
    // The empty list is checked first, so that an empty list gives the no-records tip rather than
    // the choose-a-template tip.
    if (m_rows.empty()) {
        ShowTip(noRecords());
        return false;
    }
    // An index of -1 or one past the end fails here. needName=false accepts a row whose name is
    // blank.
    if (!valid(index) || (needName && m_rows[static_cast<std::size_t>(index)].name.trimmed().isEmpty())) {
        ShowTip(QStringLiteral("请选择报表"));
        return false;
    }
    return true;
}

ReportTemplate TemplateManager::document(int index) const
{
    if (!valid(index))
        throw std::runtime_error("没有报表记录");
    const QByteArray data = m_store.document(m_rows[static_cast<std::size_t>(index)]);
    QString error;
    // A document that does not parse throws with the parser's own error text.
    auto tpl = ReportTemplate::fromJson(data, &error);
    if (!tpl)
        throw std::runtime_error(error.toStdString());
    return *tpl;
}

void TemplateManager::saveDocument(int index, const ReportTemplate& tpl)
{
    if (!valid(index))
        throw std::runtime_error("没有报表记录");
    m_store.saveDocument(m_rows[static_cast<std::size_t>(index)], tpl.toJson());
}

bool TemplateManager::removeChosen(int index)
{
    if (!checkChosen(index))
        return false;
    if (!AskYesNo(QStringLiteral("是否要删除？")))
        return false;
    try {
        m_store.remove(m_rows[static_cast<std::size_t>(index)]);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("删除失败：") + errorText(e));
        return false;
    }
    // The row is erased only after the store delete succeeds. Later rows move down one index, so a
    // caller holding such an index must read it again.
    m_rows.erase(m_rows.begin() + index);
    return true;
}

bool TemplateManager::renameChosen(int index, const std::optional<QString>& answer)
{
    if (!checkChosen(index))
        return false;
    TemplateRow& row = m_rows[static_cast<std::size_t>(index)];
    if (!answer)
        return false;
    // An empty or unchanged name returns false without a store call, the same result as a
    // cancelled box.
    const QString name = answer->trimmed();
    if (name.isEmpty() || name == row.name)
        return false;
    try {
        m_store.rename(row, name);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("更改失败：") + errorText(e));
        return false;
    }
    // The cached name changes only after the store accepted it.
    row.name = name;
    return true;
}

bool TemplateManager::changeOrderNo(int index, const std::optional<QString>& answer)
{
    // Unlike checkChosen, a bad index or a blank answer returns false without any tip.
    if (m_rows.empty()) {
        ShowTip(noRecords());
        return false;
    }
    if (!valid(index) || !answer || answer->trimmed().isEmpty())
        return false;
    bool ok = false;
    // The answer is trimmed, so " 12 " gives 12. "1.5", "abc" or a value outside int fails and
    // shows the tip.
    const int number = answer->trimmed().toInt(&ok);
    if (!ok) {
        ShowTip(QStringLiteral("不是合法的数字，请输入数字。"));
        return false;
    }
    TemplateRow& row = m_rows[static_cast<std::size_t>(index)];
    // An unchanged number returns false without a store call.
    if (number == row.orderNo)
        return false;
    try {
        m_store.setOrderNo(row, number);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("修改失败：") + errorText(e));
        return false;
    }
    row.orderNo = number;
    return true;
}

bool TemplateManager::setChosenVisible(int index, bool visible)
{
    if (m_rows.empty()) {
        ShowTip(noRecords());
        return false;
    }
    if (!valid(index))
        return false;
    TemplateRow& row = m_rows[static_cast<std::size_t>(index)];
    // Unlike rename and order changes, a row already in the wanted state returns true.
    if (row.visible == visible)
        return true;
    try {
        m_store.setVisible(row, visible);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("修改失败：") + errorText(e));
        return false;
    }
    row.visible = visible;
    return true;
}

QString TemplateManager::exportChosen(int index, const QString& fileName)
{
    if (m_rows.empty()) {
        ShowTip(noRecords());
        return {};
    }
    if (!valid(index) || fileName.trimmed().isEmpty())
        return {};
    QString path = fileName;
    const QString suffix = QLatin1Char('.') + templateFileSuffix();
    // The suffix test ignores case. A name already ending in the suffix in capitals is kept;
    // "bill" gets the suffix appended.
    if (!path.toLower().endsWith(suffix))
        path += suffix;
    try {
        const QByteArray data = m_store.document(m_rows[static_cast<std::size_t>(index)]);
        // QSaveFile replaces the target only on commit(), so a failed or short write leaves any
        // existing file intact. A short write counts as a failure.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
            throw std::runtime_error(f.errorString().toStdString());
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("导出失败：") + errorText(e));
        return {};
    }
    ShowTip(QStringLiteral("已成功导出到：") + path);
    return path;
}

QString TemplateManager::importRefusal(const QString& name, const QString& fileName, bool* focusName) const
{
    // The flag is cleared first, so the caller sees true only when the name check refuses.
    if (focusName)
        *focusName = false;
    // The checks run in this order and the first failure wins: blank name, blank file, a name
    // already in the store (compared trimmed), then a file that no longer exists.
    if (name.trimmed().isEmpty()) {
        if (focusName)
            *focusName = true;
        return QStringLiteral("请输入报表格式名称。");
    }
    if (fileName.trimmed().isEmpty())
        return QStringLiteral("请选择格式文件。");
    if (m_store.nameExists(name.trimmed()))
        return QStringLiteral("已存在该格式名称，请重新输入另外一个名称。");
    if (!QFileInfo::exists(fileName.trimmed()))
        return QStringLiteral("选择的格式文件已不存在，请重新选择。");
    return {};
}

bool TemplateManager::importTemplate(const QString& name, const QString& fileName)
{
    // load() must have succeeded before importing.
    if (!m_loaded) {
        ShowTip(QStringLiteral("当前数据集不可用，请重新打开软件重试"));
        return false;
    }
    try {
        QFile f(fileName.trimmed());
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(f.errorString().toStdString());
        const QByteArray data = f.readAll();
        // Only documents this engine can render are stored, so the list never holds a
        // template that fails on every print.
        QString error;
        if (!ReportTemplate::fromJson(data, &error))
            throw std::runtime_error(error.toStdString());
        // Stored with order number 1 and visible; m_rows is left as it was.
        m_store.insert(m_type, name.trimmed(), data, 1, true);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("导入失败：") + errorText(e));
        return false;
    }
    ShowTip(QStringLiteral("导入成功，如需更改显示顺序，可点击更改序号进行排序"));
    return true;
}

} // namespace hemu::printing
