// Reading an expression: tokens, then a recursive-descent parser building the syntax tree.

#include <vector>

#include "core/printing/ExpressionNode.h"

namespace hemu::printing::expr {

namespace {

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

// Splits the text into tokens, each keeping its start position. The list ends with an End token at
// the text's length, so the parser can always peek one token ahead.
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
        // A dot starts a number only before a digit, so '.5' is a number while the dot in
        // DetailDs.SPMONEY stays an operator. Digits and dots are taken greedily, so '1.2.3'
        // becomes one token that primary rejects.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            t.type = Token::Type::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The same quote doubled stands for itself: 'it''s' reads it's. Single quotes make
            // text; double quotes make a column name.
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
            // The position in the message counts from 1.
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
            // Two-character operators are tried first, so <= becomes one token and not < followed
            // by =.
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
                // Any character outside these operators stops the whole expression with an error.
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

// Recursive descent with one function per level, from loosest to tightest: or, and, not,
// comparison, + - &, * /, the unary sign, then primary. Each level calls the next for its
// operands, so 1 + 2 * 3 groups as 1 + (2 * 3). The binary loops build left-leaning trees, so 8 -
// 3 - 2 is (8 - 3) - 2.
class Parser
{
public:
    explicit Parser(const QString& s) : m_tokens(tokenize(s)) {}

    std::unique_ptr<Node> parse()
    {
        // An empty or all-blank expression fails here. Anything left after a complete expression
        // fails below, so 'a b' is rejected rather than read as a.
        if (peek().type == Token::Type::End)
            fail(QStringLiteral("表达式为空"));
        auto n = orExpr();
        if (peek().type != Token::Type::End)
            fail(QStringLiteral("多余的内容“%1”").arg(describe(peek())));
        return n;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    // Callers take a token only after peek has shown it, except primary, which fails at once when
    // the token it took is End.
    Token take() { return m_tokens[m_pos++]; }
    bool isOp(const char* op) const
    {
        return peek().type == Token::Type::Op && peek().text == QLatin1String(op);
    }
    // Keywords are identifier tokens matched without regard to case, so AND, And and and are the
    // same word.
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
        // not binds looser than a comparison, so 'not a = b' means not (a = b). It may repeat, as
        // in not not x.
        if (isWord("not")) {
            ++m_pos;
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }
    // Only one comparison is read, so a < b < c leaves '< c' unparsed and parse() reports it as
    // extra content.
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
        // & shares the level of + and -, so 'A' & 1 + 2 groups as ('A' & 1) + 2, which then joins
        // as text because its left side is text.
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
    // The sign binds tighter than * and /, so -2 * 3 is (-2) * 3. A leading + is dropped without
    // making a node.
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
            // Besides Decimal::parse failing, a token with more than one dot is rejected.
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
            // Dataset.FIELD and Dataset."FIELD" both become a Field node; any other token after
            // the dot fails.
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
            // An identifier followed by ( is a call. Name() with nothing inside gets no arguments,
            // and each argument is a full expression, so Sum(a + b) reads.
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
            // A parenthesised expression returns its inner node, so no node remains for the
            // grouping.
            if (t.text == QLatin1String("(")) {
                auto inner = orExpr();
                expectOp(")");
                return inner;
            }
            break;
        case Token::Type::End:
            break;
        }
        // Any operator other than ( cannot start an operand, and neither can End, as in '* 2' or
        // '1 +'.
        fail(QStringLiteral("此处不应出现%1").arg(describe(t)));
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

} // namespace

std::unique_ptr<Node> parse(const QString& expression)
{
    return Parser(expression).parse();
}

} // namespace hemu::printing::expr
