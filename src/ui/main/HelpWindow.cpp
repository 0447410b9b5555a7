/*
 * Shows the user guide from the compiled-in resources in a text browser with back, contents and
 * close buttons. showGuide decides how the guide appears. Over an active modal window it opens
 * modally; otherwise it uses a single non-modal window kept in a static guarded pointer.
 */
#include "ui/main/HelpWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The guide is compiled into the program; a resource in a static library is registered by hand.
static void registerGuide()
{
    Q_INIT_RESOURCE(help);
}

namespace hemu::ui {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent)
{
    // The guide resource is registered before setSource below reads it.
    registerGuide();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("操作说明 - 禾木进销存高级版"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 660);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("tbGuide"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSource(QUrl(guideUrl()));

    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("btnBack"));
    // Back starts disabled and follows the browser's history through backwardAvailable.
    back->setEnabled(false);
    auto* home = new QPushButton(QStringLiteral("目录"), this);
    home->setObjectName(QStringLiteral("btnHome"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* b : {back, home, close})
        b->setAutoDefault(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // home returns to the first page in the history, the guide's start page.
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(home);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(bar);
}

QString HelpWindow::guideUrl()
{
    return QStringLiteral("qrc:/help/guide.html");
}

void HelpWindow::showGuide(QWidget* parent)
{
    // Asked from a modal window (the start tip): read there and then, on top of it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        HelpWindow w(modal);
        w.exec();
        return;
    }
    // The guarded pointer turns null once the window deletes itself on close, so the next call
    // builds a fresh one. A window that is still open is only brought to the front.
    static QPointer<HelpWindow> open;
    if (!open) {
        open = new HelpWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

} // namespace hemu::ui
