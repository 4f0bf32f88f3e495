#pragma once
// A printer for tests: every job becomes a PDF file in a folder of the
// test's choosing, and is recorded.
//
//     PdfPrinter pdf(path("out"));        // installs itself as the printer
//     ... the code under test prints ...
//     ASSERT_EQ(pdf.jobs.size(), 3u);     // one job per learner
//     EXPECT_EQ(pdf.jobs[0].pages, 2);
//     EXPECT_EQ(pdfPageCount(pdf.jobs[0].file), 2);   // read back by pdfinfo
//
// It also resets the program's printer (no job open, A4 portrait, one copy,
// the default font and pens), and puts the previous seam back when it goes.
#include "platform/services.h"

#include <QString>
#include <vector>

struct PrintedJob {
    QString file;
    int pages = 0;
    QString name;
};

class PdfPrinter {
public:
    explicit PdfPrinter(const QString& folder);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    // Jobs sent whole, in order.
    std::vector<PrintedJob> jobs;

private:
    std::function<PrintTarget(const QString&)> previousOpen_;
};

// Page count of a PDF file by pdfinfo; -1 when it cannot be read.
int pdfPageCount(const QString& file);
// pdfinfo's "Page size" value of the file's first page, e.g.
// "595.276 x 841.89 pts (A4)"; "" when it cannot be read.
QString pdfPageSize(const QString& file);
