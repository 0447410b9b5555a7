#pragma once

#include <QDialog>

namespace hemu::ui {

/// The about box (TfrmAbout): borderless, with the title, the version, two links to the
/// publisher's web site, "确定" and "X".
class AboutDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    explicit AboutDialog(const QString& version, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace hemu::ui
