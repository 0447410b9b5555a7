#include "core/printing/Expression.h"

#include <vector>

#include <QDateTime>

#include "common/Decimal.h"
// Amount in capitals comes from the shared utilities; until they are in the tree the
// function reports itself as missing instead of printing a wrong amount.
#if __has_include("common/MoneyToChinese.h")
#include "common/MoneyToChinese.h"
#define HEMU_HAVE_MONEY_TO_CHINESE 1
#endif
#include "core/printing/ValueFormat.h"

namespace hemu::printing {

namespace expr {

struct Node
{
    enum class Kind
    {
        Literal,
        Field, // dataset.name
        Name,  // variable or bare column
        Call,  // name(args)
        Negate,
        Not,
        Binary, // op in `name`
    };
    Kind kind = Kind::Literal;
    QVariant value;
    QString dataset;
    QString name;
    std::vector<std::unique_ptr<Node>> args;
};

} // namespace expr

namespace {

using expr::Node;

struct Failure
{
    QString message;
};

[[noreturn]] void fail(const QString& message)
{
    throw Failure{message};
}

// ---------------------------------------------------------------------------------------------
// Tokens

struct Token
{
    enum class Type
    {
        End,
        Number,
        String,
        Ident,
        Quoted, // "FIELD"
        Op,
    };
    Type type = Type::End;
    QString text;
    int pos = 0;
};

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = static_cast<int>(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            t.type = Token::Type::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar q = c;
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == q) {
                    if (j + 1 < n && s[j + 1] == q) {
                        text += q;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s[j++];
            }
            if (!closed)
                fail(QStringLiteral("引号没有结束（第 %1 个字符起）").arg(i + 1));
            t.type = q == QLatin1Char('\'') ? Token::Type::String : Token::Type::Quoted;
            t.text = text;
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            if (j < n && s[j] == QLatin1Char('#')) // FastReport's Page#, Line#
                ++j;
            t.type = Token::Type::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                              QStringLiteral(">=")};
            t.type = Token::Type::Op;
            bool matched = false;
            for (const QString& op : twoChar) {
                if (s.mid(i, 2) == op) {
                    t.text = op;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                static const QString ops = QStringLiteral("+-*/&=<>(),.[]");
                if (!ops.contains(c))
                    fail(QStringLiteral("无法识别的字符“%1”").arg(c));
                // Square brackets inside an expression group like parentheses, so a field
                // written as [DetailDs."SPMONEY"] inside Sum(...) still reads.
                t.text = c == QLatin1Char('[')   ? QStringLiteral("(")
                         : c == QLatin1Char(']') ? QStringLiteral(")")
                                                 : QString(c);
                ++i;
            }
        }
        out.push_back(t);
    }
    out.push_back(Token{Token::Type::End, {}, n});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Parser

class Parser
{
public:
    explicit Parser(const QString& s) : m_tokens(tokenize(s)) {}

    std::unique_ptr<Node> parse()
    {
        if (peek().type == Token::Type::End)
            fail(QStringLiteral("表达式为空"));
        auto n = orExpr();
        if (peek().type != Token::Type::End)
            fail(QStringLiteral("多余的内容“%1”").arg(describe(peek())));
        return n;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isOp(const char* op) const
    {
        return peek().type == Token::Type::Op && peek().text == QLatin1String(op);
    }
    bool isWord(const char* w) const
    {
        return peek().type == Token::Type::Ident &&
               peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    static QString describe(const Token& t)
    {
        switch (t.type) {
        case Token::Type::End:
            return QStringLiteral("结尾");
        case Token::Type::String:
            return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        case Token::Type::Quoted:
            return QLatin1Char('"') + t.text + QLatin1Char('"');
        default:
            return t.text;
        }
    }
    void expectOp(const char* op)
    {
        if (!isOp(op))
            fail(QStringLiteral("缺少“%1”，遇到%2").arg(QLatin1String(op), describe(peek())));
        ++m_pos;
    }

    static std::unique_ptr<Node> binary(const QString& op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        while (isWord("or")) {
            ++m_pos;
            left = binary(QStringLiteral("or"), std::move(left), andExpr());
        }
        return left;
    }
    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        while (isWord("and")) {
            ++m_pos;
            left = binary(QStringLiteral("and"), std::move(left), notExpr());
        }
        return left;
    }
    std::unique_ptr<Node> notExpr()
    {
        if (isWord("not")) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (isOp(op)) {
                ++m_pos;
                return binary(QLatin1String(op), std::move(left), additive());
            }
        }
        return left;
    }
    std::unique_ptr<Node> additive()
    {
        auto left = multiplicative();
        while (isOp("+") || isOp("-") || isOp("&")) {
            const QString op = take().text;
            left = binary(op, std::move(left), multiplicative());
        }
        return left;
    }
    std::unique_ptr<Node> multiplicative()
    {
        auto left = unary();
        while (isOp("*") || isOp("/")) {
            const QString op = take().text;
            left = binary(op, std::move(left), unary());
        }
        return left;
    }
    std::unique_ptr<Node> unary()
    {
        if (isOp("-")) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Negate;
            n->args.push_back(unary());
            return n;
        }
        if (isOp("+")) {
            ++m_pos;
            return unary();
        }
        return primary();
    }
    std::unique_ptr<Node> primary()
    {
        const Token t = take();
        auto n = std::make_unique<Node>();
        switch (t.type) {
        case Token::Type::Number: {
            const auto d = Decimal::parse(t.text);
            if (!d || t.text.count(QLatin1Char('.')) > 1)
                fail(QStringLiteral("“%1”不是合法的数字").arg(t.text));
            n->value = QVariant::fromValue(*d);
            return n;
        }
        case Token::Type::String:
            n->value = t.text;
            return n;
        case Token::Type::Quoted:
            // A lone "FIELD" names a column like a bare word does.
            n->kind = Node::Kind::Name;
            n->name = t.text;
            return n;
        case Token::Type::Ident:
            if (isOp(".")) {
                ++m_pos;
                const Token f = take();
                if (f.type != Token::Type::Ident && f.type != Token::Type::Quoted)
                    fail(QStringLiteral("“%1.”后面缺少字段名").arg(t.text));
                n->kind = Node::Kind::Field;
                n->dataset = t.text;
                n->name = f.text;
                return n;
            }
            if (isOp("(")) {
                ++m_pos;
                n->kind = Node::Kind::Call;
                n->name = t.text;
                if (!isOp(")")) {
                    n->args.push_back(orExpr());
                    while (isOp(",")) {
                        ++m_pos;
                        n->args.push_back(orExpr());
                    }
                }
                expectOp(")");
                return n;
            }
            n->kind = Node::Kind::Name;
            n->name = t.text;
            return n;
        case Token::Type::Op:
            if (t.text == QLatin1String("(")) {
                auto inner = orExpr();
                expectOp(")");
                return inner;
            }
            break;
        case Token::Type::End:
            break;
        }
        fail(QStringLiteral("此处不应出现%1").arg(describe(t)));
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// Values

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

bool isText(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString;
}

Decimal number(const QVariant& v, const QString& what)
{
    if (!v.isValid() || v.isNull())
        return Decimal();
    if (v.metaType().id() == QMetaType::Bool)
        return Decimal::fromInt(v.toBool() ? 1 : 0);
    Decimal d;
    if (toDecimal(v, &d))
        return d;
    if (isText(v) && v.toString().trimmed().isEmpty())
        return Decimal();
    fail(QStringLiteral("%1“%2”不是数字").arg(what, v.toString()));
}

bool truth(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    Decimal d;
    if (!isText(v) && toDecimal(v, &d))
        return !d.isZero();
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
           s != QLatin1String("0");
}

QString plainText(const QVariant& v)
{
    return formatValue(v, QString(), NumberFormats{});
}

int compareValues(const QVariant& a, const QVariant& b)
{
    Decimal x;
    Decimal y;
    const bool an = !isText(a) && toDecimal(a, &x);
    const bool bn = !isText(b) && toDecimal(b, &y);
    if ((an || !a.isValid()) && (bn || !b.isValid()) && (an || bn)) {
        if (!an)
            x = Decimal();
        if (!bn)
            y = Decimal();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against numeric text still compares as numbers (a text column holding codes).
    if ((an && isText(b) && toDecimal(b, &y)) || (bn && isText(a) && toDecimal(a, &x)))
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(plainText(a), plainText(b));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Evaluation

struct ExpressionEvaluator::Impl
{
    ExpressionEvaluator& ev;

    const ReportData& data() const { return ev.m_data; }

    QVariant fieldValue(const QString& dataset, const QString& column) const
    {
        const ReportData& d = data();
        const ReportDataset* ds = nullptr;
        int row = 0;
        if (d.master.answersTo(dataset)) {
            ds = &d.master;
            row = d.masterRow;
            if (d.masterIsDetail && ev.m_row >= 0) {
                ds = &d.detail;
                row = ev.m_row;
            }
        } else if (d.detail.answersTo(dataset)) {
            ds = &d.detail;
            row = ev.m_row >= 0 ? ev.m_row : 0;
        } else {
            fail(QStringLiteral("没有名为“%1”的数据集").arg(dataset));
        }
        const int col = ds->columnIndex(column);
        if (col < 0)
            fail(QStringLiteral("数据集“%1”中没有字段“%2”").arg(dataset, column));
        return ds->value(row, col);
    }

    bool builtin(const QString& name, QVariant* out) const
    {
        QString n = name.toLower();
        if (n.endsWith(QLatin1Char('#')))
            n.chop(1);
        if (n == QLatin1String("page"))
            *out = ev.m_page;
        else if (n == QLatin1String("totalpages"))
            *out = ev.m_totalPages;
        else if (n == QLatin1String("line"))
            *out = ev.m_row >= 0 ? QVariant(ev.m_row + 1) : QVariant(0);
        else if (n == QLatin1String("date"))
            *out = QDate::currentDate();
        else if (n == QLatin1String("time"))
            *out = QTime::currentTime();
        else
            return false;
        return true;
    }

    QVariant name(const QString& n) const
    {
        QVariant v;
        if (builtin(n, &v))
            return v;
        if (const ReportVariable* var = data().variable(n))
            return var->value;
        // The standard variables exist even when a caller did not set them, so a template
        // never fails on them: the row counts are known, the rest is empty.
        const QString low = n.toLower();
        if (low == QLatin1String("sumrow"))
            return 10;
        if (low == QLatin1String("recordcount"))
            return data().detail.rowCount();
        static const char* const empty[] = {"dbegindate", "denddate",   "companyname",  "companyphone",
                                            "companyfax", "companyman", "companyemail", "companyaddress",
                                            "companyurl", "companyyb",  "companynote"};
        for (const char* e : empty)
            if (low == QLatin1String(e))
                return {};
        const ReportData& d = data();
        if (d.detail.columnIndex(n) >= 0)
            return d.detail.value(ev.m_row >= 0 ? ev.m_row : 0, d.detail.columnIndex(n));
        if (d.master.columnIndex(n) >= 0)
            return fieldValue(d.master.name, n);
        fail(QStringLiteral("未知的变量或字段“%1”").arg(n));
    }

    void arity(const Node& n, std::size_t lo, std::size_t hi) const
    {
        if (n.args.size() < lo || n.args.size() > hi) {
            if (lo == hi)
                fail(QStringLiteral("函数 %1 需要 %2 个参数").arg(n.name).arg(lo));
            fail(QStringLiteral("函数 %1 需要 %2 到 %3 个参数").arg(n.name).arg(lo).arg(hi));
        }
    }

    QVariant aggregate(const Node& n, const QString& f)
    {
        if (ev.m_aggregateDepth > 0)
            fail(QStringLiteral("汇总函数 %1 不能嵌套").arg(n.name));
        const bool count = f == QLatin1String("count");
        arity(n, count ? 0 : 1, 1);
        int first = 0;
        int last = data().detail.rowCount() - 1;
        if (f == QLatin1String("pagesum")) {
            first = ev.m_pageFirstRow;
            last = std::min(ev.m_pageLastRow, last);
        }
        if (count && n.args.empty())
            return last - first + 1;
        const int saved = ev.m_row;
        ++ev.m_aggregateDepth;
        struct Restore
        {
            ExpressionEvaluator& e;
            int row;
            ~Restore()
            {
                e.m_row = row;
                --e.m_aggregateDepth;
            }
        } restore{ev, saved};
        Decimal sum;
        Decimal best;
        int seen = 0;
        for (int r = first; r <= last; ++r) {
            ev.m_row = r;
            const QVariant v = eval(*n.args[0]);
            if (count) {
                if (v.isValid() && !v.isNull())
                    ++seen;
                continue;
            }
            if (!v.isValid() || v.isNull())
                continue;
            const Decimal d = number(v, QStringLiteral("汇总的值"));
            if (seen == 0 || (f == QLatin1String("max") && d > best) ||
                (f == QLatin1String("min") && d < best))
                best = d;
            sum += d;
            ++seen;
        }
        if (count)
            return seen;
        if (f == QLatin1String("max") || f == QLatin1String("min"))
            return seen ? dec(best) : QVariant();
        if (f == QLatin1String("avg"))
            return seen ? dec(sum / Decimal::fromInt(seen)) : dec(Decimal());
        return dec(sum);
    }

    QVariant call(const Node& n)
    {
        const QString f = n.name.toLower();
        if (f == QLatin1String("sum") || f == QLatin1String("pagesum") || f == QLatin1String("count") ||
            f == QLatin1String("avg") || f == QLatin1String("max") || f == QLatin1String("min"))
            return aggregate(n, f);
        if (f == QLatin1String("iif")) {
            arity(n, 3, 3);
            return truth(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        }
        std::vector<QVariant> a;
        a.reserve(n.args.size());
        for (const auto& arg : n.args)
            a.push_back(eval(*arg));
        if (f == QLatin1String("smalltobig")) {
            arity(n, 1, 1);
#ifdef HEMU_HAVE_MONEY_TO_CHINESE
            return MoneyToChinese(number(a[0], QStringLiteral("SmallToBig 的参数")));
#else
            fail(QStringLiteral("金额大写功能尚未提供"));
#endif
        }
        if (f == QLatin1String("getdepotname")) {
            arity(n, 1, 1);
            const Decimal id = number(a[0], QStringLiteral("GetDepotName 的参数"));
            if (!data().depotName)
                return QString();
            return data().depotName(static_cast<int>(id.raw() / Decimal::kScale));
        }
        if (f == QLatin1String("formatfloat")) {
            arity(n, 2, 2);
            return formatDecimalPattern(number(a[1], QStringLiteral("FormatFloat 的参数")), plainText(a[0]));
        }
        if (f == QLatin1String("formatdatetime")) {
            arity(n, 2, 2);
            QDateTime dt;
            if (a[1].metaType().id() == QMetaType::QDate)
                dt = QDateTime(a[1].toDate(), QTime(0, 0));
            else
                dt = a[1].toDateTime();
            if (!dt.isValid())
                return QString();
            return formatDatePattern(dt, plainText(a[0]));
        }
        if (f == QLatin1String("round")) {
            arity(n, 1, 2);
            const int places =
                n.args.size() > 1
                    ? static_cast<int>(number(a[1], QStringLiteral("Round 的位数")).raw() / Decimal::kScale)
                    : 0;
            return dec(number(a[0], QStringLiteral("Round 的参数")).rounded(std::clamp(places, 0, 4)));
        }
        if (f == QLatin1String("abs")) {
            arity(n, 1, 1);
            return dec(number(a[0], QStringLiteral("Abs 的参数")).abs());
        }
        if (f == QLatin1String("trim")) {
            arity(n, 1, 1);
            return plainText(a[0]).trimmed();
        }
        if (f == QLatin1String("length")) {
            arity(n, 1, 1);
            return static_cast<int>(plainText(a[0]).size());
        }
        if (f == QLatin1String("copy")) {
            arity(n, 3, 3);
            const auto start = number(a[1], QStringLiteral("Copy 的位置")).raw() / Decimal::kScale;
            const auto len = number(a[2], QStringLiteral("Copy 的长度")).raw() / Decimal::kScale;
            if (start < 1 || len < 0)
                return QString();
            return plainText(a[0]).mid(start - 1, len);
        }
        if (f == QLatin1String("date")) {
            arity(n, 0, 0);
            return QDate::currentDate();
        }
        if (f == QLatin1String("now")) {
            arity(n, 0, 0);
            return QDateTime::currentDateTime();
        }
        fail(QStringLiteral("未知的函数“%1”").arg(n.name));
    }

    QVariant binary(const Node& n)
    {
        const QString& op = n.name;
        if (op == QLatin1String("and"))
            return truth(eval(*n.args[0])) && truth(eval(*n.args[1]));
        if (op == QLatin1String("or"))
            return truth(eval(*n.args[0])) || truth(eval(*n.args[1]));
        const QVariant a = eval(*n.args[0]);
        const QVariant b = eval(*n.args[1]);
        if (op == QLatin1String("&"))
            return plainText(a) + plainText(b);
        if (op == QLatin1String("+") && (isText(a) || isText(b)))
            return plainText(a) + plainText(b);
        if (op == QLatin1String("+"))
            return dec(number(a, QStringLiteral("值")) + number(b, QStringLiteral("值")));
        if (op == QLatin1String("-"))
            return dec(number(a, QStringLiteral("值")) - number(b, QStringLiteral("值")));
        if (op == QLatin1String("*"))
            return dec(number(a, QStringLiteral("值")) * number(b, QStringLiteral("值")));
        if (op == QLatin1String("/")) {
            const Decimal divisor = number(b, QStringLiteral("除数"));
            if (divisor.isZero())
                fail(QStringLiteral("除数为零"));
            return dec(number(a, QStringLiteral("值")) / divisor);
        }
        const int c = compareValues(a, b);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">="))
            return c >= 0;
        fail(QStringLiteral("未知的运算符“%1”").arg(op));
    }

    QVariant eval(const Node& n)
    {
        switch (n.kind) {
        case Node::Kind::Literal:
            return n.value;
        case Node::Kind::Field:
            return fieldValue(n.dataset, n.name);
        case Node::Kind::Name:
            return name(n.name);
        case Node::Kind::Call:
            return call(n);
        case Node::Kind::Negate:
            return dec(-number(eval(*n.args[0]), QStringLiteral("值")));
        case Node::Kind::Not:
            return !truth(eval(*n.args[0]));
        case Node::Kind::Binary:
            return binary(n);
        }
        return {};
    }
};

ExpressionEvaluator::ExpressionEvaluator(const ReportData& data) : m_data(data) {}
ExpressionEvaluator::~ExpressionEvaluator() = default;

void ExpressionEvaluator::setPage(int page, int totalPages, int firstRow, int lastRow)
{
    m_page = page;
    m_totalPages = totalPages;
    m_pageFirstRow = firstRow;
    m_pageLastRow = lastRow;
}

QString ExpressionEvaluator::errorText(const QString& message)
{
    return QStringLiteral("[表达式错误：%1]").arg(message);
}

QVariant ExpressionEvaluator::evaluate(const QString& expression, QString* error)
{
    std::shared_ptr<const Node> node = m_cache.value(expression);
    if (!node) {
        if (m_parseErrors.contains(expression)) {
            if (error)
                *error = m_parseErrors.value(expression);
            return {};
        }
        try {
            node = Parser(expression).parse();
            m_cache.insert(expression, node);
        } catch (const Failure& f) {
            const QString msg = QStringLiteral("“%1”：%2").arg(expression.trimmed(), f.message);
            m_parseErrors.insert(expression, msg);
            if (error)
                *error = msg;
            return {};
        }
    }
    try {
        Impl impl{*this};
        return impl.eval(*node);
    } catch (const Failure& f) {
        if (error)
            *error = QStringLiteral("“%1”：%2").arg(expression.trimmed(), f.message);
        return {};
    }
}

QString ExpressionEvaluator::expand(const QString& text, const QString& format, QVariant* single)
{
    if (single)
        *single = QVariant();
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    int segments = 0;
    bool onlyExpression = true;
    QVariant lastValue;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            out += c;
            onlyExpression = false;
            ++i;
            continue;
        }
        // Find the matching bracket, skipping quoted text and nested brackets.
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                quote = d;
            else if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']') && --depth == 0)
                break;
        }
        if (j >= n && !quote.isNull()) {
            // An unbalanced quote inside brackets: take the first closing bracket so the
            // expression reports the quote instead of swallowing the rest of the text.
            const qsizetype close = text.indexOf(QLatin1Char(']'), i);
            if (close > i)
                j = static_cast<int>(close);
        }
        if (j >= n) { // an unclosed bracket is plain text
            out += text.mid(i);
            onlyExpression = false;
            break;
        }
        const QString expression = text.mid(i + 1, j - i - 1);
        QString error;
        const QVariant v = evaluate(expression, &error);
        ++segments;
        if (!error.isEmpty()) {
            out += errorText(error);
            lastValue = QVariant();
        } else {
            out += formatValue(v, format, m_data.formats);
            lastValue = v;
        }
        i = j + 1;
    }
    if (single && segments == 1 && onlyExpression)
        *single = lastValue;
    return out;
}

} // namespace hemu::printing
