// The .xlsx reader of the imports: any package is read or refused with a message, in bounded
// time and memory. (The .xls path is FreeXL's own parser and is left to its project.)

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "core/framework/ExcelWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!input.startsWith("PK"))
        return 0;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.xlsx"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(input);
    f.close();
    try {
        const hemu::core::ExcelWorkbook wb = hemu::core::ExcelWorkbook::open(path);
        for (const QString& name : wb.sheetNames()) {
            const hemu::core::SheetData sheet = wb.sheet(name);
            for (int r = 0; r < int(sheet.rows.size()); ++r)
                (void)sheet.cell(r, int(sheet.columns.size()) - 1);
        }
    } catch (const std::runtime_error&) {
        // refused with a message: what a user sees
    }
    return 0;
}
