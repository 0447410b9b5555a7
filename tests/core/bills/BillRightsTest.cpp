/*
 * Checks that operator rights stop bill and partner operations inside the services themselves, not
 * only in the windows. Each service test saves data through a BillFixture as the administrator,
 * then opens a ClerkRights scope that replaces the current operator's rights rows. Inside that
 * scope a withheld right must throw core::RightWithheld and leave the data as it was, while
 * granted operations go through. When the scope closes the rights are reset, so calls after it run
 * as the administrator again. The first test reads only the static rights catalogue and checks
 * which buttons hang under each list key.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/admin/OperatorRights.h"
#include "core/admin/RightsCheck.h"
#include "core/bills/BillService.h"
#include "core/masterdata/PartnerService.h"
#include "data/RightsCatalogue.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::core::OperatorRights;
using hemu::test::BillFixture;

namespace {

/// The logged-in operator's rights for one test, given back afterwards.
struct ClerkRights
{
    // Takes the rows by value and moves them into OperatorRights, so a braced list of row() calls
    // can be passed straight in; they are installed under the fixed operator code, replacing
    // whatever rights were current.
    explicit ClerkRights(std::vector<OperatorRights::Row> rows)
    {
        OperatorRights::current().setRows(QStringLiteral("E00001"), std::move(rows));
    }
    // Resetting in the destructor ties the clerk's rights to the enclosing block, so the
    // administrator is back for the asserts after it, even when an EXPECT fails inside the block.
    ~ClerkRights() { OperatorRights::current().reset(); }
};

// Builds one rights row in field order key, parent key, module name, granted, ifForm; ifForm
// defaults to 0, and the tests pass 1 only for list rows, never for button rows.
OperatorRights::Row row(int key, int up, const char* name, bool granted, int ifForm = 0)
{
    return {key, up, QString::fromLatin1(name), granted, ifForm};
}

} // namespace

TEST(BillRights, TheCatalogueGovernsTheButtonsOfEveryTradeBillList)
{
    // Every trade bill list must own exactly these seven buttons in this order: QStringList
    // equality compares order too, so a reordered or extra catalogue entry under the key fails,
    // and the streamed key names the list that broke.
    for (const int list : {301, 302, 303, 401, 402, 403, 601, 602, 603, 604, 605, 606, 607}) {
        QStringList controls;
        for (const RightEntry& r : rightsCatalogue())
            if (r.upKey == list)
                controls << r.moduleEnName;
        EXPECT_EQ(controls,
                  (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnMod"), QStringLiteral("btnDel"),
                               QStringLiteral("btnSh"), QStringLiteral("btnNoSh"), QStringLiteral("btnPrint"),
                               QStringLiteral("btnExcel")}))
            << list;
    }
    // The master-data lists have no audit or unaudit buttons, so five entries are expected here
    // instead of seven.
    for (const int list : {201, 202, 203, 204, 205}) { // the master-data lists
        QStringList controls;
        for (const RightEntry& r : rightsCatalogue())
            if (r.upKey == list)
                controls << r.moduleEnName;
        EXPECT_EQ(controls,
                  (QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnMod"), QStringLiteral("btnDel"),
                               QStringLiteral("btnPrint"), QStringLiteral("btnExcel")}))
            << list;
    }
}

TEST(BillRights, AClerkWithoutTheRightIsRefusedByTheServiceItself)
{
    BillFixture f;
    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "2", "3"}});
    // Saved before any ClerkRights scope exists, so this runs with the administrator's rights; the
    // clerk then works on a bill that already exists.
    BillService(f.dm()).saveNew(xs, doc); // as admin
    {
        // May enter and change bills of the sales delivery list, not audit or delete them.
        ClerkRights clerk({row(402, 4, "mmSXCH", true, 1), row(40201, 402, "btnAdd", true),
                           row(40202, 402, "btnMod", true), row(40203, 402, "btnDel", false),
                           row(40204, 402, "btnSh", false), row(40205, 402, "btnNoSh", false)});
        BillService svc(f.dm());
        try {
            // Audit is refused even though audit passes true: the right is checked before anything
            // else, and the exact refusal text shown to the user is compared.
            svc.audit(xs, doc.header.code, true);
            ADD_FAILURE() << "audited without the right";
        } catch (const core::RightWithheld& e) {
            EXPECT_EQ(e.message(), QStringLiteral("当前操作员没有“审核”的权限，请与系统管理员联系。"));
        }
        EXPECT_THROW(svc.remove(xs, doc.header.code), core::RightWithheld);
        // The bill is not audited yet, so a state check alone would return NotAudited; throwing
        // instead shows the rights check comes before the state check.
        EXPECT_THROW(svc.unaudit(xs, doc.header.code), core::RightWithheld);
        // Stock for G1 is still absent, so none of the refused calls wrote anything before
        // throwing.
        EXPECT_FALSE(f.stock(QStringLiteral("G1"))); // nothing moved
        BillDocument second = f.bill(KindId::SalesDelivery, {{"G1", "1", "3"}});
        // btnAdd and btnMod are granted, so saving a new bill and editing it both go through under
        // the same clerk.
        EXPECT_NO_THROW(svc.saveNew(xs, second));
        EXPECT_EQ(svc.saveEdited(xs, second), BillOutcome::Done);
    }
    {
        // Without the list itself nothing of it is allowed, whatever its buttons say.
        ClerkRights clerk({row(402, 4, "mmSXCH", false, 1), row(40201, 402, "btnAdd", true)});
        BillDocument third = f.bill(KindId::SalesDelivery, {{"G1", "1", "3"}});
        // Here only btnAdd is granted while the list row 402 itself is not, and saveNew still
        // throws: a button right counts only when its parent list is granted.
        EXPECT_THROW(BillService(f.dm()).saveNew(xs, third), core::RightWithheld);
    }
    // The administrator audits.
    EXPECT_EQ(BillService(f.dm()).audit(xs, doc.header.code, true), BillOutcome::Done);
}

TEST(BillRights, ReceiptsAskTheirListsRightsToo)
{
    BillFixture f;
    const BillKind& sk = billKind(KindId::SalesReceipt);
    BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.cusCode = QStringLiteral("C1");
    // A receipt with only a date and a customer is enough to save; it has no lines, so the test is
    // only about rights, not about goods.
    BillService(f.dm()).saveNew(sk, doc); // as admin
    {
        ClerkRights clerk({row(605, 6, "mmSXSK", true, 1), row(60501, 605, "btnAdd", true),
                           row(60504, 605, "btnSh", false), row(60505, 605, "btnNoSh", false)});
        // Receipt audits are governed by the rows under list 605, not by the delivery list's rows,
        // so withholding 60504 alone is enough to refuse them.
        EXPECT_THROW(BillService(f.dm()).audit(sk, doc.header.code, true), core::RightWithheld);
        // A copy of the saved document is saved again as a new receipt; with btnAdd granted this
        // must not throw.
        BillDocument second = doc;
        EXPECT_NO_THROW(BillService(f.dm()).saveNew(sk, second));
    }
    // After the scope the first receipt is still not audited, so the refused audit changed nothing
    // in SKFKBILL.
    EXPECT_FALSE(f.value(QStringLiteral("SELECT ISSH FROM SKFKBILL WHERE BILLCODE=:c"),
                         {{QStringLiteral("c"), doc.header.code}})
                     .toBool());
}

// PartnerService applies the same rights to master data: inserting, removing and updating partners
// each depend on list 202 and its buttons.
TEST(BillRights, MasterDataIsWrittenOnlyWithItsListsRight)
{
    BillFixture f;
    core::Partner p;
    p.code = QStringLiteral("K90001");
    p.name = QStringLiteral("新客户");
    p.classId = 1;
    {
        // The partner picker's 新增 reaches the same service: without 客户资料管理 it is refused.
        ClerkRights clerk({row(202, 2, "mmCustom", false, 1), row(201, 2, "mmSpInfo", true, 1)});
        // Granting the neighbouring list 201 does not help: with 202 withheld both insert and
        // remove are refused.
        EXPECT_THROW(core::PartnerService(f.dm()).insert(p, false, QStringLiteral("clerk")),
                     core::RightWithheld);
        EXPECT_THROW(core::PartnerService(f.dm()).remove(QStringLiteral("C1")), core::RightWithheld);
    }
    {
        // The list's own buttons count too: may change partners, not add or delete them.
        ClerkRights clerk({row(202, 2, "mmCustom", true, 1), row(20201, 202, "btnAdd", false),
                           row(20202, 202, "btnMod", true), row(20203, 202, "btnDel", false)});
        core::PartnerService svc(f.dm());
        // List 202 is granted now, but btnAdd and btnDel are not, so insert and remove are still
        // refused.
        EXPECT_THROW(svc.insert(p, false, QStringLiteral("clerk")), core::RightWithheld);
        EXPECT_THROW(svc.remove(QStringLiteral("C1")), core::RightWithheld);
        // C1 must already exist in the fixture's data; the update is then allowed because btnMod
        // is granted.
        const auto c1 = svc.find(QStringLiteral("C1"));
        ASSERT_TRUE(c1.has_value());
        EXPECT_NO_THROW(svc.update(*c1, QStringLiteral("clerk")));
    }
    // As the administrator the same partner is inserted and insert returns its code, which also
    // proves that the refused inserts above left no row with that code.
    EXPECT_EQ(core::PartnerService(f.dm()).insert(p, false, QStringLiteral("admin")),
              QStringLiteral("K90001"));
}
