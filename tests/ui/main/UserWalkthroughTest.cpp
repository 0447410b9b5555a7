// A new user's walk through the windows on a real display, with the program's own message
// dialogs, for the pictures in docs/screenshots. Runs only when HEMU_SCREENSHOT_DIR names the
// folder to write into, under an X server of 1366×768 (QT_QPA_PLATFORM=xcb):
//   Xvfb :13 -screen 0 1366x768x24 &
//   DISPLAY=:13 QT_QPA_PLATFORM=xcb HEMU_SCREENSHOT_DIR=docs/screenshots
//     build/tests/hemu_ui_tests --gtest_filter='Walkthrough.*'

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/Messenger.h"
#include "core/admin/OperatorRights.h"
#include "core/backup/BackupService.h"
#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportData.h"
#include "core/printing/ReportEngine.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/bills/BillGridWidget.h"
#include "ui/bills/PickEdit.h"
#include "ui/bills/StockCombo.h"
#include "ui/bills/SxchBillForm.h"
#include "ui/framework/ScreenFit.h"
#include "ui/backup/InitSysDialog.h"
#include "ui/main/HelpWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/masterdata/PartnerPicker.h"
#include "ui/printing/ReportPreviewDialog.h"
#include "ui/widgets/DialogMessenger.h"

using namespace hemu;
using namespace hemu::ui;

namespace {

// Returns an empty string when the variable is unset, and each test then skips.
QString shotDir()
{
    return qEnvironmentVariable("HEMU_SCREENSHOT_DIR");
}

// The whole screen, as the user sees it.
void shoot(const QString& name)
{
    // The wait lets pending paints finish. grabWindow(0) takes the whole primary screen, dialogs
    // included, and saves it as <dir>/<name>.png.
    QTest::qWait(250);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(screen.save(shotDir() + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

// The cell editor the grid has open (the grid opens one on the current cell by itself).
QLineEdit* openEditor(BillGridWidget* grid)
{
    // Only a visible editor counts. The result is null when none is open.
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Once the next modal window is up: photograph the screen, then let act answer it.
void whenModal(const QString& shot, std::function<void(QWidget*)> act)
{
    // Polls every 100 ms for a visible modal widget other than the one active at the call, and
    // gives up after 8 seconds. The timer and the clock live on the heap and the lambda frees
    // them, so whenModal returns at once and the polling outlives the call.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QWidget* before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && modal != before && modal->isVisible()) || clock->elapsed() > 8000) {
            timer->stop();
            // On timeout, or if only the earlier modal is showing, act is never called.
            if (modal && modal != before) {
                if (!shot.isEmpty())
                    shoot(shot);
                act(modal);
            }
            // deleteLater is used because the lambda is running inside the timer's own timeout
            // signal.
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start(100);
}

void press(QWidget* dialog, const char* button)
{
    // When no push button has that name, the dialog is closed instead.
    if (auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button)))
        b->click();
    else
        dialog->close();
}

// A test account set with demo master data, two-decimal number formats and one saved draft
// delivery. It shows later messages as real dialogs and restores the previous messenger when
// destroyed.
struct Walk
{
    test::TestAccountSet set;
    QString draft;
    DialogMessenger dialogs;
    Messenger* previous = nullptr;

    Walk()
    {
        setup::fillDemoMasterData(set.connection());
        set.dm().userName = QStringLiteral("admin");
        Settings& s = set.dm().settings();
        // With two decimals, a typed 20.3 later shows as 20.30.
        s.PriceSet = s.MoneySet = QStringLiteral("0.00");
        s.CountSet = QStringLiteral("0.00");
        installScreenFit();
        {
            // A draft delivery of three lines, saved without anyone watching.
            test::ScriptedMessenger quiet;
            SxchBillForm form;
            start(form);
            form.fillSpToGrid({QStringLiteral("S00001"), QStringLiteral("S00005"), QStringLiteral("S00004")});
            // The "no" answer is queued before save(), so any question save() asks is answered
            // without a dialog.
            quiet.answer(false);
            form.save();
            // The bill code is kept so later tests can reopen or print this draft.
            draft = form.codeEdit()->text();
        }
        // DialogMessenger is installed only after the quiet block ends, so the draft is saved
        // without dialogs and every later message appears on screen.
        previous = installMessenger(&dialogs);
    }
    ~Walk() { installMessenger(previous); }

    static void start(SxchBillForm& form)
    {
        // Shared setup for a new delivery bill: the customer, the warehouse (the combo is filled
        // first, then chosen by name) and the staff member.
        form.prepareAdd();
        form.setParty(QStringLiteral("K00001"), QStringLiteral("杭州启明科技有限公司"),
                      QStringLiteral("滨江区"), QStringLiteral("138"), QStringLiteral("李娜"));
        form.stockCombo()->fill();
        form.stockCombo()->setWarehouse(QStringLiteral("总仓"));
        form.empEdit()->setText(QStringLiteral("张伟"));
    }
};

} // namespace

TEST(Walkthrough, ClosingAnIncompleteEditedBillKeepsItOpen)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    QDir().mkpath(shotDir());
    Walk walk;
    SxchBillForm form;
    ASSERT_TRUE(form.prepareEditBill(walk.draft));
    form.show();
    form.grid()->goTo(1, 9);
    form.grid()->setText(1, 9, QString()); // the user clears a quantity
    // The second whenModal is armed inside the first act, before OK is pressed. Its "before" is
    // the close question, so it waits for the warning that the refused save raises.
    whenModal(QStringLiteral("item1-close-question"), [](QWidget* question) {
        whenModal(QStringLiteral("item1-save-refused"), [](QWidget* warning) { press(warning, "btnOK"); });
        press(question, "btnOK"); // 是: save
    });
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::qWait(300);
    EXPECT_TRUE(form.isVisible());
    // The draft's goods were filled from row 0, so row 1 still holds the second item, S00005.
    EXPECT_EQ(form.grid()->text(1, 1), QStringLiteral("S00005"));
    shoot(QStringLiteral("item1-window-kept"));
    // Armed before close(), so the question close() asks is answered with cancel.
    whenModal({}, [](QWidget* question) { press(question, "btnCancel"); }); // 否: leave without saving
    form.close();
}

TEST(Walkthrough, TypedNumbersTakeTheirFormatAndColumnsFitTheirContent)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    Walk walk;
    SxchBillForm form;
    Walk::start(form);
    form.show();
    // Filling starts at row 0, so the two goods land on rows 0 and 1.
    form.grid()->setCurrentCell(0, 1);
    form.fillSpToGrid({QStringLiteral("S00005"), QStringLiteral("S00004")});
    BillGridWidget* g = form.grid();
    // A price typed into row 1: the value stays visible beside the recent-price button.
    form.activateWindow();
    g->goTo(0, 8);
    QTest::qWait(100);
    QLineEdit* editor = openEditor(g);
    ASSERT_TRUE(editor);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("20.3"));
    shoot(QStringLiteral("item6-price-editing"));
    QTest::keyClick(editor, Qt::Key_Return); // on to the discount
    g->goTo(1, 9);
    QTest::qWait(100);
    // If no editor opens, the typing is skipped and the check for 40.00 below fails.
    if (QLineEdit* qty = openEditor(g)) {
        qty->setFocus();
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("40"));
        QTest::keyClick(qty, Qt::Key_Tab);
    }
    QTest::qWait(200);
    // "20.3" and "40" take the two-decimal price and count formats.
    EXPECT_EQ(g->text(0, 8), QStringLiteral("20.30"));
    EXPECT_EQ(g->text(1, 9), QStringLiteral("40.00"));
    // The barcode column shows whole barcodes.
    EXPECT_GE(g->columnWidth(5), g->fontMetrics().horizontalAdvance(QStringLiteral("6921734900050")));
    shoot(QStringLiteral("item6-item7-bill-grid"));
    form.hide();
}

TEST(Walkthrough, PartnerPickerAndPrintedDeliveryShowWholeTexts)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    Walk walk;
    // pick() runs its own modal loop, so the picker is closed from the poll.
    whenModal(QStringLiteral("item7-partner-picker"), [](QWidget* picker) { picker->close(); });
    PartnerPicker::pick();

    // The printed delivery of the draft (specifications such as "0.5mm 黑色 20支/盒").
    printing::ReportData data;
    // The master rows come from the draft's BUSBILL row, and the detail from its BUSBILL_2 rows in
    // SH order.
    data.master = printing::ReportDataset::fromResultSet(
        QStringLiteral("MasterDs"),
        fb::select(walk.set.connection(), QStringLiteral("SELECT * FROM BUSBILL WHERE BILLCODE=:c"),
                   {{QStringLiteral("c"), walk.draft}}));
    data.detail = printing::ReportDataset::fromResultSet(
        QStringLiteral("DetailDs"),
        fb::select(walk.set.connection(),
                   QStringLiteral("SELECT * FROM BUSBILL_2 WHERE BILLCODE=:c ORDER BY SH"),
                   {{QStringLiteral("c"), walk.draft}}));
    data.formats = printing::NumberFormats::fromSettings(walk.set.dm().settings());
    // The standard variables are set with null dates and the current company.
    data.setStandardVariables(QDate(), QDate(), walk.set.dm().company());
    ReportPreviewDialog preview(printing::prepareReport(printing::defaultTemplate(btSXCH), data), QString());
    preview.show();
    QTest::qWait(300);
    // Item 4: the preview, designed at 1100×800, fits the 768-pixel screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Both the bottom and the height of the preview must fit the screen's available area.
    EXPECT_LE(preview.frameGeometry().bottom(), screen.bottom());
    EXPECT_LE(preview.frameGeometry().height(), screen.height());
    shoot(QStringLiteral("item4-item7-print-preview"));
    preview.close();
}

TEST(Walkthrough, TheUserGuideOpensWithoutANetwork)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    Walk walk;
    HelpWindow help;
    help.show();
    QTest::qWait(300);
    // The check is only that the help browser shows some text.
    EXPECT_FALSE(help.browser()->toPlainText().isEmpty());
    shoot(QStringLiteral("item11-user-guide"));
    help.close();
}

TEST(Walkthrough, RestoreAsksAndClearingChecksFirst)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    Walk walk;
    backup::BackupService service(walk.set.dm());
    const QString file = QDir(shotDir()).absoluteFilePath(QStringLiteral("walk.fbz"));
    {
        // The backup runs inside a scripted messenger's scope, as the draft is saved in Walk's
        // constructor.
        test::ScriptedMessenger quiet;
        ASSERT_TRUE(service.backupTo(file));
    }
    whenModal(QStringLiteral("item3-restore-question"),
              [](QWidget* question) { press(question, "btnCancel"); });
    // Cancelling the restore question makes restoreFrom return false. The backup file is then
    // removed.
    EXPECT_FALSE(service.restoreFrom(file));
    QFile::remove(file);

    InitSysDialog clearing(walk.set.dm());
    clearing.show();
    // With nothing ticked, startClearing raises a warning, which is answered with OK.
    clearing.choose(backup::ClearChoice::SelectNone);
    whenModal(QStringLiteral("item8-nothing-ticked"), [](QWidget* warning) { press(warning, "btnOK"); });
    clearing.startClearing();
    clearing.close();
}

TEST(Walkthrough, GuidePictures)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "HEMU_SCREENSHOT_DIR not set";
    Walk walk;
    {
        // The demo bills are filled quietly so the list pages have rows to show.
        test::ScriptedMessenger quiet;
        setup::fillDemoBills(walk.set.dm());
    }
    CompanyInfo company;
    company.CompanyName = QStringLiteral("禾木示范商贸有限公司");
    walk.set.dm().setCompany(company);
    walk.set.dm().settings().iDefaultUI = 0;
    MainWindow w;
    // The height of 740 keeps the window inside the 768-pixel screen.
    w.resize(1366, 740);
    w.show();
    shoot(QStringLiteral("guide-main"));
    w.performMenu(QStringLiteral("mmSXCH"));
    shoot(QStringLiteral("guide-sxch-list"));
    w.performMenu(QStringLiteral("mmViewStock"));
    shoot(QStringLiteral("guide-stock"));
    {
        SxchBillForm form;
        Walk::start(form);
        form.show();
        form.grid()->setCurrentCell(0, 1);
        form.fillSpToGrid({QStringLiteral("S00001"), QStringLiteral("S00005"), QStringLiteral("S00010")});
        shoot(QStringLiteral("guide-sxch"));
        form.hide();
    }
    w.closeAllPages();
    w.hide();
    // This TEST has no fixture, so it resets the operator rights itself.
    core::OperatorRights::current().reset();
}
