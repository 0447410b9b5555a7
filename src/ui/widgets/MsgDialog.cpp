/*
 * Builds the program's frameless message box and runs it modally. The constructor creates the
 * title bar, close button, message label and both answer buttons. sizeToMessage then measures the
 * text, fixes the dialog size and calls placeButtons to lay everything out. Every way of closing
 * goes through answer, which records the result in m_flag before accepting or rejecting, so run
 * can return flag() after exec. The title bar's event filter turns left-button drags into window
 * moves, because a frameless window has no native caption to drag.
 */
#include "ui/widgets/MsgDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "ui/widgets/UiFonts.h"

namespace hemu::ui {
namespace {

constexpr int kButtonGap = 10;
constexpr int kButtonRight = 20;
constexpr int kButtonBottom = 16;

QString flatButtonStyle(const char* normal, const char* hover)
{
    return QStringLiteral("QPushButton{background:%1;color:#FFFFFF;font-weight:bold;border:none;}"
                          "QPushButton:hover{background:%2;}")
        .arg(QLatin1String(normal), QLatin1String(hover));
}

/// The widest a message may make the dialog: the screen it will appear on, less a margin,
/// so a long database error wraps instead of pushing the buttons off the screen.
int widestMessage(const QWidget* parent)
{
    // The 40 is the margin left on the screen and the 120 is the horizontal padding sizeToMessage
    // adds. So a 1920-wide screen gives 1760 for text and a dialog at most 1880 wide. Without any
    // screen, 4000 lets the text run unwrapped.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 4000;
    return screen->availableGeometry().width() - 40 - 120;
}

} // namespace

MsgDialog::MsgDialog(Kind kind, const QString& message, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_kind(kind)
{
    setObjectName(QStringLiteral("frmMsgDialog"));
    setWindowTitle(caption);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFD, 0xFD, 0xFD));
    setPalette(pal);

    const bool error = kind == Kind::Error;
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("Panel1"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground, true);
    m_titleBar->setStyleSheet(QStringLiteral("#Panel1{background:%1;}")
                                  .arg(error ? QStringLiteral("#FF1C1C") : QStringLiteral("#E1E1E1")));
    m_titleBar->installEventFilter(this);

    m_title = new QLabel(caption, m_titleBar);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(tahomaPoints(9));
    m_title->setStyleSheet(
        QStringLiteral("color:%1;").arg(error ? QStringLiteral("#FDFDFD") : QStringLiteral("#282828")));
    // Presses on the caption text pass through to the title bar, so dragging also works over the
    // label.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_close = new QToolButton(m_titleBar);
    m_close->setObjectName(QStringLiteral("SpeedButton1"));
    m_close->setText(QStringLiteral("X"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;background:transparent;"
                                          "font-weight:bold;}")
                               .arg(error ? QStringLiteral("#FDFDFD") : QStringLiteral("#414141")));
    connect(m_close, &QToolButton::clicked, this, [this] { answer(false); });

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("lbMsg"));
    m_message->setTextFormat(Qt::PlainText); // database texts may hold '<'
    m_message->setFont(tahomaPoints(9));
    m_message->setStyleSheet(QStringLiteral("color:#191919;"));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_ok = new QPushButton(QStringLiteral("是"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setStyleSheet(flatButtonStyle("#77B8F9", "#238CF5"));
    m_cancel = new QPushButton(QStringLiteral("否"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setStyleSheet(flatButtonStyle("#D1D1D1", "#9C9C9C"));
    for (QPushButton* b : {m_ok, m_cancel}) {
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setFocusPolicy(Qt::NoFocus); // Enter and Esc belong to the dialog, not to a button
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(m_ok, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });

    // Only a question has two answers. A notice informs and is acknowledged with one 确定
    // (是/否 under a statement would ask something that is not being asked).
    if (kind != Kind::Question) {
        m_cancel->hide();
        // Only Notice reads 确定; Tip, Warning and Error show 关闭.
        m_ok->setText(kind == Kind::Notice ? QStringLiteral("确定") : QStringLiteral("关闭"));
    }

    sizeToMessage();
}

bool MsgDialog::run(Kind kind, const QString& message, const QString& caption)
{
    // An open modal dialog is preferred as parent so the box appears above it; the active window
    // is the fallback, and either may be null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    MsgDialog dialog(kind, message, caption, parent);
    QApplication::beep();
    dialog.exec();
    return dialog.flag();
}

void MsgDialog::sizeToMessage()
{
    const QFontMetrics fm(m_message->font());
    QSize text = fm.size(Qt::TextExpandTabs, m_message->text());
    const int widest = widestMessage(parentWidget());
    // Text wider than the limit is wrapped at exactly that width. TextWrapAnywhere also breaks
    // long runs without spaces, and the 100000 height only leaves the bound open so boundingRect
    // reports the full wrapped height.
    if (text.width() > widest) {
        m_message->setWordWrap(true);
        const QRect wrapped =
            fm.boundingRect(QRect(0, 0, widest, 100000),
                            Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextExpandTabs, m_message->text());
        text = QSize(widest, wrapped.height());
    }
    m_message->setGeometry(kMessageLeft, kMessageTop, text.width(), text.height());
    // The 120 and 100 pad around the message, with the minimums as a floor: a 100×15 text gives
    // 220×115, which is raised to 399×187.
    const int w = std::max(text.width() + 120, kMinWidth);
    const int h = std::max(text.height() + 100, kMinHeight);
    setFixedSize(w, h);
    placeButtons();
}

void MsgDialog::placeButtons()
{
    const int w = width();
    const int h = height();
    // The bar is inset by one pixel on each side so the border drawn in paintEvent stays visible;
    // the close button is a square at its right end.
    m_titleBar->setGeometry(1, 1, w - 2, kTitleHeight);
    m_close->setGeometry(m_titleBar->width() - kTitleHeight, 0, kTitleHeight, kTitleHeight);
    m_title->setGeometry(10, 0, m_titleBar->width() - kTitleHeight - 14, kTitleHeight);
    // Buttons anchor to the bottom right. At the 399×187 minimum, top is 187−16−31 = 140 and the
    // rightmost button sits at x 399−20−85 = 294; with two buttons, 是 goes left of 否 at 294−10−85
    // = 199.
    const int top = h - kButtonBottom - kButtonHeight;
    const int right = w - kButtonRight - kButtonWidth;
    if (m_cancel->isHidden()) {
        m_ok->move(right, top);
    } else {
        m_cancel->move(right, top);
        m_ok->move(right - kButtonGap - kButtonWidth, top);
    }
}

void MsgDialog::answer(bool yes)
{
    // The flag is set before closing because run reads it only after exec returns.
    m_flag = yes;
    if (yes)
        accept();
    else
        reject();
}

void MsgDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc are handled here directly, since neither button takes focus or acts as a
    // default button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(true);
        return;
    case Qt::Key_Escape:
        answer(false);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MsgDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeButtons();
}

void MsgDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0x83, 0x83, 0x83));
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool MsgDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                // The offset between cursor and window corner is kept, so the window follows the
                // cursor without jumping.
                m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Release ends the drag but is not consumed.
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace hemu::ui
