#pragma once

#include <QString>

#include "data/fb/Query.h"

namespace hemu::bench {

/// A text as an SQL string literal.
QString quoted(const QString& text);

/// `sql` with its named parameters written in as literals, for running it in isql: numbers
/// as they are, dates as 'yyyy-MM-dd', everything else as a quoted string. Longer names are
/// replaced first so that :sKey never eats the start of :sKeyword.
QString withLiterals(QString sql, const fb::Params& params);

/// Wall-clock seconds isql-fb takes to run `script` on the database file `db`, its own
/// start-up included (measure an empty script and subtract it).
double isqlSeconds(const QString& db, const QString& script);

} // namespace hemu::bench
