#include "core/admin/SqlTool.h"

#include <QStringList>

#include "core/admin/OperatorService.h"
#include "core/admin/Refusal.h"
#include "data/fb/Transaction.h"

namespace hemu::core::sqltool {

namespace {

// Any statement at all runs here, the rights tables included: the tool belongs to the
// built-in administrator alone.
void requireAdministrator(const QString& operatorCode)
{
    if (!operators::isAdminCode(operatorCode))
        throw Refusal(adminOnlyText());
}

} // namespace

QString adminOnlyText()
{
    return QStringLiteral("SQL脚本维护工具只能由系统管理员admin使用。");
}

QString updateStatement(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.trimmed().isEmpty())
            lines << l;
    }
    // Joined with line breaks so a "--" comment ends with its own line.
    return lines.join(QLatin1Char('\n')).trimmed();
}

fb::ResultSet query(fb::Connection& connection, const QString& operatorCode, const QString& text)
{
    requireAdministrator(operatorCode);
    fb::Transaction tx(connection);
    fb::Query q(tx, text.trimmed());
    fb::ResultSet rs = fb::fetchAll(q);
    tx.commit();
    return rs;
}

qint64 update(fb::Connection& connection, const QString& operatorCode, const QString& text)
{
    requireAdministrator(operatorCode);
    fb::Transaction tx(connection);
    fb::Query q(tx, updateStatement(text));
    const qint64 n = q.execute();
    tx.commit();
    return n;
}

} // namespace hemu::core::sqltool
