// hemu-admin import-count: a draft stocktake from a counting-device file, with the bill code
// and what was not taken printed; faulty files and unknown warehouses make no bill.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "common/Gbk.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/setup/DemoData.h"
#include "data/Dm.h"
#include "data/fb/ResultSet.h"
#include "support/TestAccountSet.h"

using namespace hemu;

namespace {

// Resolves the running test binary through /proc/self/exe and looks for hemu-admin at
// ../tools/admin relative to the binary's directory.
QString adminProgram()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
}

struct AdminRun
{
    int code;
    QString out;
    QString err;
};

// Starts hemu-admin with --home placed before the other arguments and waits up to 120 seconds. A
// crash reports code -1, and both output streams are decoded as UTF-8.
AdminRun admin(const QString& home, const QStringList& args)
{
    QProcess p;
    p.start(adminProgram(), QStringList{QStringLiteral("--home"), home} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes the bytes unchanged, so each test decides the file's encoding itself.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

} // namespace

TEST(AdminImportCount, DraftStocktakeWithWhatWasNotTaken)
{
    // The test is skipped rather than failed when the tool has not been built.
    if (!QFileInfo(adminProgram()).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    test::TestAccountSet set;
    setup::fillDemoMasterData(set.connection());
    // A book quantity of 6 for S00001 in 城东仓 is what the counted 4 is measured against.
    set.connection().executeImmediate(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('城东仓', 'S00001', 6, 18)"));
    const QString home = set.programDir();
    set.dm().disconnect(); // the command opens the file itself

    // GBK with comma and TAB lines: A4 paper counted 4 (book 6), A3 paper never stocked in
    // 城东仓 counted 2, and a barcode of no goods on line 4.
    const QString file = writeFile(home, QStringLiteral("count.txt"),
                                   gbk::encode(QStringLiteral("6921734900012,4\r\n6921734900029\t2\r\n\r\n"
                                                              "无此条码,1\r\n")));
    const AdminRun r = admin(home, {QStringLiteral("import-count"), QStringLiteral("test"), file,
                                    QStringLiteral("--warehouse"), QStringLiteral("城东仓"),
                                    QStringLiteral("--handler"), QStringLiteral("张伟")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Unknown barcodes are reported by line number, and the empty third line still counts toward
    // that number.
    EXPECT_TRUE(r.out.contains(QStringLiteral("第4行条形码【无此条码】找不到对应的商品")))
        << r.out.toStdString();
    // The output is expected to name GBK as the encoding it detected.
    EXPECT_TRUE(r.out.contains(QStringLiteral("GBK"))) << r.out.toStdString();
    const qsizetype at = r.out.indexOf(QStringLiteral("PD."));
    ASSERT_GE(at, 0) << r.out.toStdString();
    // The bill code runs from "PD." up to the next full-width comma in the output.
    const QString code = r.out.mid(at, r.out.indexOf(QStringLiteral("，"), at) - at);

    // The account set is reopened only after the command has exited.
    set.dm().openFile(set.accountSetPath());
    const auto doc = bills::BillService(set.dm()).load(bills::billKind(bills::KindId::Stocktake), code);
    ASSERT_TRUE(doc) << code.toStdString();
    EXPECT_FALSE(doc->header.isSh);
    EXPECT_EQ(doc->header.ckName.trimmed(), QStringLiteral("城东仓"));
    EXPECT_EQ(doc->header.billMan.trimmed(), QStringLiteral("张伟"));
    ASSERT_EQ(doc->lines.size(), 2u);
    // A line quantity is counted minus book: 4 − 6 = −2.
    EXPECT_EQ(doc->lines[0].qty, Decimal::fromInt(-2));
    // Goods never stocked in the warehouse have a book quantity of 0, so the counted 2 becomes the
    // difference.
    EXPECT_EQ(doc->lines[1].sysQty, Decimal());
    EXPECT_EQ(doc->lines[1].qty, Decimal::fromInt(2));
    set.dm().disconnect();

    // A quantity that is no number names its line and makes no bill; so does an unknown warehouse.
    const QString bad = writeFile(home, QStringLiteral("bad.txt"), "6921734900012,4\n6921734900029,x\n");
    const AdminRun refused = admin(home, {QStringLiteral("import-count"), QStringLiteral("test"), bad,
                                          QStringLiteral("--warehouse"), QStringLiteral("城东仓")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("第2行"))) << refused.err.toStdString();
    // Same valid file as before; only the warehouse name is unknown.
    const AdminRun nowhere = admin(home, {QStringLiteral("import-count"), QStringLiteral("test"), file,
                                          QStringLiteral("--warehouse"), QStringLiteral("火星仓")});
    EXPECT_EQ(nowhere.code, 1);
    set.dm().openFile(set.accountSetPath());
    // A count of 1 shows that only the first import made a bill and neither refused run added one.
    EXPECT_EQ(fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM PDBILL")).toInt(), 1);
}
