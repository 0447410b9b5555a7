// Print engine throughput: a 1 000-line 销售送货单 on 241×140 mm bill paper (ten lines per
// page, 100 pages) laid out and written to PDF. Prints pages per second for the layout
// alone, the PDF alone and both together, best of a few runs.
//   bench_print [lines] [runs]
#include <algorithm>
#include <cstdio>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/ReportPainter.h"
#include "core/printing/SampleData.h"

using namespace hemu;
using namespace hemu::printing;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = args.size() > 1 ? std::max(1, args[1].toInt()) : 1000;
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;

    const ReportTemplate tpl = defaultTemplate(btSXCH);
    const ReportData data = sampleReportData(btSXCH, lines);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));

    double bestLayout = 1e18;
    double bestPdf = 1e18;
    int pages = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const PreparedReport rep = prepareReport(tpl, data);
        const double layout = static_cast<double>(t.nsecsElapsed()) / 1e9;
        pages = rep.pageCount();
        t.restart();
        QString error;
        if (!exportPdf(rep, pdf, &error)) {
            std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
            return 1;
        }
        const double write = static_cast<double>(t.nsecsElapsed()) / 1e9;
        bestLayout = std::min(bestLayout, layout);
        bestPdf = std::min(bestPdf, write);
    }
    std::printf("bill lines          %d\n", lines);
    std::printf("pages               %d\n", pages);
    std::printf("layout              %.3f s  %.0f pages/s\n", bestLayout, pages / bestLayout);
    std::printf("pdf                 %.3f s  %.0f pages/s\n", bestPdf, pages / bestPdf);
    std::printf("layout + pdf        %.3f s  %.0f pages/s\n", bestLayout + bestPdf,
                pages / (bestLayout + bestPdf));
    return 0;
}
