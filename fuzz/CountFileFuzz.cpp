// The counting-device file reader: any bytes give rows, a fault with its line, or a refusal,
// never a crash or a sanitizer report; what is kept stays within the limits.

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "core/bills/CountFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const hemu::bills::CountFileRead read = hemu::bills::parseCountFile(bytes, 16);
    if (read.rows.size() > 16)
        __builtin_trap();
    int last = 0;
    for (const hemu::bills::CountRow& r : read.rows) {
        if (r.line <= last || r.barcode.isEmpty() || r.barcode.size() > hemu::bills::kCountBarcodeMax)
            __builtin_trap();
        last = r.line;
    }
    for (int line : read.beyond) {
        if (line <= last)
            __builtin_trap(); // rows past the limit come after the kept ones, in order
        last = line;
    }
    if (!read.ok() && !read.beyond.empty())
        __builtin_trap(); // a fault stops the reading before the limit is reached
    return 0;
}
