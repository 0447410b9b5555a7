#pragma once

#include <QStringList>

// hemu-admin commands of the reports; each returns the process exit status.

/// report NAME WINDOW [--from D] [--to D] [--status audited|unaudited|all]
///   [--filter CAPTION=VALUE]... [--group MODE] [--format csv|xlsx] [--out FILE]:
/// runs a report window's description and statement and writes its rows (CSV to standard
/// output when no file is given); the footer sums go to standard error. A request the window
/// does not accept exits with 2 and lists what it accepts.
int runReport(const QStringList& args);

/// recount NAME: makes every stock quantity equal to the audited bills (重新计算当前库存数量)
/// and prints how many stock rows it changed.
int runRecount(const QStringList& args);
