#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/BillList.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/bills/WarehouseBillForm.h"
#include "ui/framework/DataGrid.h"
#include "ui/framework/RowsModel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageHost.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

struct DemoSet
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    DemoSet()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
    }
    QVariant value(const QString& sql, const fb::Params& params = {})
    {
        return fb::scalar(set.connection(), sql, params);
    }
    Decimal stock(const char* column, const char* sp)
    {
        return fb::toDecimal(
            value(QStringLiteral("SELECT %1 FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE=:sp")
                      .arg(QString::fromLatin1(column)),
                  {{QStringLiteral("sp"), QString::fromLatin1(sp)}}));
    }
};

void shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->show();
    QTest::qWait(200);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// 领用出库 from its menu item: the list opens, its 新建 window takes a department, a person,
// the warehouse and a line; the stock question is asked for the short line, the save audits,
// the stock falls and the average cost stays.
TEST(WarehouseBills, IssueForUseFromTheMenuSavesAndAudits)
{
    DemoSet demo;
    demo.set.dm().settings().iStockTip = true;
    demo.set.connection().executeImmediate(
        QStringLiteral("UPDATE OR INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) "
                       "VALUES ('总仓', 'S00001', 2, 20) MATCHING (CKNAME, SPCODE)"));
    const int deptId =
        demo.value(QStringLiteral("SELECT FIRST 1 ID FROM ZLEMPLOYEECLASS ORDER BY ID")).toInt();
    MainWindow w;
    w.resize(1280, 800);
    w.performMenu(QStringLiteral("mmLRCH"));
    auto* list = qobject_cast<BillList*>(w.pages()->currentPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmLRCH"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("领用出库管理"));
    EXPECT_GE(list->master()->columnOf(QStringLiteral("LRMAN")), 0);
    EXPECT_LT(list->master()->columnOf(QStringLiteral("CUSNAME")), 0);

    std::unique_ptr<TradeBillForm> base(list->createBillForm());
    auto* form = qobject_cast<WarehouseBillForm*>(base.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->prepareAdd());
    EXPECT_TRUE(form->codeEdit()->text().startsWith(QStringLiteral("LR.")));
    ASSERT_NE(form->deptEdit(), nullptr);
    EXPECT_EQ(form->typeEdit(), nullptr);
    EXPECT_FALSE(form->partyEdit()->isVisibleTo(form));

    form->empEdit()->setText(QStringLiteral("张伟"));
    form->stockCombo()->fill();
    form->stockCombo()->setWarehouse(QStringLiteral("总仓"));
    form->grid()->setCurrentCell(0, 1);
    form->fillSpToGrid({QStringLiteral("S00001")});
    form->grid()->setText(0, 9, QStringLiteral("3"));
    form->recalc();

    form->deptEdit()->setText(QString::number(deptId) + QStringLiteral(")行政部"));
    form->personEdit()->setText(QStringLiteral("王芳"));
    shoot(form, QStringLiteral("lrch-bill-new"));

    demo.messages.answers({true, true}); // the stock question, then the audit question
    form->save();
    EXPECT_TRUE(demo.messages.saw(
        Kind::Question,
        QStringLiteral("商品【S00001】的当前出库数量大于该商品的库存数量，是否继续保存该单据？")))
        << demo.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(demo.messages.saw(Kind::Tip, QStringLiteral("单据信息已审核入账成功。")))
        << demo.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->stampYes()->isVisibleTo(form));
    EXPECT_EQ(demo.stock("SPQTY", "S00001"), Decimal::fromInt(-1));
    EXPECT_EQ(demo.stock("SPPRICE", "S00001"), Decimal::fromInt(20));
    const QString code = form->codeEdit()->text();
    const fb::Params byCode{{QStringLiteral("c"), code}};
    EXPECT_EQ(demo.value(QStringLiteral("SELECT DEPTID FROM LRBILL WHERE BILLCODE=:c"), byCode).toInt(),
              deptId);
    EXPECT_EQ(
        demo.value(QStringLiteral("SELECT LRMAN FROM LRBILL WHERE BILLCODE=:c"), byCode).toString().trimmed(),
        QStringLiteral("王芳"));
    EXPECT_EQ(demo.value(QStringLiteral("SELECT BILLTYPE FROM LRBILL WHERE BILLCODE=:c"), byCode)
                  .toString()
                  .trimmed(),
              QStringLiteral("LR"));
    shoot(form, QStringLiteral("lrch-bill-audited"));

    // The list shows the bill; the view window shows the department again by its name.
    list->refreshRecord();
    EXPECT_EQ(list->master()->model()->rowCount(), 1);
    WarehouseBillForm view(bills::billKind(bills::KindId::IssueForUse));
    ASSERT_TRUE(view.prepareViewBill(code));
    EXPECT_TRUE(view.deptEdit()->text().startsWith(QString::number(deptId) + QLatin1Char(')')));
    EXPECT_EQ(view.personEdit()->text(), QStringLiteral("王芳"));
    core::OperatorRights::current().reset();
}

// The other receipt: the in/out type is required (its own message), the partner is not.
TEST(WarehouseBills, OtherReceiptNeedsTheTypeNotThePartner)
{
    DemoSet demo;
    WarehouseBillForm form(bills::billKind(bills::KindId::OtherReceipt));
    ASSERT_TRUE(form.prepareAdd());
    ASSERT_NE(form.typeEdit(), nullptr);
    form.empEdit()->setText(QStringLiteral("张伟"));
    form.stockCombo()->fill();
    form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
    form.grid()->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00002")});
    form.typeEdit()->setText(QStringLiteral("样品入库"));
    demo.messages.answer(false); // save as a draft
    form.save();
    EXPECT_FALSE(demo.messages.saw(Kind::Warning, QStringLiteral("请选择入库类型。")));
    const QString code = form.codeEdit()->text();
    EXPECT_TRUE(code.startsWith(QStringLiteral("RK.")));
    EXPECT_EQ(demo.value(QStringLiteral("SELECT INOUTTYPE FROM RKBILL WHERE BILLCODE=:c"),
                         {{QStringLiteral("c"), code}})
                  .toString()
                  .trimmed(),
              QStringLiteral("样品入库"));
}
