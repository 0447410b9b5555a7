/*
 * Tests the message dialog and the progress window: which answer each key or button gives, asking
 * and showing through the DialogMessenger, how the dialog's size follows the message, where the
 * buttons sit for each kind, a few drawn pixel colours, and that nested progress scopes share one
 * window. Modal dialogs opened through the messenger are answered by key presses queued just
 * before the blocking call.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/Messenger.h"
#include "ui/widgets/DialogMessenger.h"
#include "ui/widgets/MsgDialog.h"
#include "ui/widgets/ProcessWindow.h"

using hemu::ui::MsgDialog;

namespace {

// Returns null when the dialog has no push button of that object name.
QPushButton* button(MsgDialog& d, const char* name)
{
    return d.findChild<QPushButton*>(QLatin1String(name));
}

/// Presses a key on whatever modal dialog is up once the event loop runs.
void pressOnModal(int key)
{
    // A zero timer fires only once an event loop runs, which is the modal dialog's own loop, so
    // this must be called before the blocking call. The ASSERT inside only leaves the lambda.
    QTimer::singleShot(0, [key] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key(key));
    });
}

/// A message whose text is about `pixels` wide in the dialog's message font.
QString messageOfWidth(int pixels)
{
    // The probe dialog exists only to read the message label's font.
    MsgDialog probe(MsgDialog::Kind::Tip, QStringLiteral("x"), QStringLiteral("友情提示"));
    const QFontMetrics fm(probe.findChild<QLabel*>(QStringLiteral("lbMsg"))->font());
    QString text;
    // Adds one character while the text still fits, so the result is the widest run not above
    // `pixels`. At 14 px per character, 600 gives 42 characters, 588 px.
    while (fm.horizontalAdvance(text + QStringLiteral("库")) <= pixels)
        text += QStringLiteral("库");
    return text;
}

} // namespace

TEST(MsgDialog, KeysAndButtonsGiveTheAnswer)
{
    struct Case
    {
        const char* what;
        std::function<void(MsgDialog&)> act;
        bool expected;
    };
    // Each case gets a fresh question dialog, and every action must also close it.
    const std::vector<Case> cases = {
        {"Enter", [](MsgDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        {"keypad Enter", [](MsgDialog& d) { QTest::keyClick(&d, Qt::Key_Enter); }, true},
        {"Esc", [](MsgDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"是", [](MsgDialog& d) { button(d, "btnOK")->click(); }, true},
        {"否", [](MsgDialog& d) { button(d, "btnCancel")->click(); }, false},
        {"X", [](MsgDialog& d) { d.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click(); },
         false},
        {"window closed", [](MsgDialog& d) { d.close(); }, false},
    };
    for (const Case& c : cases) {
        MsgDialog d(MsgDialog::Kind::Question, QStringLiteral("是否继续？"), QStringLiteral("系统询问"));
        d.show();
        c.act(d);
        EXPECT_EQ(d.flag(), c.expected) << c.what;
        EXPECT_FALSE(d.isVisible()) << c.what << " leaves the dialog open";
    }
}

TEST(MsgDialog, AskYesNoThroughTheDialogMessenger)
{
    hemu::ui::DialogMessenger dialogs;
    hemu::Messenger* previous = hemu::installMessenger(&dialogs);
    pressOnModal(Qt::Key_Return);
    EXPECT_TRUE(hemu::AskYesNo(QStringLiteral("确定删除吗？")));
    pressOnModal(Qt::Key_Escape);
    EXPECT_FALSE(hemu::AskYesNo(QStringLiteral("确定删除吗？")));
    // The one-button forms close on either key too.
    pressOnModal(Qt::Key_Escape);
    hemu::ShowError(QStringLiteral("出错了"));
    hemu::installMessenger(previous);
}

TEST(MsgDialog, SizeFollowsTheMessageAboveTheMinimum)
{
    MsgDialog small(MsgDialog::Kind::Error, QStringLiteral("失败"), QStringLiteral("错误提示"));
    // A short message gives the minimum size.
    EXPECT_EQ(small.size(), QSize(399, 187));

    const QString wide = messageOfWidth(600);
    MsgDialog big(MsgDialog::Kind::Error, wide, QStringLiteral("错误提示"));
    const QLabel* msg = big.findChild<QLabel*>(QStringLiteral("lbMsg"));
    // The width is the label width plus 120. A message of about 600 px therefore gives 700 to 720,
    // with the label at (36, 56).
    EXPECT_EQ(big.width(), msg->width() + 120);
    EXPECT_GE(big.width(), 700);
    EXPECT_LE(big.width(), 720);
    EXPECT_EQ(msg->pos(), QPoint(36, 56));

    const QString tall = QStringLiteral("第一行\n第二行\n第三行\n第四行\n第五行\n第六行\n第七行");
    MsgDialog high(MsgDialog::Kind::Tip, tall, QStringLiteral("友情提示"));
    // The height is the label height plus 100, and seven lines push it above the minimum 187.
    EXPECT_EQ(high.height(), high.findChild<QLabel*>(QStringLiteral("lbMsg"))->height() + 100);
    EXPECT_GT(high.height(), 187);
}

TEST(MsgDialog, ButtonsPerKindKeepToTheBottomRight)
{
    struct Case
    {
        MsgDialog::Kind kind;
        bool twoButtons;
        const char* okText;
    };
    // Only Question shows the second button.
    for (const Case c :
         {Case{MsgDialog::Kind::Tip, false, "关闭"}, Case{MsgDialog::Kind::Warning, false, "关闭"},
          Case{MsgDialog::Kind::Error, false, "关闭"}, Case{MsgDialog::Kind::Question, true, "是"},
          Case{MsgDialog::Kind::Notice, false, "确定"}}) {
        MsgDialog d(c.kind, messageOfWidth(500), QStringLiteral("标题"));
        d.show();
        QPushButton* ok = button(d, "btnOK");
        QPushButton* cancel = button(d, "btnCancel");
        EXPECT_EQ(ok->size(), QSize(85, 31));
        EXPECT_EQ(cancel->isVisible(), c.twoButtons);
        EXPECT_EQ(ok->text(), QString::fromUtf8(c.okText));
        QPushButton* rightmost = c.twoButtons ? cancel : ok;
        // geometry().right() is x + width - 1, hence the -1. The rightmost button has a 20 px
        // right margin and a 16 px bottom margin.
        EXPECT_EQ(d.width() - rightmost->geometry().right() - 1, 20);
        EXPECT_EQ(d.height() - rightmost->geometry().bottom() - 1, 16);
        if (c.twoButtons) {
            EXPECT_LT(ok->geometry().right(), cancel->geometry().left());
        }
    }
}

TEST(MsgDialog, LooksAsTheProgramDrawsIt)
{
    MsgDialog tip(MsgDialog::Kind::Tip, QStringLiteral("建立账套成功。"), QStringLiteral("友情提示"));
    MsgDialog error(MsgDialog::Kind::Error, QStringLiteral("建立账套失败。"), QStringLiteral("错误提示"));
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("友情提示"));
    EXPECT_EQ(error.objectName(), QStringLiteral("frmMsgDialog"));
    EXPECT_TRUE(error.windowFlags() & Qt::FramelessWindowHint);

    // grab() renders the widget into an image without showing it.
    const QImage tipImage = tip.grab().toImage();
    const QImage errorImage = error.grab().toImage();
    EXPECT_EQ(tipImage.pixelColor(0, 0), QColor(0x83, 0x83, 0x83)) << "frame";
    EXPECT_EQ(tipImage.pixelColor(5, 5), QColor(0xE1, 0xE1, 0xE1)) << "title bar";
    EXPECT_EQ(errorImage.pixelColor(5, 5), QColor(0xFF, 0x1C, 0x1C)) << "error title bar";
    EXPECT_EQ(tipImage.pixelColor(5, 40), QColor(0xFD, 0xFD, 0xFD)) << "background";
    const QPoint inOk =
        tip.findChild<QPushButton*>(QStringLiteral("btnOK"))->geometry().topLeft() + QPoint(3, 3);
    EXPECT_EQ(tipImage.pixelColor(inOk), QColor(0x77, 0xB8, 0xF9)) << "button";
}

TEST(ProcessWindow, NestedProgressSharesOneWindow)
{
    hemu::ui::DialogMessenger dialogs;
    hemu::Messenger* previous = hemu::installMessenger(&dialogs);
    {
        // The outer scope opens the window. The inner scope only changes its text, its end keeps
        // the window, and the outer end closes it.
        hemu::ProgressScope outer(QStringLiteral("正在连接到账套..."));
        hemu::ui::ProcessWindow* w = dialogs.progressWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->size(), QSize(629, 44));
        EXPECT_EQ(w->objectName(), QStringLiteral("frmProcess"));
        EXPECT_EQ(w->text(), QStringLiteral("正在连接到账套..."));
        EXPECT_TRUE(w->isVisible());
        {
            hemu::ProgressScope inner(QStringLiteral("正在登入系统..."));
            EXPECT_EQ(dialogs.progressWindow(), w);
            EXPECT_EQ(w->text(), QStringLiteral("正在登入系统..."));
        }
        EXPECT_EQ(dialogs.progressWindow(), w) << "the inner end must not close the window";
        const QImage image = w->grab().toImage();
        EXPECT_EQ(image.pixelColor(2, 2), QColor(0xFF, 0xFF, 0xDF));
    }
    EXPECT_EQ(dialogs.progressWindow(), nullptr);
    hemu::installMessenger(previous);
}
