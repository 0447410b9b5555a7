#pragma once

#include <QString>

#include "data/fb/ResultSet.h"

namespace hemu::core::sqltool {

/// The statement of the update mode: the non-blank lines of the text, one statement.
QString updateStatement(const QString& text);

/// The text of the refusal of the tool to anyone but the built-in administrator.
QString adminOnlyText();

/// Runs the trimmed text as a query on the account set and returns every row. Only for the
/// built-in administrator (`operatorCode` "admin"): anyone else gets core::Refusal with
/// adminOnlyText(), whatever the windows show. Throws fb::DbError with the engine's message.
fb::ResultSet query(fb::Connection& connection, const QString& operatorCode, const QString& text);

/// Runs the non-blank lines of the text as one statement in its own transaction and
/// commits it; returns the number of rows changed. Refused as query is. Throws fb::DbError
/// (nothing is kept).
qint64 update(fb::Connection& connection, const QString& operatorCode, const QString& text);

} // namespace hemu::core::sqltool
