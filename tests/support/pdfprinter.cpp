/*
 * Redirects printing to PDF files for tests. The constructor resets the shared printer's settings
 * and discards any open job. It then replaces the openPrintJob hook with one that builds a PDF
 * target in the chosen folder and appends a PrintedJob when a job is sent. The destructor discards
 * any open job again and puts the saved hook back. The page helpers run pdfinfo and read one
 * "Field: value" line of its output.
 */
#include "pdfprinter.h"

#include "platform/printer.h"

#include <QProcess>
#include <QRegularExpression>

PdfPrinter::PdfPrinter(const QString& folder)
{
    Printer& p = printer();
    // Drops any job left open by earlier code before the settings are reset.
    p.killDoc();
    p.setPaperSize(9);
    p.setOrientation(1);
    p.setCopies(1);
    p.setJobName(QString());
    p.setFontName(QString());
    p.setFontSize(9);
    p.setBold(false);
    p.setDrawWidth(1);
    p.setForeColor(0);
    p.setCurrent(0, 0);

    Services& s = services();
    previousOpen_ = s.openPrintJob;
    s.openPrintJob = [this, folder](const QString& name) {
        PrintTarget t = pdfPrintTarget(folder, name);
        const QString file = t.pdfFile;
        // Called when a job is sent, with its page count; file and name are captured by value for
        // the record.
        t.sent = [this, file, name](int pages) { jobs.push_back({file, pages, name}); };
        return t;
    };
}

PdfPrinter::~PdfPrinter()
{
    printer().killDoc();
    services().openPrintJob = previousOpen_;
}

namespace {
QString pdfinfoField(const QString& file, const QString& field)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    // A timeout, crash or non-zero exit all give an empty result.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    // The field is escaped and anchored at a line start, with multiline mode, so "Page size"
    // matches only its own line.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(field)
                                    + QStringLiteral(":\\s*(.*)$"),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
}

int pdfPageCount(const QString& file)
{
    bool ok = false;
    // An empty or non-numeric field fails toInt, so the count becomes -1.
    const int n = pdfinfoField(file, QStringLiteral("Pages")).toInt(&ok);
    return ok ? n : -1;
}

QString pdfPageSize(const QString& file)
{
    return pdfinfoField(file, QStringLiteral("Page size"));
}
