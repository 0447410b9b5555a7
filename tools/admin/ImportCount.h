#pragma once

#include <QStringList>

/// import-count NAME FILE --warehouse W [--handler H]: a draft stocktake of warehouse W from a
/// counting-device file, made by the same routine as the stocktake window's import; prints the
/// bill code and every row not taken (unknown barcodes, rows past the limits) with its line.
int runImportCount(const QStringList& args);
