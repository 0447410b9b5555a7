#pragma once

#include <functional>

#include <QStringList>

#include "ui/printing/BillReportWindow.h"
#include "ui/printing/ReportPreviewDialog.h"

namespace hemu::test {

/// For the window tests (they link the windows): prints through the template window without
/// any dialog while it lives: the window previews
/// its first template, the preview's item texts are kept in `texts` and, with `print`, the
/// preview reports that it was printed. `onRun` and `onPreview` see the window and the
/// preview first. The hooks are removed when it goes.
class PreviewCapture
{
public:
    explicit PreviewCapture(bool print = true)
    {
        ui::BillReportWindow::setPreviewHook([this, print](ui::ReportPreviewDialog& preview) {
            if (onPreview)
                onPreview(preview);
            for (const auto& page : preview.report().pages)
                for (const auto& item : page.items)
                    texts << item.text;
            if (print)
                emit preview.printed();
        });
        ui::BillReportWindow::setRunHook([this](ui::BillReportWindow& window) {
            if (onRun)
                onRun(window);
            window.setCurrentIndex(0);
            window.preview();
        });
    }
    ~PreviewCapture()
    {
        ui::BillReportWindow::setRunHook(nullptr);
        ui::BillReportWindow::setPreviewHook(nullptr);
    }
    PreviewCapture(const PreviewCapture&) = delete;
    PreviewCapture& operator=(const PreviewCapture&) = delete;

    QStringList texts;
    std::function<void(ui::BillReportWindow&)> onRun;
    std::function<void(ui::ReportPreviewDialog&)> onPreview;
};

} // namespace hemu::test
