#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

namespace hemu::printing {

struct ReportTemplate;

/// One template row of table Reports as a new account set receives it.
struct DefaultReport
{
    QString name;            // REPORTNAME
    int type;                // TYPE, a TBillType value
    int orderNo;             // ORDERNO
    bool visible;            // ISVISIBLE
    QByteArray templateData; // REPORTOBJ: the template document (JSON, see docs/printing.md)
};

/// The templates the template database starts with: at least one for each of the 29 print
/// kinds (bills on 241×140 mm continuous paper with 10 lines per page, reports on A4, a
/// 40×30 mm barcode label). Each renders against the columns its callers bind.
std::vector<DefaultReport> defaultReports();

/// The default template of a kind with the given order number (1 = the first), for tests
/// and previews; an empty template when there is none.
ReportTemplate defaultTemplate(int type, int orderNo = 1);

} // namespace hemu::printing
