/*
 * Runs SQL through the Firebird object API inside one transaction. The constructor translates
 * :name placeholders to ? and prepares the statement; bind, bind(Params) or bindAt fill the value
 * slots, then execute runs it once, or open starts a cursor that next advances row by row. Each
 * run builds a fresh input message whose types follow the bound QVariants. Each fetched row is
 * decoded from the output buffer into QVariants that value and decimal read. A process-wide trace
 * hook, when set, receives each statement's text and values before it runs.
 */
#include "data/fb/Query.h"

#include <cstring>

#include <QDateTime>

#include "data/fb/Connection.h"
#include "data/fb/FbApi.h"
#include "data/fb/StatementTrace.h"
#include "data/fb/Transaction.h"

using namespace Firebird;

namespace hemu::fb {

namespace {

// Firebird character-set ids: 4 is UTF8 and 1 is OCTETS, the binary set that byte-array values
// use.
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetOctets = 1;
// Blobs are written and read in 32 KiB pieces.
constexpr unsigned kBlobSegment = 32 * 1024;

bool isIdentStart(QChar c)
{
    // Only ASCII letters or an underscore can start a placeholder name, so a colon before a digit,
    // another colon or a Chinese character is copied unchanged.
    return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('$');
}

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

/// Brings a scaled integer of the engine (value * 10^scale) to our four places.
Decimal scaledToDecimal(std::int64_t value, int scale)
{
    // Decimal keeps four places. For example, a NUMERIC(18,2) value 12345 (123.45) has scale -2,
    // so shift is 2 and raw becomes 1234500.
    const int shift = 4 + scale; // scale is 0 or negative
    if (shift >= 0)
        return Decimal::fromRaw(value * pow10(shift));
    // Scales finer than four places are rounded half away from zero. For example, 123456 at scale
    // -6 gives div 100, q 1234 and rem 56; 112 >= 100 makes it 1235. -123456 gives q -1234 and rem
    // -56; -112 <= -100 makes it -1235.
    const std::int64_t div = pow10(-shift);
    std::int64_t q = value / div;
    const std::int64_t rem = value % div;
    if (rem * 2 >= div)
        ++q;
    else if (rem * 2 <= -div)
        --q;
    return Decimal::fromRaw(q);
}

} // namespace

// Returns the text with each placeholder turned into ? and one name per placeholder, in order; a
// bare ? gets an empty name. For example, "A = :code AND B = ? AND C = :code" gives "A = ? AND B =
// ? AND C = ?" and names code, "", code.
std::pair<QString, QStringList> translateNamedParams(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    QStringList names;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Colons inside quoted text are not placeholders. A doubled quote ('' or "") is an escaped
        // quote and keeps the copy going; an unclosed quote copies to the end of the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a quoted literal or identifier verbatim, doubled quotes included.
            const QChar q = c;
            out += c;
            ++i;
            while (i < n) {
                out += sql[i];
                if (sql[i] == q) {
                    if (i + 1 < n && sql[i + 1] == q) {
                        out += sql[++i];
                    } else {
                        break;
                    }
                }
                ++i;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // Copies a line comment up to and including its newline, so ":x" inside it is not
            // taken as a parameter.
            while (i < n && sql[i] != QLatin1Char('\n'))
                out += sql[i++];
            if (i < n)
                out += sql[i];
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // An unclosed block comment runs to the end of the text.
            const int stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            names << sql.mid(i + 1, j - i - 1);
            out += QLatin1Char('?');
            // The for loop's ++i moves past the last name character, to j.
            i = j - 1;
        } else if (c == QLatin1Char('?')) {
            names << QString();
            out += c;
        } else {
            out += c;
        }
    }
    return {out, names};
}

Decimal toDecimal(const QVariant& v)
{
    // Invalid and null values give a default-constructed Decimal.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        // Whole numbers convert exactly. Doubles go through fromDouble. Any other type, strings
        // included, is parsed from its text.
        return Decimal::fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble());
    default:
        return Decimal::fromString(v.toString());
    }
}

namespace {

StatementTrace& traceHook()
{
    // Function-local static, so the hook exists before first use. setStatementTrace replaces it
    // for the whole process.
    static StatementTrace hook;
    return hook;
}

} // namespace

void setStatementTrace(StatementTrace trace)
{
    traceHook() = std::move(trace);
}

bool detail::tracing()
{
    return bool(traceHook());
}

void detail::traceStatement(const QString& sql, const Params& values)
{
    if (traceHook())
        traceHook()(sql, values);
}

// Holds the prepared statement, its output layout and buffer, the open cursor and the bound
// values. params has one slot per placeholder, in the order translateNamedParams found them.
struct Query::Impl
{
    Transaction& tx;
    // Filled only when tracing was on when the Query was built; otherwise the trace sees an empty
    // text.
    QString sql; // as written, kept for the trace
    IStatement* stmt = nullptr;
    IMessageMetadata* outMeta = nullptr;
    IResultSet* cursor = nullptr;
    QStringList paramNames;
    std::vector<QVariant> params;
    std::vector<unsigned char> outBuffer;
    std::vector<QVariant> row;
    QStringList columns;
    unsigned statementType = 0;

    explicit Impl(Transaction& t) : tx(t) {}

    void trace() const;

    IAttachment* att() const { return tx.connection().attachment(); }

    ~Impl()
    {
        // Uses CheckStatusWrapper so nothing throws from the destructor. The cursor is closed
        // before the statement it belongs to is freed.
        IStatus* status = Connection::master()->getStatus();
        CheckStatusWrapper st(status);
        if (cursor)
            cursor->close(&st);
        if (outMeta)
            outMeta->release();
        if (stmt)
            stmt->free(&st);
        status->dispose();
    }

    ISC_QUAD writeBlob(ThrowStatusWrapper& st, const QByteArray& bytes)
    {
        ISC_QUAD id{};
        IBlob* blob = att()->createBlob(&st, tx.handle(), &id, 0, nullptr);
        // For example, 70000 bytes are written as 32768, 32768 and 4464. Empty input writes no
        // segment and stores an empty blob.
        for (qsizetype pos = 0; pos < bytes.size(); pos += kBlobSegment) {
            const auto len = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, bytes.size() - pos));
            blob->putSegment(&st, len, bytes.constData() + pos);
        }
        blob->close(&st);
        return id;
    }

    QByteArray readBlob(ThrowStatusWrapper& st, ISC_QUAD id)
    {
        QByteArray bytes;
        IBlob* blob = att()->openBlob(&st, tx.handle(), &id, 0, nullptr);
        std::vector<char> chunk(kBlobSegment);
        for (;;) {
            unsigned got = 0;
            // Reads until the engine reports no more data; each call appends the got bytes of one
            // segment.
            const int rc = blob->getSegment(&st, kBlobSegment, chunk.data(), &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            bytes.append(chunk.data(), got);
        }
        blob->close(&st);
        return bytes;
    }

    /// Builds the input message from the bound values; types follow the values, not the
    /// prepared guesses, so the engine converts (as it does for literals).
    std::pair<IMessageMetadata*, std::vector<unsigned char>> buildInput(ThrowStatusWrapper& st)
    {
        IMessageMetadata* prepared = stmt->getInputMetadata(&st);
        const unsigned count = prepared->getCount(&st);
        // With no placeholders the prepared metadata itself is returned; the caller's Release
        // frees it.
        if (count == 0)
            return {prepared, {}};
        IMetadataBuilder* builder = prepared->getBuilder(&st);
        // Text bytes are kept from the first pass to the second, because the declared length must
        // match the bytes copied into the buffer.
        std::vector<QByteArray> texts(count);
        std::vector<bool> blobTarget(count);
        for (unsigned i = 0; i < count; ++i) {
            // Missing values count as null. Values beyond the statement's placeholder count are
            // ignored.
            const QVariant& v = i < params.size() ? params[i] : QVariant();
            blobTarget[i] = prepared->getType(&st, i) == SQL_BLOB;
            if (blobTarget[i]) {
                continue; // keep the blob type; the value becomes a blob id
            }
            // Null values keep the prepared type, since only the null flag is sent for them.
            if (!v.isValid() || v.isNull()) {
                continue;
            }
            if (v.metaType() == QMetaType::fromType<Decimal>()) {
                builder->setType(&st, i, SQL_INT64);
                builder->setLength(&st, i, sizeof(ISC_INT64));
                // Decimal goes as its raw integer with scale -4. For example, 12.5 is sent as
                // 125000.
                builder->setScale(&st, i, -4);
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                builder->setType(&st, i, SQL_BOOLEAN);
                builder->setLength(&st, i, 1);
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
                builder->setType(&st, i, SQL_INT64);
                builder->setLength(&st, i, sizeof(ISC_INT64));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                builder->setType(&st, i, SQL_DOUBLE);
                builder->setLength(&st, i, sizeof(double));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::QDate:
                builder->setType(&st, i, SQL_TYPE_DATE);
                builder->setLength(&st, i, sizeof(ISC_DATE));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::QDateTime:
                builder->setType(&st, i, SQL_TIMESTAMP);
                builder->setLength(&st, i, sizeof(ISC_TIMESTAMP));
                builder->setScale(&st, i, 0);
                break;
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                builder->setType(&st, i, SQL_VARYING);
                builder->setCharSet(&st, i, kCharsetOctets);
                // Empty text still declares length 1; the buffer then records an actual length of
                // 0.
                builder->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(1, texts[i].size())));
                builder->setScale(&st, i, 0);
                break;
            default:
                texts[i] = v.toString().toUtf8();
                builder->setType(&st, i, SQL_VARYING);
                builder->setCharSet(&st, i, kCharsetUtf8);
                builder->setLength(&st, i, static_cast<unsigned>(std::max<qsizetype>(1, texts[i].size())));
                builder->setScale(&st, i, 0);
                break;
            }
        }
        // The rebuilt metadata replaces the prepared one; the builder and the prepared metadata
        // are released here, and the caller releases meta.
        IMessageMetadata* meta = builder->getMetadata(&st);
        builder->release();
        prepared->release();

        std::vector<unsigned char> buffer(meta->getMessageLength(&st));
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = i < params.size() ? params[i] : QVariant();
            unsigned char* field = buffer.data() + meta->getOffset(&st, i);
            auto* nullFlag = reinterpret_cast<short*>(buffer.data() + meta->getNullOffset(&st, i));
            if (!v.isValid() || v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            if (blobTarget[i]) {
                // A value bound to a blob column is written as a new blob in this transaction, and
                // only its id goes into the message. Byte arrays go in as they are; anything else
                // goes in as UTF-8 text.
                const QByteArray bytes =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                const ISC_QUAD id = writeBlob(st, bytes);
                std::memcpy(field, &id, sizeof id);
                continue;
            }
            switch (meta->getType(&st, i)) {
            case SQL_INT64: {
                // The same SQL_INT64 slot carries both Decimal raw values (scale -4) and whole
                // numbers (scale 0), matching the types set in the first pass.
                const ISC_INT64 raw = v.metaType() == QMetaType::fromType<Decimal>()
                                          ? v.value<Decimal>().raw()
                                          : v.toLongLong();
                std::memcpy(field, &raw, sizeof raw);
                break;
            }
            case SQL_BOOLEAN:
                *field = v.toBool() ? 1 : 0;
                break;
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(field, &d, sizeof d);
                break;
            }
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                const ISC_DATE date = Connection::util()->encodeDate(unsigned(d.year()), unsigned(d.month()),
                                                                     unsigned(d.day()));
                std::memcpy(field, &date, sizeof date);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = Connection::util()->encodeDate(
                    unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
                ts.timestamp_time = Connection::util()->encodeTime(
                    unsigned(dt.time().hour()), unsigned(dt.time().minute()), unsigned(dt.time().second()),
                    unsigned(dt.time().msec()) * 10);
                std::memcpy(field, &ts, sizeof ts);
                break;
            }
            case SQL_VARYING: {
                const QByteArray& bytes = texts[i];
                // A VARYING field is a two-byte length followed by the bytes.
                const auto len = static_cast<unsigned short>(bytes.size());
                std::memcpy(field, &len, sizeof len);
                std::memcpy(field + sizeof len, bytes.constData(), size_t(bytes.size()));
                break;
            }
            default:
                break;
            }
        }
        return {meta, std::move(buffer)};
    }

    void prepareOutput(ThrowStatusWrapper& st)
    {
        outMeta = stmt->getOutputMetadata(&st);
        const unsigned count = outMeta->getCount(&st);
        // The buffer is sized once at prepare and reused for every fetch. A statement that returns
        // nothing has no columns, which is how execute knows not to ask for output.
        outBuffer.assign(outMeta->getMessageLength(&st), 0);
        columns.clear();
        for (unsigned i = 0; i < count; ++i)
            columns << QString::fromUtf8(outMeta->getAlias(&st, i));
        row.assign(count, QVariant());
    }

    void decodeRow(ThrowStatusWrapper& st)
    {
        const unsigned count = unsigned(columns.size());
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* field = outBuffer.data() + outMeta->getOffset(&st, i);
            const auto nullFlag =
                *reinterpret_cast<const short*>(outBuffer.data() + outMeta->getNullOffset(&st, i));
            // A nonzero null indicator gives an invalid QVariant, which toDecimal turns into a
            // default Decimal.
            if (nullFlag) {
                row[i] = QVariant();
                continue;
            }
            const int scale = outMeta->getScale(&st, i);
            switch (outMeta->getType(&st, i)) {
            case SQL_TEXT: {
                const unsigned len = outMeta->getLength(&st, i);
                if (outMeta->getCharSet(&st, i) == kCharsetOctets) {
                    row[i] = QByteArray(reinterpret_cast<const char*>(field), len);
                } else {
                    QString s = QString::fromUtf8(reinterpret_cast<const char*>(field), len);
                    // CHAR columns come padded with spaces to their full length; trailing spaces
                    // are cut for text but kept for OCTETS, where they are data.
                    while (s.endsWith(QLatin1Char(' ')))
                        s.chop(1);
                    row[i] = s;
                }
                break;
            }
            case SQL_VARYING: {
                unsigned short len = 0;
                std::memcpy(&len, field, sizeof len);
                const char* data = reinterpret_cast<const char*>(field + sizeof len);
                if (outMeta->getCharSet(&st, i) == kCharsetOctets)
                    row[i] = QByteArray(data, len);
                else
                    row[i] = QString::fromUtf8(data, len);
                break;
            }
            case SQL_SHORT: {
                short v;
                std::memcpy(&v, field, sizeof v);
                // A scaled integer (NUMERIC or DECIMAL) becomes a Decimal at four places; a plain
                // integer becomes qint64.
                row[i] = scale ? QVariant::fromValue(scaledToDecimal(v, scale)) : QVariant(qint64(v));
                break;
            }
            case SQL_LONG: {
                ISC_LONG v;
                std::memcpy(&v, field, sizeof v);
                row[i] = scale ? QVariant::fromValue(scaledToDecimal(v, scale)) : QVariant(qint64(v));
                break;
            }
            case SQL_INT64: {
                ISC_INT64 v;
                std::memcpy(&v, field, sizeof v);
                row[i] = scale ? QVariant::fromValue(scaledToDecimal(v, scale)) : QVariant(qint64(v));
                break;
            }
            case SQL_FLOAT: {
                float v;
                std::memcpy(&v, field, sizeof v);
                row[i] = double(v);
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double v;
                std::memcpy(&v, field, sizeof v);
                row[i] = v;
                break;
            }
            case SQL_BOOLEAN:
                row[i] = *field != 0;
                break;
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, field, sizeof d);
                unsigned y = 0, m = 0, day = 0;
                Connection::util()->decodeDate(d, &y, &m, &day);
                row[i] = QDate(int(y), int(m), int(day));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME t;
                std::memcpy(&t, field, sizeof t);
                unsigned h = 0, mi = 0, s = 0, frac = 0;
                Connection::util()->decodeTime(t, &h, &mi, &s, &frac);
                row[i] = QTime(int(h), int(mi), int(s), int(frac / 10));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, field, sizeof ts);
                unsigned y = 0, m = 0, day = 0, h = 0, mi = 0, s = 0, frac = 0;
                Connection::util()->decodeDate(ts.timestamp_date, &y, &m, &day);
                Connection::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
                row[i] = QDateTime(QDate(int(y), int(m), int(day)),
                                   QTime(int(h), int(mi), int(s), int(frac / 10)));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, field, sizeof id);
                const QByteArray bytes = readBlob(st, id);
                // Subtype 1 is a text blob and is read as UTF-8; every other subtype stays bytes.
                if (outMeta->getSubType(&st, i) == 1)
                    row[i] = QString::fromUtf8(bytes);
                else
                    row[i] = bytes;
                break;
            }
            default:
                // Column types not handled above read as null.
                row[i] = QVariant();
                break;
            }
        }
    }
};

Query::Query(Transaction& tx, const QString& sql) : d(std::make_unique<Impl>(tx))
{
    // Fails before preparing, so a Query always belongs to a running transaction.
    if (!tx.isActive())
        throw DbError(QStringLiteral("transaction is not active"));
    auto [translated, names] = translateNamedParams(sql);
    if (detail::tracing())
        d->sql = sql;
    d->paramNames = names;
    d->params.assign(size_t(names.size()), QVariant());
    const QByteArray text = translated.toUtf8();
    detail::guarded([&](ThrowStatusWrapper& st) {
        // Prepared in dialect 3 with metadata fetched at once; output columns are known right
        // after construction.
        d->stmt = d->att()->prepare(&st, tx.handle(), 0, text.constData(), 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
        d->statementType = d->stmt->getType(&st);
        d->prepareOutput(st);
    });
}

Query::~Query() = default;

Query& Query::bind(const QString& name, const QVariant& value)
{
    bool found = false;
    for (qsizetype i = 0; i < d->paramNames.size(); ++i) {
        // Names match without case. Every placeholder with the name gets the value, so ":code"
        // used twice is bound once.
        if (d->paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            d->params[size_t(i)] = value;
            found = true;
        }
    }
    // An unknown name throws instead of being ignored.
    if (!found)
        throw DbError(QStringLiteral("statement has no parameter :%1").arg(name));
    return *this;
}

Query& Query::bind(const Params& params)
{
    for (const auto& [name, value] : params)
        bind(name, value);
    return *this;
}

Query& Query::bindAt(int index, const QVariant& value)
{
    // The index counts every placeholder, named ones included, from 0; the message shows it from
    // 1.
    if (index < 0 || size_t(index) >= d->params.size())
        throw DbError(QStringLiteral("statement has no parameter %1").arg(index + 1));
    d->params[size_t(index)] = value;
    return *this;
}

void Query::Impl::trace() const
{
    if (!detail::tracing())
        return;
    Params values;
    for (qsizetype i = 0; i < paramNames.size(); ++i)
        values.emplace_back(paramNames[i], params[size_t(i)]);
    detail::traceStatement(sql, values);
}

qint64 Query::execute()
{
    // A cursor still open from open() is closed first, so the same Query can be run again.
    close();
    d->trace();
    return detail::guarded([&](ThrowStatusWrapper& st) {
        auto [inMeta, inBuffer] = d->buildInput(st);
        struct Release
        {
            IMessageMetadata* m;
            ~Release() { m->release(); }
        } releaseIn{inMeta};
        const bool hasOutput = !d->columns.isEmpty();
        d->stmt->execute(&st, d->tx.handle(), inMeta, inBuffer.empty() ? nullptr : inBuffer.data(),
                         hasOutput ? d->outMeta : nullptr, hasOutput ? d->outBuffer.data() : nullptr);
        // Statements with output (EXECUTE PROCEDURE, RETURNING) deliver one row here, read through
        // value afterwards.
        if (hasOutput)
            d->decodeRow(st); // singleton result of EXECUTE PROCEDURE or INSERT … RETURNING
        return qint64(d->stmt->getAffectedRecords(&st));
    });
}

void Query::open()
{
    close();
    d->trace();
    detail::guarded([&](ThrowStatusWrapper& st) {
        auto [inMeta, inBuffer] = d->buildInput(st);
        struct Release
        {
            IMessageMetadata* m;
            ~Release() { m->release(); }
        } releaseIn{inMeta};
        // Only opens the cursor; rows come one at a time through next.
        d->cursor = d->stmt->openCursor(&st, d->tx.handle(), inMeta,
                                        inBuffer.empty() ? nullptr : inBuffer.data(), d->outMeta, 0);
    });
}

bool Query::next()
{
    // Without an open cursor, as after execute or close, there are no rows.
    if (!d->cursor)
        return false;
    return detail::guarded([&](ThrowStatusWrapper& st) {
        // At the end of the rows the last decoded row stays in place and false is returned.
        if (d->cursor->fetchNext(&st, d->outBuffer.data()) != IStatus::RESULT_OK)
            return false;
        d->decodeRow(st);
        return true;
    });
}

void Query::close()
{
    if (!d->cursor)
        return;
    detail::guarded([&](ThrowStatusWrapper& st) { d->cursor->close(&st); });
    // Cleared only after a close that did not throw.
    d->cursor = nullptr;
}

int Query::columnCount() const
{
    return int(d->columns.size());
}

QString Query::columnName(int i) const
{
    return d->columns.value(i);
}

QStringList Query::columnNames() const
{
    return d->columns;
}

int Query::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < d->columns.size(); ++i) {
        if (d->columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant Query::value(int i) const
{
    // An index outside the row gives an invalid QVariant.
    if (i < 0 || size_t(i) >= d->row.size())
        return {};
    return d->row[size_t(i)];
}

QVariant Query::value(const QString& name) const
{
    const int i = columnIndex(name);
    // Unlike value(int), an unknown column name throws, so misspelled names surface at once.
    if (i < 0)
        throw DbError(QStringLiteral("no column %1 in the result").arg(name));
    return value(i);
}

Decimal Query::decimal(const QString& name) const
{
    // A null column gives a default-constructed Decimal through toDecimal.
    return toDecimal(value(name));
}

} // namespace hemu::fb
