// The directory service's line reading: any line is told apart and written to the log as one
// printable line, without a crash or a sanitizer report.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "DirCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    const DirCommand command = parseDirCommand(line);
    if (command.argument.size() > line.size())
        __builtin_trap();
    for (const QString& logged : {lineForLog(line), escapedForLog(QString::fromUtf8(command.argument))}) {
        for (QChar c : logged)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() < 0x20)
                __builtin_trap(); // a log entry stays on its line
        if (logged.size() > 6 * 120 + 1)
            __builtin_trap();
    }
    return 0;
}
