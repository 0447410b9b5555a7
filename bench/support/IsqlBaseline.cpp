/*
 * Turns the statements the program runs into isql scripts and times isql running them.
 * ScriptRecorder installs a statement trace that appends each statement, its parameters inlined by
 * withLiterals. isqlMsPerRun runs the script through isqlSeconds and subtracts a run of a trivial
 * select, so process start-up and attaching fall out of the figure.
 */
#include "support/IsqlBaseline.h"

#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/Decimal.h"
#include "common/TextUtil.h"
#include "data/fb/StatementTrace.h"

namespace hemu::bench {

QString quoted(const QString& text)
{
    // Embedded quotes are doubled: it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString literal(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    // Decimal is tested before the switch because no case in it covers that type.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toPlainString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Numbers go in unquoted.
        return value.toString();
    case QMetaType::QDate:
        return quoted(dateText(value.toDate()));
    case QMetaType::QDateTime:
        // Keeps milliseconds so the replayed value matches the bound one.
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    default:
        return quoted(value.toString());
    }
}

QString withLiterals(QString sql, const fb::Params& params)
{
    fb::Params byLength = params;
    // Longest names go first so that a shorter name that starts a longer one cannot overwrite part
    // of it: :cus is replaced before :c. The stable sort keeps names of equal length in their
    // given order.
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : byLength)
        sql.replace(QLatin1Char(':') + name, literal(value), Qt::CaseInsensitive);
    return sql;
}

ScriptRecorder::ScriptRecorder()
{
    // The lambda holds this, and the destructor clears the trace, so statements are collected only
    // while the recorder lives.
    fb::setStatementTrace([this](const QString& sql, const fb::Params& values) {
        m_script += withLiterals(sql, values) + QStringLiteral(";\n");
        ++m_statements;
    });
}

ScriptRecorder::~ScriptRecorder()
{
    fb::setStatementTrace({});
}

double isqlMsPerRun(const QString& db, const QString& script, int repeat)
{
    // Only the same trivial select that begins the timed script, run on its own.
    const double base = isqlSeconds(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n"));
    const double total =
        isqlSeconds(db, QStringLiteral("SELECT 1 FROM RDB$DATABASE;\n") + script.repeated(repeat));
    // Base 0.30 s, total 0.80 s and repeat 10 give 50 ms a run; the max keeps a repeat of 0 from
    // dividing by zero.
    return (total - base) * 1000 / std::max(1, repeat);
}

double isqlSeconds(const QString& db, const QString& script)
{
    // The directory and script are deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.sql"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(script.toUtf8());
    f.close();
    QElapsedTimer t;
    // The timer starts before the process starts, so launching isql is included, which the base
    // run then subtracts.
    t.start();
    QProcess p;
    // Result rows are sent to the null device, and standard error is kept for the check below.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-u"),
             QStringLiteral("SYSDBA"), db, QStringLiteral("-i"), file});
    // -1 waits with no timeout.
    p.waitForFinished(-1);
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    // A statement isql refuses would make the baseline look faster than it is: say so.
    const QByteArray errors = p.readAllStandardError().trimmed();
    if (!errors.isEmpty())
        std::fprintf(stderr, "isql: %s\n", errors.left(400).constData());
    return seconds;
}

} // namespace hemu::bench
