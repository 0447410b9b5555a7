#pragma once

#include <QStringList>

// hemu-admin commands of the bill engine; each returns the process exit status.

/// check-stock NAME: recomputes every warehouse/goods quantity from the audited bills and
/// prints every STOCKINFO row that differs; exit status 1 when any does.
int runCheckStock(const QStringList& args);

/// generate NAME --goods N --partners N --bills N --lines N: fills an account set with
/// benchmark data of every bill kind the engine knows.
int runGenerate(const QStringList& args);
