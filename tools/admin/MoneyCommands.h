#pragma once

#include <QStringList>

/// check-balances NAME: recomputes every settled amount, advance balance and account balance
/// from the audited documents and prints each stored value that differs; exit status 1 when
/// any does.
int runCheckBalances(const QStringList& args);
