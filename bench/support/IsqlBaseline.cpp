#include "support/IsqlBaseline.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/TextUtil.h"

namespace hemu::bench {

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString withLiterals(QString sql, const fb::Params& params)
{
    fb::Params byLength = params;
    std::sort(byLength.begin(), byLength.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : byLength) {
        QString text;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            text = value.toString();
            break;
        case QMetaType::QDate:
            text = quoted(dateText(value.toDate()));
            break;
        default:
            text = quoted(value.toString());
        }
        sql.replace(QLatin1Char(':') + name, text);
    }
    return sql;
}

double isqlSeconds(const QString& db, const QString& script)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.sql"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(script.toUtf8());
    f.close();
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-u"),
             QStringLiteral("SYSDBA"), db, QStringLiteral("-i"), file});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace hemu::bench
