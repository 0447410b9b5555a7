/*
 * Checks how ExpressionEvaluator turns bracketed expressions in a text into printed text. A small
 * ReportData is built with one master row and three detail rows, and the evaluator is placed on a
 * detail row and a page position. Each text is then expanded with an optional format, and the
 * output is compared. The checks cover field lookup by dataset name, alias, bare column and any
 * letter case, aggregates, standard variables, page counters, arithmetic and string operators, and
 * functions. Bad expressions must come back as readable error text inside the output, and expand
 * can also hand back a single typed value.
 */
#include <gtest/gtest.h>

#include "common/Decimal.h"
#include "core/printing/Expression.h"
#include "data/Dm.h"

#if __has_include("common/MoneyToChinese.h")
#include "common/MoneyToChinese.h"
#define HAVE_MONEY_TO_CHINESE 1
#endif

using namespace hemu;
using namespace hemu::printing;

namespace {

// Amounts reach the evaluator as Decimal, not double, so the scale of the source text survives:
// "1234.5" prints raw as 1234.5, and only a format such as money pads it to 1234.50.
QVariant dec(const char* s)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(s)));
}

// The detail sums used below come from these rows. SPMONEY is 10.5 + 4.25 + 1 = 15.75. SPQTY is 2
// + 3 = 5, because the third row's quantity is a null QVariant that the sum skips.
ReportData fixture()
{
    ReportData d;
    d.master.name = QStringLiteral("MasterDs");
    d.master.aliases = {QStringLiteral("BUSBILL")};
    d.master.columns = {QStringLiteral("CUSNAME"), QStringLiteral("YSMONEY"), QStringLiteral("DDATE"),
                        QStringLiteral("DEPTID"), QStringLiteral("ISSH")};
    d.master.rows = {{QStringLiteral("华东商贸"), dec("1234.5"), QDate(2024, 3, 5), 3, true}};
    d.detail.name = QStringLiteral("DetailDs");
    d.detail.columns = {QStringLiteral("SPNAME"), QStringLiteral("SPQTY"), QStringLiteral("SPMONEY")};
    d.detail.rows = {{QStringLiteral("纸"), dec("2"), dec("10.5")},
                     {QStringLiteral("笔"), dec("3"), dec("4.25")},
                     {QStringLiteral("夹"), QVariant(), dec("1")}};
    CompanyInfo co;
    co.CompanyName = QStringLiteral("禾木");
    d.setStandardVariables(QDate(2024, 3, 1), QDate(2024, 3, 31), co);
    // The lookup knows only id 3, so GetDepotName(99) expands to an empty string rather than an
    // error.
    d.depotName = [](int id) { return id == 3 ? QStringLiteral("销售部") : QString(); };
    return d;
}

// One row of the table: the expression text, the format handed to expand, and the expected output,
// all as UTF-8.
struct Case
{
    const char* text;
    const char* format;
    const char* expected;
};

} // namespace

TEST(ExpressionTest, ExpandsFieldsVariablesFunctionsAndSums)
{
    const ReportData data = fixture();
    ExpressionEvaluator ev(data);
    // Detail row 1 ("笔") becomes current, so [SPNAME] gives 笔 and [Line] gives 2, one-based. After
    // setPage, the expected PageSum of 14.75 is rows 0 and 1 (10.5 + 4.25), which matches the
    // range in the last two arguments.
    ev.setRow(1);
    ev.setPage(2, 5, 0, 1);
    // Traced results: 10/4 gives 2.5, so division is not integer division. A doubled quote inside
    // a literal yields one quote. & joins a string and a number, giving 部门3. A true boolean prints
    // as 是. The count format turns the quantity sum 5 into 5.00. A text with an unclosed bracket
    // passes through unchanged.
    const Case cases[] = {
        {"[MasterDs.\"CUSNAME\"]", "", "华东商贸"},
        {"[masterds.cusname]", "", "华东商贸"},
        {"[BUSBILL.\"CUSNAME\"]", "", "华东商贸"},
        {"[MasterDs.\"YSMONEY\"]", "money", "1234.50"},
        {"[MasterDs.\"YSMONEY\"]", "", "1234.5"},
        {"[MasterDs.\"YSMONEY\"]", "#,##0.00", "1,234.50"},
        {"[DetailDs.\"SPNAME\"]", "", "笔"},
        {"[SPNAME]", "", "笔"},
        {"[Sum(DetailDs.\"SPMONEY\")]", "", "15.75"},
        {"[SUM(DetailDs.\"SPQTY\")]", "count", "5.00"},
        {"[Sum([DetailDs.\"SPMONEY\"])]", "", "15.75"},
        {"[PageSum(DetailDs.\"SPMONEY\")]", "", "14.75"},
        {"[Count()]", "", "3"},
        {"[Max(DetailDs.SPMONEY)] [Min(DetailDs.SPMONEY)]", "", "10.5 1"},
        {"[RecordCount]/[SumRow]", "", "3/10"},
        {"[dBeginDate] 至 [dEndDate]", "", "2024-03-01 至 2024-03-31"},
        {"[CompanyName]", "", "禾木"},
        {"[getdepotname(MasterDs.\"DEPTID\")]", "", "销售部"},
        {"[GetDepotName(99)]", "", ""},
        {"第[Page]页 共[TotalPages]页 [Page#]", "", "第2页 共5页 2"},
        {"[Line]", "", "2"},
        {"[1+2*3] [(1+2)*3] [10/4] [-3+1]", "", "7 9 2.5 -2"},
        {"['a'+'b'] ['It''s']", "", "ab It's"},
        {"['部门' & MasterDs.\"DEPTID\"]", "", "部门3"},
        {"[IIF(MasterDs.\"YSMONEY\">1000,'大额','小额')]", "", "大额"},
        {"[IIF(MasterDs.ISSH and not (1=2), 'Y', 'N')]", "", "Y"},
        {"[FormatFloat('#,##0.00', MasterDs.\"YSMONEY\")]", "", "1,234.50"},
        {"[FormatDateTime('yyyy年mm月dd日', MasterDs.\"DDATE\")]", "", "2024年03月05日"},
        {"[MasterDs.\"ISSH\"]", "", "是"},
        {"合计：[Sum(DetailDs.SPMONEY)] 元", "", "合计：15.75 元"},
        {"[Round(10/3, 2)] [Abs(-2)] [Copy('ABCDE', 2, 3)] [Length('禾木')]", "", "3.33 2 BCD 2"},
        {"no [bracket", "", "no [bracket"},
        {"plain text", "money", "plain text"},
    };
    // Streaming c.text names the failing expression in the gtest message.
    for (const Case& c : cases) {
        EXPECT_EQ(ev.expand(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST(ExpressionTest, StandardVariablesExistWithoutBeingSet)
{
    ReportData data = fixture();
    // With all variables cleared, CompanyName, ComPanyYB and dBeginDate still resolve, but to
    // empty text. SumRow and RecordCount still give 10 and 3, so those two do not depend on the
    // variables map.
    data.variables.clear();
    ExpressionEvaluator ev(data);
    EXPECT_EQ(ev.expand(QStringLiteral("[CompanyName]|[ComPanyYB]|[dBeginDate]|[SumRow]|[RecordCount]"), {}),
              QStringLiteral("|||10|3"));
}

TEST(ExpressionTest, MasterFollowsTheDetailRowWhenOneDatasetIsBoundTwice)
{
    ReportData data = fixture();
    data.master = data.detail;
    data.master.name = QStringLiteral("MasterDs");
    // The master dataset is a copy of the detail dataset. With this flag set, master fields follow
    // the evaluator's current detail row, and row -1 falls back to the first row, 纸.
    data.masterIsDetail = true;
    ExpressionEvaluator ev(data);
    ev.setRow(2);
    EXPECT_EQ(ev.expand(QStringLiteral("[MasterDs.\"SPNAME\"]"), {}), QStringLiteral("夹"));
    ev.setRow(-1);
    EXPECT_EQ(ev.expand(QStringLiteral("[MasterDs.\"SPNAME\"]"), {}), QStringLiteral("纸"));
}

TEST(ExpressionTest, SmallToBigWritesTheAmountInCapitals)
{
    const ReportData data = fixture();
    ExpressionEvaluator ev(data);
    // The expected result depends on whether the amount-to-words header exists at build time.
    // Without it, smalltobig must expand to an error text instead.
    const QString text = ev.expand(QStringLiteral("[smalltobig(MasterDs.\"YSMONEY\")]"), {});
#ifdef HAVE_MONEY_TO_CHINESE
    EXPECT_EQ(text, MoneyToChinese(Decimal::fromString(QStringLiteral("1234.5"))));
    EXPECT_TRUE(text.startsWith(QStringLiteral("壹仟贰佰叁拾肆"))) << text.toStdString();
#else
    EXPECT_TRUE(text.contains(QStringLiteral("表达式错误"))) << text.toStdString();
#endif
}

TEST(ExpressionTest, BadExpressionsGiveReadableErrorsNotCrashes)
{
    const ReportData data = fixture();
    ExpressionEvaluator ev(data);
    ev.setRow(0);
    // Each pair is a malformed expression and a fragment of the message it must produce. Every
    // output must start with the error prefix rather than throw or crash.
    const std::pair<const char*, const char*> cases[] = {
        {"[MasterDs.\"NOPE\"]", "没有字段“NOPE”"},
        {"[Nope.\"X\"]", "没有名为“Nope”的数据集"},
        {"[Unknown]", "未知的变量或字段“Unknown”"},
        {"[1+]", "此处不应出现结尾"},
        {"[Foo(1)]", "未知的函数“Foo”"},
        {"[1/0]", "除数为零"},
        {"['abc]", "引号没有结束"},
        {"[]", "表达式为空"},
        {"[1 2]", "多余的内容"},
        {"[Sum(Sum(SPQTY))]", "不能嵌套"},
        {"[SPNAME*2]", "不是数字"},
        {"[SmallToBig()]", "需要 1 个参数"},
        {"[IIF(1,2)]", "需要 3 个参数"},
        {"[MasterDs.]", "后面缺少字段名"},
        {"[1.2.3]", "不是合法的数字"},
        {"[$]", "无法识别的字符"},
    };
    for (const auto& [expr, message] : cases) {
        const QString out = ev.expand(QString::fromUtf8(expr), {});
        EXPECT_TRUE(out.startsWith(QStringLiteral("[表达式错误："))) << expr << " -> " << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(message))) << expr << " -> " << out.toStdString();
    }
    // The text around a failing expression still prints, and later expressions still work.
    const QString mixed = ev.expand(QStringLiteral("客户：[Nope.X] 合计：[Sum(SPMONEY)]"), {});
    EXPECT_TRUE(mixed.startsWith(QStringLiteral("客户：[表达式错误："))) << mixed.toStdString();
    EXPECT_TRUE(mixed.endsWith(QStringLiteral("合计：15.75"))) << mixed.toStdString();
}

TEST(ExpressionTest, SingleValueIsReportedOnlyForAWholeExpressionText)
{
    const ReportData data = fixture();
    ExpressionEvaluator ev(data);
    QVariant v;
    // The third argument receives the typed Decimal only when the whole text is a single
    // expression. The money format changes the printed text, not this value. Text around the
    // bracket leaves the value as an invalid QVariant.
    ev.expand(QStringLiteral("[MasterDs.YSMONEY]"), QStringLiteral("money"), &v);
    EXPECT_EQ(v.value<Decimal>(), Decimal::fromString(QStringLiteral("1234.5")));
    ev.expand(QStringLiteral("金额 [MasterDs.YSMONEY]"), {}, &v);
    EXPECT_FALSE(v.isValid());
}
