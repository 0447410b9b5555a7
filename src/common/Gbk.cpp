/*
 * Converts between Qt strings and the Chinese code page through ICU converters. Each call opens
 * its own converter, and the unique_ptr deleter closes it on every return. Encoding writes
 * windows-936 with '?' for characters it cannot map. Decoding reads GB18030, a superset of GBK, so
 * GBK bytes decode too. When a converter cannot be opened or a conversion fails, both directions
 * fall back to Latin-1, so a call never returns an error.
 */
#include "common/Gbk.h"

#include <memory>

#include <unicode/ucnv.h>

namespace hemu::gbk {
namespace {

struct ConverterCloser
{
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr open(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name, &status));
    // U_FAILURE ignores ICU warnings, so only a real error gives null.
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

const UChar* utf16(const QString& text)
{
    // The cast below only works because both are 16-bit UTF-16 code units.
    static_assert(sizeof(UChar) == sizeof(QChar));
    return reinterpret_cast<const UChar*>(text.utf16());
}

} // namespace

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Windows code page 936 is what the legacy program used; ICU calls it "windows-936".
    ConverterPtr c = open("windows-936");
    if (!c)
        return text.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    // ICU calls return at once when handed a failed status, so a failure from setting the
    // substitute must not reach the conversion.
    status = U_ZERO_ERROR;
    const int32_t capacity = UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(c.get()));
    QByteArray out(capacity, Qt::Uninitialized);
    const int32_t n =
        ucnv_fromUChars(c.get(), out.data(), capacity, utf16(text), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return text.toLatin1();
    out.truncate(n);
    return out;
}

QString decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    ConverterPtr c = open("GB18030");
    if (!c)
        return QString::fromLatin1(bytes);
    UErrorCode status = U_ZERO_ERROR;
    // One input byte gives at most one UTF-16 unit, so this leaves room for every unit and the
    // terminating zero that ucnv_toUChars adds when it fits.
    QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    out.truncate(n);
    return out;
}

} // namespace hemu::gbk
