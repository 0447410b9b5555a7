#pragma once

#include <functional>

#include <QString>

#include "data/fb/Query.h"

namespace hemu::fb {

/// Told of every statement just before it runs (its text with the :names and the values bound
/// to them, in order) and of every commit and rollback ("COMMIT", "ROLLBACK", no values). The
/// benchmarks set one to replay in isql exactly what the program ran; nothing else does.
using StatementTrace = std::function<void(const QString& sql, const Params& values)>;

/// Sets (or, with an empty function, clears) the trace of this process. Not thread-safe: set it
/// while no statement runs.
void setStatementTrace(StatementTrace trace);

namespace detail {
bool tracing();
void traceStatement(const QString& sql, const Params& values);
} // namespace detail

} // namespace hemu::fb
