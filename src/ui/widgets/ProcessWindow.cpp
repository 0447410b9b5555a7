/*
 * Shows a frameless, always-on-top yellow window with one centred line of text. It forces the text
 * onto the screen at once, because callers run long work without returning to the event loop.
 */
#include "ui/widgets/ProcessWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ui/widgets/UiFonts.h"

namespace hemu::ui {

ProcessWindow::ProcessWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProcess"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xDF));
    setPalette(pal);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(tahomaPixels(16));
    m_label->setStyleSheet(QStringLiteral("color:#6F6F6F;"));
    m_label->setGeometry(0, 0, kWidth, kHeight);
    // The default text is set before the window is shown, so setText skips the forced repaint
    // here.
    setText(QStringLiteral("正在获取数据...请稍后！"));
}

QString ProcessWindow::text() const
{
    return m_label->text();
}

void ProcessWindow::setText(const QString& text)
{
    m_label->setText(text);
    setWindowTitle(text); // the window has no caption of its own; its text names it
    if (isVisible()) {
        m_label->repaint();
        // User input is excluded, so clicks and keys are not handled in the middle of the caller's
        // work while paint events still are.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void ProcessWindow::showCentred()
{
    // Without a primary screen, the window is shown where it already is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace hemu::ui
