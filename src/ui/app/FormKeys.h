#pragma once

#include <QObject>

class QWidget;

namespace hemu::ui {

/// The key handling every window of the program shares: Enter in an input moves the focus
/// on as Tab does, Enter on a button presses it, and buttons show the hand pointer.
/// Installed on a window; inputs that want Enter for themselves handle it before.
class FormKeys final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormKeys)

public:
    /// Installs the handling on every child of window that exists now. An input that
    /// handles Enter itself calls release() for itself afterwards.
    static FormKeys* install(QWidget* window);
    void release(QWidget* input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FormKeys(QWidget* window);
};

} // namespace hemu::ui
