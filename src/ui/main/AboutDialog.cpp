/*
 * Builds a fixed-size, frameless about box. Its look comes from a style sheet keyed on object
 * names and from a border painted by hand. The X button and 确定 end the dialog through reject and
 * accept. Both links point at publisher::webSite() and open in the desktop browser.
 */
#include "ui/main/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/main/Publisher.h"

namespace hemu::ui {

AboutDialog::AboutDialog(const QString& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(400, 240);
    setStyleSheet(QStringLiteral("QDialog#frmAbout { background: white; }"
                                 "QToolButton#btnX { border: none; font-size: 15px; color: #555; }"
                                 "QToolButton#btnX:hover { color: white; background: #E81123; }"));

    auto* x = new QToolButton(this);
    x->setObjectName(QStringLiteral("btnX"));
    x->setText(QStringLiteral("X"));
    x->setFixedSize(32, 28);
    connect(x, &QToolButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 2, 2, 0);
    top->addStretch();
    top->addWidget(x);

    auto* title = new QLabel(QStringLiteral("禾木进销存高级版"), this);
    QFont f = title->font();
    // The title is drawn seven points larger than the label's default font, in bold.
    f.setPointSize(f.pointSize() + 7);
    f.setBold(true);
    title->setFont(f);
    auto* ver = new QLabel(QStringLiteral("v") + version, this);
    ver->setObjectName(QStringLiteral("lblVersion"));
    auto link = [this](const QString& text) {
        auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(publisher::webSite(), text), this);
        l->setOpenExternalLinks(true);
        return l;
    };
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // One-pixel outer margins keep the children off the border that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 16);
    layout->addLayout(top);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(32, 0, 32, 0);
    body->addWidget(title);
    body->addWidget(ver);
    body->addSpacing(12);
    body->addWidget(link(QStringLiteral("访问禾木软件网站")));
    body->addWidget(link(QStringLiteral("获取最新版本与使用教程")));
    layout->addLayout(body);
    layout->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addSpacing(24);
    layout->addLayout(bottom);
}

void AboutDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // With a one-pixel pen the rectangle would reach one pixel past its right and bottom edges, so
    // it is shrunk by one. For 400 by 240 it runs from 0,0 to 399,239 and stays inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace hemu::ui
