#pragma once

#include <functional>

#include <QComboBox>

namespace hemu::ui {

/// The login window's operator list: a drop-down that cannot be typed into. Opening it
/// fills it anew; any key pressed on it is swallowed and opens it.
class OperatorCombo final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OperatorCombo)

public:
    using Loader = std::function<QStringList()>;

    explicit OperatorCombo(QWidget* parent = nullptr);
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    /// Shows a name without loading the list (the last operator, at start).
    void setName(const QString& name);
    /// Fills the list from the loader, keeping the shown name when it is still listed.
    void reload();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Loader m_loader;
};

} // namespace hemu::ui
