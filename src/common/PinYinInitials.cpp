#include "common/PinYinInitials.h"

#include <memory>

#include <QList>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uscript.h>

namespace hemu {
namespace {

constexpr qsizetype kMaxLength = 255;

struct ConverterCloser
{
    void operator()(UConverter* c) const { ucnv_close(c); }
};

/// Converter to the GBK code page and Han→Latin transliterator, made once per thread
/// (neither may be used by two threads at a time).
struct Tools
{
    std::unique_ptr<UConverter, ConverterCloser> gbk;
    std::unique_ptr<icu::Transliterator> toLatin;

    Tools()
    {
        UErrorCode status = U_ZERO_ERROR;
        gbk.reset(ucnv_open("windows-936", &status));
        if (U_FAILURE(status))
            gbk.reset();
        status = U_ZERO_ERROR;
        toLatin.reset(icu::Transliterator::createInstance(icu::UnicodeString(u"Han-Latin; Latin-ASCII"),
                                                          UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            toLatin.reset();
    }
};

Tools& tools()
{
    thread_local Tools t;
    return t;
}

/// The GBK bytes of one character; empty when GBK has no such character.
QByteArray toGbk(char32_t cp)
{
    UConverter* c = tools().gbk.get();
    if (!c)
        return cp < 0x80 ? QByteArray(1, char(cp)) : QByteArray();
    UChar units[2];
    int32_t length = 0;
    if (cp > 0xFFFF) {
        units[0] = UChar(0xD7C0 + (cp >> 10));
        units[1] = UChar(0xDC00 | (cp & 0x3FF));
        length = 2;
    } else {
        units[0] = UChar(cp);
        length = 1;
    }
    ucnv_reset(c);
    // Stop at an unmapped character instead of substituting, so "no such character" is visible.
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char out[8];
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c, out, sizeof out, units, length, &status);
    if (U_FAILURE(status))
        return {};
    return QByteArray(out, n);
}

/// The 3755 common characters (GB2312 level 1, 0xB0A1 to 0xD7F9) are ordered by their usual
/// pinyin reading, so the first code of each initial gives it directly; for characters with
/// several readings this picks the usual one (长 C, 厦 X, 曾 Z) where the transliterator
/// may not. Returns 0 outside that block.
char commonInitial(unsigned char lead, unsigned char second)
{
    struct Start
    {
        unsigned short code;
        char initial;
    };
    static constexpr Start starts[] = {
        {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
        {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
        {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
        {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
    };
    const unsigned code = unsigned(lead) << 8 | second;
    if (code < 0xB0A1 || code > 0xD7F9 || second < 0xA1 || second > 0xFE)
        return 0;
    char initial = 0;
    for (const Start& s : starts)
        if (code >= s.code)
            initial = s.initial;
    return initial;
}

/// Upper-case first letter of the pinyin reading of a Chinese character, or '?' without one.
QChar initialOf(char32_t cp)
{
    const UChar32 ch = UChar32(cp);
    UErrorCode status = U_ZERO_ERROR;
    if (!u_hasBinaryProperty(ch, UCHAR_IDEOGRAPHIC) && uscript_getScript(ch, &status) != USCRIPT_HAN)
        return QLatin1Char('?');
    icu::Transliterator* t = tools().toLatin.get();
    if (!t)
        return QLatin1Char('?');
    icu::UnicodeString s(ch);
    t->transliterate(s);
    const UChar first = s.length() > 0 ? s.charAt(0) : UChar(0);
    if (first < 0x80 && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return QChar(first).toUpper();
    return QLatin1Char('?');
}

bool isAsciiAlnum(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

/// Numbered symbols of the GBK row 0xA2: the number each one shows, empty for the others.
QString numberedSymbol(unsigned char second)
{
    struct Range
    {
        unsigned char first, last;
    };
    static constexpr Range ranges[] = {
        {0xA1, 0xAA}, // ⅰ … ⅹ
        {0xB1, 0xC4}, // ⒈ … ⒛
        {0xC5, 0xD8}, // ⑴ … ⒇
        {0xD9, 0xE2}, // ① … ⑩
        {0xE5, 0xEE}, // ㈠ … ㈩
        {0xF1, 0xFC}, // Ⅰ … Ⅻ
    };
    for (const Range& r : ranges)
        if (second >= r.first && second <= r.last)
            return QString::number(second - r.first + 1);
    return {};
}

/// Greek letters of the GBK row 0xA6 in their Latin transcription, empty for the others.
QString greekLetter(unsigned char second)
{
    static const char* const names[] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                        "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};
    int index = -1;
    if (second >= 0xA1 && second <= 0xB8)
        index = second - 0xA1;
    else if (second >= 0xC1 && second <= 0xD8)
        index = second - 0xC1;
    return index < 0 ? QString() : QLatin1String(names[index]);
}

/// What one character adds to the code, by its GBK bytes.
QString codeOf(char32_t cp)
{
    const QByteArray bytes = toGbk(cp);
    if (bytes.isEmpty())
        return {}; // not in GBK: the legacy conversion made it a '?' byte, which is dropped
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const bool pair =
            lead >= 0x81 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x40;
        if (!pair) {
            if (isAsciiAlnum(lead))
                out += QChar(QLatin1Char(char(lead))).toUpper();
            continue;
        }
        const auto second = static_cast<unsigned char>(bytes[++i]);
        switch (lead) {
        case 0xA3: { // full-width forms: digits and letters become half-width, case kept
            const auto ascii = static_cast<unsigned char>(second - 0x80);
            if (isAsciiAlnum(ascii))
                out += QLatin1Char(char(ascii));
            break;
        }
        case 0xA6:
            out += greekLetter(second);
            break;
        case 0xA2:
            out += second < 0xA1 ? QStringLiteral("?") : numberedSymbol(second);
            break;
        default:
            if (const char c = commonInitial(lead, second))
                out += QLatin1Char(c);
            else
                out += initialOf(cp);
        }
    }
    return out;
}

} // namespace

QString PinYinInitials(const QString& text)
{
    QString result;
    const QList<uint> codePoints = text.toUcs4();
    for (const uint cp : codePoints) {
        result += codeOf(cp);
        if (result.size() >= kMaxLength)
            break;
    }
    return result.left(kMaxLength);
}

} // namespace hemu
