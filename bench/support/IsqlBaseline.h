#pragma once

#include <QString>

#include "data/fb/Query.h"

namespace hemu::bench {

/// A text as an SQL string literal.
QString quoted(const QString& text);

/// A value as an SQL literal for isql: NULL, TRUE/FALSE, numbers and decimals as they are,
/// dates and times as quoted text, everything else a quoted string.
QString literal(const QVariant& value);

/// `sql` with its named parameters written in as literals, for running it in isql: numbers
/// as they are, dates as 'yyyy-MM-dd', everything else as a quoted string. Longer names are
/// replaced first so that :sKey never eats the start of :sKeyword.
QString withLiterals(QString sql, const fb::Params& params);

/// Collects every statement the program runs while it lives (and every commit and rollback) as
/// an isql script with the values written in: the same statements, replayed by isql.
class ScriptRecorder
{
public:
    ScriptRecorder();
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    const QString& script() const { return m_script; }
    int statements() const { return m_statements; }

private:
    QString m_script;
    int m_statements = 0;
};

/// Milliseconds isql takes to run `script` `repeat` times in one run, less its start-up and the
/// end of the file (an empty script, run right before), divided by `repeat`.
double isqlMsPerRun(const QString& db, const QString& script, int repeat);

/// Wall-clock seconds isql-fb takes to run `script` on the database file `db`, its own
/// start-up included (measure an empty script and subtract it).
double isqlSeconds(const QString& db, const QString& script);

} // namespace hemu::bench
