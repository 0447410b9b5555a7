#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// One row of a class table (ZlSpClass, ZlCustomClass, ZlEmployeeClass).
struct ClassRow
{
    int id = 0;
    int parentId = 0;
    QString name;
};

/// The class rows in ID order, as a tree under the fixed root "所有类别". A row whose
/// parent was not met before it stops the build; the rows kept so far stay usable.
class ClassForest
{
public:
    static QString rootText() { return QStringLiteral("所有类别"); }

    /// Builds from rows in ID order; *brokenAt receives the first row that could not be placed.
    static ClassForest build(const std::vector<ClassRow>& rows, std::optional<ClassRow>* brokenAt = nullptr);

    const std::vector<ClassRow>& rows() const { return m_rows; }
    /// Direct children of a class (0 = the root), in ID order.
    std::vector<int> childrenOf(int id) const;
    /// The class and every class below it, depth first in tree order.
    std::vector<int> selfAndDescendants(int id) const;
    const ClassRow* find(int id) const;

private:
    std::vector<ClassRow> m_rows;
};

/// Reads the class tables and writes them, for the class trees of the master-data windows.
/// Only the three class tables (and their data tables) are accepted as table names.
namespace classtree {

/// True for ZlSpClass, ZlCustomClass and ZlEmployeeClass in any letter case.
bool isClassTable(const QString& table);
/// The data table whose CLASSID refers to the class table: ZlSpInfo, ZlCustom, ZlEmployee; empty otherwise.
QString dataTableFor(const QString& classTable);

/// All rows of the class table in ID order. Throws fb::DbError (and std::invalid_argument for a foreign
/// table).
std::vector<ClassRow> load(fb::Connection& connection, const QString& table);
/// Inserts a class and returns its ID. Throws on database errors.
int insert(fb::Connection& connection, const QString& table, int parentId, const QString& name);
/// Renames a class. Throws on database errors.
void rename(fb::Connection& connection, const QString& table, int id, const QString& name);
/// True when the class has child classes.
bool hasChildren(fb::Connection& connection, const QString& table, int id);
/// True when a row of the data table belongs to the class.
bool hasData(fb::Connection& connection, const QString& dataTable, int id);
/// Deletes one class row. Throws on database errors.
void remove(fb::Connection& connection, const QString& table, int id);
/// The ID of the first class with that name (blanks around ignored); a new top-level class
/// of that name when there is none. Throws on database errors.
int findOrAddTopLevel(fb::Connection& connection, const QString& table, const QString& name);

/// A class found or made for an import.
struct ClassFound
{
    int id = 0;
    bool created = false;
};
/// The class an administrator's import names: by name, by "ID)name" as the class combo writes
/// it, or by its ID; a new top-level class of that name when none matches. Throws on
/// database errors.
ClassFound findOrCreateForImport(fb::Connection& connection, const QString& table, const QString& typed);

/// The node a class-tree window has selected.
struct Selection
{
    bool hasNode = false; // false: nothing selected
    bool isRoot = false;  // the fixed root "所有类别"
    int id = 0;           // class ID of the node (not for the root)
    int parentId = 0;     // class ID of its parent node, 0 when the parent is the root
    QString text;         // the node's text
};

/// Asks for one line of text (title, prompt, default); no value when cancelled.
using AskText = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

// The four editing commands of the class-tree windows. Each shows its own messages
// (notices, "保存失败："/"删除失败：" errors) and returns true when it changed the table;
// the caller then reloads the tree.
bool addSibling(fb::Connection& connection, const QString& table, const Selection& sel, const AskText& ask);
bool addChild(fb::Connection& connection, const QString& table, const Selection& sel, const AskText& ask);
bool renameSelected(fb::Connection& connection, const QString& table, const Selection& sel,
                    const AskText& ask);
/// The caller has already asked "是否删除当前选中的类别？".
bool deleteSelected(fb::Connection& connection, const QString& classTable, const QString& dataTable,
                    const Selection& sel);

} // namespace classtree
} // namespace hemu::core
