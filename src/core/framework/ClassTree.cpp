/*
 * Models a class table as a list of parent-linked rows and performs the reads and edits of the
 * class-tree windows. ClassForest keeps a row only when its parent appeared earlier, and answers
 * child and subtree queries by scanning that list. Each classtree function maps the table name to
 * a fixed spelling before splicing it into SQL, and each write runs in its own transaction. The
 * four editing commands check the selected node, ask for text through a callback, report through
 * ShowNotice/ShowError, and return whether the table changed.
 */
#include "core/framework/ClassTree.h"

#include <stdexcept>
#include <unordered_map>

#include "common/Messenger.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

ClassForest ClassForest::build(const std::vector<ClassRow>& rows, std::optional<ClassRow>* brokenAt)
{
    ClassForest forest;
    std::unordered_map<int, bool> placed;
    for (const ClassRow& row : rows) {
        // A row is accepted only if its parent is the root (0) or was placed earlier in the list.
        // For example, rows (1,0),(2,3),(3,1) stop at (2,3), because class 3 comes later, leaving
        // only class 1.
        if (row.parentId != 0 && !placed.contains(row.parentId)) {
            if (brokenAt)
                *brokenAt = row;
            // Later rows are dropped even if they could be placed. brokenAt is left untouched when
            // every row fits.
            return forest;
        }
        forest.m_rows.push_back(row);
        placed[row.id] = true;
    }
    return forest;
}

std::vector<int> ClassForest::childrenOf(int id) const
{
    std::vector<int> result;
    for (const ClassRow& row : m_rows)
        if (row.parentId == id && row.id != id)
            result.push_back(row.id);
    return result;
}

std::vector<int> ClassForest::selfAndDescendants(int id) const
{
    std::vector<int> result{id};
    // The result is the node, then each child's whole subtree in turn, with children in row order.
    // Every level rescans all rows.
    for (int child : childrenOf(id)) {
        const std::vector<int> below = selfAndDescendants(child);
        result.insert(result.end(), below.begin(), below.end());
    }
    return result;
}

const ClassRow* ClassForest::find(int id) const
{
    for (const ClassRow& row : m_rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

namespace classtree {
namespace {

// Each pair is a class table and the data table whose CLASSID refers into it.
const QString kTables[][2] = {
    {QStringLiteral("ZlSpClass"), QStringLiteral("ZlSpInfo")},
    {QStringLiteral("ZlCustomClass"), QStringLiteral("ZlCustom")},
    {QStringLiteral("ZlEmployeeClass"), QStringLiteral("ZlEmployee")},
};

// Table names are spliced into statements, so only the fixed spellings above pass.
QString classTableName(const QString& table)
{
    // Returns the listed spelling rather than the caller's text, so only these literals ever reach
    // the SQL.
    for (const auto& pair : kTables)
        if (pair[0].compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return pair[0];
    throw std::invalid_argument("not a class table: " + table.toStdString());
}

QString dataTableName(const QString& table)
{
    for (const auto& pair : kTables)
        if (pair[1].compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return pair[1];
    throw std::invalid_argument("not a master-data table: " + table.toStdString());
}

// A selection counts only when a node is selected and its text is not empty.
bool usable(const Selection& sel)
{
    return sel.hasNode && !sel.text.isEmpty();
}

bool askAndInsert(fb::Connection& connection, const QString& table, int parentId, const AskText& ask)
{
    const std::optional<QString> answer =
        ask(QStringLiteral("增加分类"), QStringLiteral("请输入该分类下的不同名称分类："), QString());
    // A cancelled or all-blank answer inserts nothing. Otherwise the answer is stored as typed,
    // without trimming.
    if (!answer || answer->trimmed().isEmpty())
        return false;
    try {
        insert(connection, table, parentId, *answer);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("保存失败：") + e.message());
        return false;
    }
    return true;
}

} // namespace

bool isClassTable(const QString& table)
{
    for (const auto& pair : kTables)
        if (pair[0].compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString dataTableFor(const QString& classTable)
{
    // Unlike classTableName, this returns an empty string for an unknown table instead of
    // throwing.
    for (const auto& pair : kTables)
        if (pair[0].compare(classTable.trimmed(), Qt::CaseInsensitive) == 0)
            return pair[1];
    return {};
}

std::vector<ClassRow> load(fb::Connection& connection, const QString& table)
{
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral("SELECT ID, PARENTID, CLASSNAME FROM %1 ORDER BY ID").arg(classTableName(table)));
    std::vector<ClassRow> rows;
    rows.reserve(size_t(rs.size()));
    for (int r = 0; r < rs.size(); ++r)
        rows.push_back({rs.value(r, 0).toInt(), rs.value(r, 1).toInt(), rs.value(r, 2).toString()});
    return rows;
}

int insert(fb::Connection& connection, const QString& table, int parentId, const QString& name)
{
    fb::Transaction tx(connection);
    fb::Query q(tx,
                QStringLiteral("INSERT INTO %1 (PARENTID, CLASSNAME) VALUES (:iParent, :sName) RETURNING ID")
                    .arg(classTableName(table)));
    q.bind(QStringLiteral("iParent"), parentId).bind(QStringLiteral("sName"), name);
    q.execute();
    // RETURNING ID makes the executed insert yield the new key in column 0, read before the
    // commit.
    const int id = q.value(0).toInt();
    tx.commit();
    return id;
}

void rename(fb::Connection& connection, const QString& table, int id, const QString& name)
{
    fb::Transaction tx(connection);
    fb::exec(tx, QStringLiteral("UPDATE %1 SET CLASSNAME=:sName WHERE ID=:iID").arg(classTableName(table)),
             {{QStringLiteral("sName"), name}, {QStringLiteral("iID"), id}});
    tx.commit();
}

bool hasChildren(fb::Connection& connection, const QString& table, int id)
{
    // A valid scalar means at least one row came back; FIRST 1 stops after the first match.
    return fb::scalar(
               connection,
               QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE PARENTID=:iID").arg(classTableName(table)),
               {{QStringLiteral("iID"), id}})
        .isValid();
}

bool hasData(fb::Connection& connection, const QString& dataTable, int id)
{
    return fb::scalar(connection,
                      QStringLiteral("SELECT FIRST 1 CLASSID FROM %1 WHERE CLASSID=:iID")
                          .arg(dataTableName(dataTable)),
                      {{QStringLiteral("iID"), id}})
        .isValid();
}

void remove(fb::Connection& connection, const QString& table, int id)
{
    fb::Transaction tx(connection);
    fb::exec(tx, QStringLiteral("DELETE FROM %1 WHERE ID=:iID").arg(classTableName(table)),
             {{QStringLiteral("iID"), id}});
    tx.commit();
}

int findOrAddTopLevel(fb::Connection& connection, const QString& table, const QString& name)
{
    const QVariant id =
        fb::scalar(connection,
                   QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE CLASSNAME=:sName ORDER BY ID")
                       .arg(classTableName(table)),
                   {{QStringLiteral("sName"), name.trimmed()}});
    // Looks up the trimmed name, and the lowest ID wins when several classes share it. On a miss,
    // a new class is inserted at top level (parent 0) in a separate statement.
    return id.isValid() ? id.toInt() : insert(connection, table, 0, name.trimmed());
}

ClassFound findOrCreateForImport(fb::Connection& connection, const QString& table, const QString& typed)
{
    const QString text = typed.trimmed();
    // For input such as 3)Tools, the name is everything after the first ')', here Tools. Text
    // without ')' is used whole.
    const QString name =
        (text.contains(QLatin1Char(')')) ? text.section(QLatin1Char(')'), 1) : text).trimmed();
    const QString t = classTableName(table);
    QVariant id = fb::scalar(
        connection, QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE CLASSNAME=:n ORDER BY ID").arg(t),
        {{QStringLiteral("n"), name}});
    if (!id.isValid()) {
        bool isNumber = false;
        // Only when the name matches nothing is the part before the first ')' tried as an ID: 3
        // for 3)Tools. Plain text 7 is also tried as ID 7, because section 0 of text without ')'
        // is the whole text.
        const int n = text.section(QLatin1Char(')'), 0, 0).toInt(&isNumber);
        if (isNumber)
            id = fb::scalar(connection, QStringLiteral("SELECT ID FROM %1 WHERE ID=:id").arg(t),
                            {{QStringLiteral("id"), n}});
    }
    if (id.isValid())
        return {id.toInt(), false};
    // A new class takes the extracted name, so 99)Tools, with no ID 99 and no class named Tools,
    // creates Tools at top level.
    return {insert(connection, table, 0, name), true};
}

bool addSibling(fb::Connection& connection, const QString& table, const Selection& sel, const AskText& ask)
{
    if (!usable(sel)) {
        ShowNotice(QStringLiteral("请选中一个类别再执行操作。"));
        return false;
    }
    // The root has no row of its own, so no sibling of it can be made.
    if (sel.isRoot) {
        ShowNotice(QStringLiteral("当前选中的是根类别。。。请新增该类别的下级分类"));
        return false;
    }
    return askAndInsert(connection, table, sel.parentId, ask);
}

bool addChild(fb::Connection& connection, const QString& table, const Selection& sel, const AskText& ask)
{
    if (!usable(sel)) {
        ShowNotice(QStringLiteral("请选中一个分类再执行操作。"));
        return false;
    }
    // Adding under the root creates a top-level class with parent 0.
    return askAndInsert(connection, table, sel.isRoot ? 0 : sel.id, ask);
}

bool renameSelected(fb::Connection& connection, const QString& table, const Selection& sel,
                    const AskText& ask)
{
    if (!usable(sel)) {
        ShowNotice(QStringLiteral("请选择一个要修改的分类"));
        return false;
    }
    if (sel.isRoot) {
        ShowNotice(QStringLiteral("顶级分类，不能再修改。。。"));
        return false;
    }
    const std::optional<QString> answer =
        ask(QStringLiteral("分类修改"), QStringLiteral("请输入新的分类名称："), sel.text);
    // Nothing is written when the dialog is cancelled or left blank, or when it returns the same
    // name apart from surrounding blanks.
    if (!answer || answer->trimmed().isEmpty() || answer->trimmed() == sel.text.trimmed())
        return false;
    try {
        rename(connection, table, sel.id, *answer);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("保存失败：") + e.message());
        return false;
    }
    ShowNotice(QStringLiteral("修改成功"));
    return true;
}

bool deleteSelected(fb::Connection& connection, const QString& classTable, const QString& dataTable,
                    const Selection& sel)
{
    if (!usable(sel)) {
        ShowNotice(QStringLiteral("请选中一个待删除的分类。"));
        return false;
    }
    if (sel.isRoot) {
        ShowNotice(QStringLiteral("根类别不能再删除。"));
        return false;
    }
    try {
        // Subclasses are checked before data rows, so the user hears about subclasses first. Any
        // database error in the checks or the delete ends with the message and false.
        if (hasChildren(connection, classTable, sel.id)) {
            ShowNotice(QStringLiteral("删除失败：该分类下已含有子类，请删除该分类下的子类后再删除该类。"));
            return false;
        }
        if (hasData(connection, dataTable, sel.id)) {
            ShowNotice(QStringLiteral("该分类下已有基础资料不能删除。"));
            return false;
        }
        remove(connection, classTable, sel.id);
    } catch (const fb::DbError& e) {
        ShowError(QStringLiteral("删除失败：") + e.message());
        return false;
    }
    return true;
}

} // namespace classtree
} // namespace hemu::core
