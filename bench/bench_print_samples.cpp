// Renders the default sales delivery and the 40×30 mm label with sample data as PNG (and
// for the documentation and for checking the layout by eye; with a third argument also
// writes every default template as an importable ".hmr" file into that folder:
//   bench_print_samples <output folder> [dpi] [template folder]
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "core/printing/BillType.h"
#include "core/printing/DefaultTemplates.h"
#include "core/printing/ReportEngine.h"
#include "core/printing/ReportPainter.h"
#include "core/printing/ReportTemplate.h"
#include "core/printing/SampleData.h"

using namespace hemu;
using namespace hemu::printing;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.size() > 1 ? args[1] : QStringLiteral(".");
    const double dpi = args.size() > 2 ? args[2].toDouble() : 150;
    QDir().mkpath(out);
    QString error;
    const struct
    {
        int type;
        int order;
        int rows;
        const char* file;
        double dpi;
    } samples[] = {
        {btSXCH, 1, 8, "printing-sxch", dpi},
        {btSXCH, 2, 12, "printing-sxch-a4", dpi * 0.7},
        {btBarCodeBySn, 1, 1, "printing-label-40x30", dpi * 3},
        {btDaySale, 1, 14, "printing-daysale", dpi * 0.7},
    };
    for (const auto& s : samples) {
        const PreparedReport rep =
            prepareReport(defaultTemplate(s.type, s.order), sampleReportData(s.type, s.rows));
        const QString base = QDir(out).filePath(QString::fromLatin1(s.file));
        // Only the first page goes into the documentation.
        if (!renderPageImage(rep, 0, s.dpi).save(base + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write %s.png\n", qPrintable(base));
            return 1;
        }
        std::printf("%s.png (%d pages)\n", qPrintable(base), rep.pageCount());
    }
    if (args.size() > 3) {
        const QDir templates(args[3]);
        QDir().mkpath(templates.path());
        for (const DefaultReport& r : defaultReports()) {
            const QString name = QStringLiteral("%1-%2-%3.%4")
                                     .arg(r.type, 2, 10, QLatin1Char('0'))
                                     .arg(r.orderNo)
                                     .arg(r.name, templateFileSuffix());
            QFile f(templates.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(r.templateData) != r.templateData.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
        std::printf("%zu templates in %s\n", defaultReports().size(), qPrintable(templates.path()));
    }
    return 0;
}
