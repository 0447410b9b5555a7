#include "ui/framework/ScreenFit.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace hemu::ui {
namespace {

// The window frame before the window manager reported it (first show): a title bar and thin borders.
QMargins frameOf(const QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QMargins known = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    return known.isNull() ? QMargins(4, 30, 4, 4) : known;
}

QRect availableFor(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isFitted(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

class ScreenFitFilter final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (isFitted(w)) {
                fitToScreen(w);
                // Others may place the window once it is shown (centring on the main window);
                // its frame is brought back onto the screen after them.
                QPointer<QWidget> guard(w);
                QMetaObject::invokeMethod(
                    this,
                    [guard] {
                        if (guard && guard->isVisible())
                            fitToScreen(guard);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fitToScreen(QWidget* window)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = availableFor(window);
    if (!area.isValid())
        return;
    const QMargins frame = frameOf(window);
    const QSize most(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    const QSize size = window->size();
    const QSize fitted(std::max(std::min(size.width(), most.width()), window->minimumWidth()),
                       std::max(std::min(size.height(), most.height()), window->minimumHeight()));
    if (fitted != size)
        window->resize(fitted);
    // Keep the whole frame on the screen; the top-left corner wins when it cannot.
    QPoint topLeft = window->pos(); // frame position
    const int frameW = fitted.width() + frame.left() + frame.right();
    const int frameH = fitted.height() + frame.top() + frame.bottom();
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frameW)));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frameH)));
    if (topLeft != window->pos())
        window->move(topLeft);
}

void installScreenFit()
{
    static ScreenFitFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace hemu::ui
