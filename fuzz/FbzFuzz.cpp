// The .fbz reader: any bytes are refused or restored, in memory and from a file, without a
// crash, a sanitizer report or an allocation past what the input can hold.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "common/Fbz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray restored = input;
    if (hemu::DecompressStream(restored) && !restored.isEmpty()) {
        // What was restored compresses back to something that restores to the same.
        QByteArray again = restored;
        if (!hemu::CompressStream(again) || !hemu::DecompressStream(again) || again != restored)
            __builtin_trap();
    }

    static QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.fbz"));
    const QString target = dir.filePath(QStringLiteral("out.FDB"));
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(input);
    f.close();
    QString error;
    hemu::decompressFile(source, target, &error);
    QFile::remove(target);
    return 0;
}
