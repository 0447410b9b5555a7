#pragma once

// The pieces of the template expressions shared between the parser, the evaluator and the
// built-in functions. Not part of the public interface (see Expression.h).

#include <memory>
#include <vector>

#include <QString>
#include <QVariant>

#include "common/Decimal.h"
#include "core/printing/Expression.h"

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

/// Why an expression could not be read or evaluated.
struct Failure
{
    QString message;
};

[[noreturn]] void fail(const QString& message);

/// The syntax tree of one expression (without the brackets); throws Failure.
std::unique_ptr<Node> parse(const QString& expression);

// Values
QVariant dec(Decimal d);
bool isText(const QVariant& v);
/// The value as a number; `what` names it in the error when it is none.
Decimal number(const QVariant& v, const QString& what);
bool truth(const QVariant& v);
QString plainText(const QVariant& v);
int compareValues(const QVariant& a, const QVariant& b);

} // namespace expr

/// Evaluation of a syntax tree against the evaluator's data, row and page.
struct ExpressionEvaluator::Impl
{
    ExpressionEvaluator& ev;

    const ReportData& data() const { return ev.m_data; }

    QVariant fieldValue(const QString& dataset, const QString& column) const;
    bool builtin(const QString& name, QVariant* out) const;
    QVariant name(const QString& n) const;
    void arity(const expr::Node& n, std::size_t lo, std::size_t hi) const;
    QVariant aggregate(const expr::Node& n, const QString& f);
    QVariant call(const expr::Node& n);
    QVariant binary(const expr::Node& n);
    QVariant eval(const expr::Node& n);

    /// A built-in function of the expressions. A lazy one receives its arguments unevaluated
    /// (aggregates, IIF); an eager one receives their values.
    struct Function
    {
        QVariant (*lazy)(Impl& e, const expr::Node& n) = nullptr;
        QVariant (*eager)(Impl& e, const expr::Node& n, const std::vector<QVariant>& a) = nullptr;
    };
    /// The function of that lower-case name, or nullptr.
    static const Function* function(const QString& lowerName);

private:
    struct Builtins; // the functions of the table
};

} // namespace hemu::printing
