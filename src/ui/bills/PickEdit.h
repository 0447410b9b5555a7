#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace hemu::ui {

/// An edit with a button on its right that opens a picker (the bill windows' customer,
/// handler, order and lookup-list fields). Typing can be switched off for fields that only
/// take a picked value.
class PickEdit final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PickEdit)

public:
    PickEdit(const QString& objectName, bool typingAllowed, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    QString text() const;
    void setText(const QString& text);

signals:
    /// The button was clicked or Enter pressed in the edit.
    void pickRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
};

} // namespace hemu::ui
