#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::printing {

/// One row of table Reports as listed (the template document is read on demand).
struct TemplateRow
{
    QString name;
    int orderNo = 0;
    bool visible = true;
    int type = 0;
};

/// Reading and writing table Reports. Rows have no key column: a row is found by kind,
/// name, order number and visibility, and writes touch one row only ("ROWS 1"), so two
/// templates that a rename made identical never change together. Every call runs in its
/// own transaction and throws fb::DbError with the engine's text on failure.
class ReportStore
{
public:
    explicit ReportStore(fb::Connection& connection) : m_connection(connection) {}

    /// Templates of a kind ordered by ORDERNO; hidden ones too when showHidden.
    std::vector<TemplateRow> list(int type, bool showHidden) const;
    /// The stored document; throws when the row no longer exists.
    QByteArray document(const TemplateRow& row) const;
    void saveDocument(const TemplateRow& row, const QByteArray& document);
    void remove(const TemplateRow& row);
    void rename(const TemplateRow& row, const QString& name);
    void setOrderNo(const TemplateRow& row, int orderNo);
    void setVisible(const TemplateRow& row, bool visible);
    /// Whether any template (of any kind) has exactly this name.
    bool nameExists(const QString& name) const;
    void insert(int type, const QString& name, const QByteArray& document, int orderNo = 1,
                bool visible = true);

private:
    /// Changes one row; throws when no row matched (deleted meanwhile by another client).
    void updateOne(const TemplateRow& row, const QString& assignment, const QString& param,
                   const QVariant& value);

    fb::Connection& m_connection;
};

} // namespace hemu::printing
