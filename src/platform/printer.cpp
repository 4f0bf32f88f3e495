#include "printer.h"

#include "services.h"
#include "twips.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <vector>

struct Printer::Job {
    // The drawing of each page, kept until the job is sent, so that killDoc()
    // sends nothing and clear() really empties a page.
    std::vector<std::vector<PaintOp>> pages = std::vector<std::vector<PaintOp>>(1);

    bool empty() const { return pages.size() == 1 && pages.front().empty(); }
};

Printer& printer()
{
    static Printer p;
    return p;
}

Printer::Printer() = default;
Printer::~Printer() = default;

namespace {
// The paper of each paper number that setPaperSize() takes.
bool paperOfCode(int code, QPageSize::PageSizeId& id)
{
    switch (code) {
    case 1: id = QPageSize::Letter; return true;
    case 5: id = QPageSize::Legal; return true;
    case 8: id = QPageSize::A3; return true;
    case 9: id = QPageSize::A4; return true;
    case 11: id = QPageSize::A5; return true;
    case 12: id = QPageSize::JisB4; return true;
    case 13: id = QPageSize::JisB5; return true;
    default: return false;
    }
}

const QString printTitle = QStringLiteral("印刷");

void printFailed(const QString& why)
{
    msgBox(QStringLiteral("印刷できませんでした。\n") + why, printTitle, MsgExclamation);
}
}

void Printer::setPaperSize(int code)
{
    QPageSize::PageSizeId id;
    if (!paperOfCode(code, id))
        return; // an unknown code leaves the paper as it was
    paperSize_ = code;
}

int Printer::paperSize() const
{
    return paperSize_;
}

void Printer::setOrientation(int code)
{
    if (code == 1 || code == 2)
        orientation_ = code;
}

int Printer::orientation() const { return orientation_; }

void Printer::setCopies(int n) { copies_ = n < 1 ? 1 : n; }

int Printer::copies() const { return copies_; }

QSizeF Printer::portraitPaper() const
{
    QPageSize::PageSizeId id = QPageSize::A4;
    paperOfCode(paperSize_, id);
    return QPageSize(id).size(QPageSize::Millimeter) / 25.4 * twips::kPerInch;
}

double Printer::paperWidth() const
{
    const QSizeF s = portraitPaper();
    return orientation_ == 2 ? s.height() : s.width();
}

double Printer::paperHeight() const
{
    const QSizeF s = portraitPaper();
    return orientation_ == 2 ? s.width() : s.height();
}

void Printer::setJobName(const QString& name) { jobName_ = name; }

double Printer::width() const { return paperWidth() - 2 * marginTwips; }
double Printer::height() const { return paperHeight() - 2 * marginTwips; }
double Printer::twipsPerPixel() const { return twips::kPerInch / dpi; }
double Printer::fontDpi() const { return dpi; }

QPainter* Printer::painter()
{
    // The drawing is kept per page (paint()) and drawn on the device only
    // when the job is sent.
    return nullptr;
}

void Printer::paint(const PaintOp& op)
{
    if (!job_)
        job_ = std::make_unique<Job>();
    job_->pages.back().push_back(op);
}

void Printer::clear()
{
    if (job_)
        job_->pages.back().clear();
    setCurrent(0, 0);
}

void Printer::newPage()
{
    if (!job_)
        job_ = std::make_unique<Job>();
    job_->pages.emplace_back();
    setCurrent(0, 0);
}

void Printer::killDoc()
{
    job_.reset();
    setCurrent(0, 0);
}

bool Printer::jobOpen() const { return job_ != nullptr; }

QString Printer::sendTo(const Job& job, PrintTarget& target) const
{
    const QString where = target.pdfFile.isEmpty()
        ? QStringLiteral("プリンタ「%1」を開けません。").arg(target.device->printerName())
        : QStringLiteral("印刷ファイルを書き込めません。\n") + QDir::toNativeSeparators(target.pdfFile);
    const auto failed = [&] {
        // No half-written file is left behind.
        if (!target.pdfFile.isEmpty())
            QFile::remove(target.pdfFile);
        return where;
    };

    QPrinter& device = *target.device;
    device.setResolution(int(dpi));
    device.setCopyCount(copies_);
    QPageSize::PageSizeId id = QPageSize::A4;
    paperOfCode(paperSize_, id);
    device.setPageLayout(QPageLayout(QPageSize(id), orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // After the layout, which would otherwise bring back the printer's own
    // margins: the origin is the paper's corner, and the fixed margin below
    // puts the drawable area in the same place on every printer.
    device.setFullPage(true);

    QPainter p;
    if (!p.begin(&device))
        return failed();
    const double margin = marginTwips / twipsPerPixel();
    for (std::size_t page = 0; page < job.pages.size(); ++page) {
        if (page > 0 && !device.newPage()) {
            p.end();
            return failed();
        }
        p.save();
        p.translate(margin, margin);
        for (const PaintOp& op : job.pages[page])
            op(p);
        p.restore();
    }
    if (!p.end())
        return failed();
    return QString();
}

bool Printer::endDoc()
{
    // The job ends here whatever happens to it.
    const std::unique_ptr<Job> job = std::move(job_);
    setCurrent(0, 0);
    if (!job || job->empty())
        return false;

    const auto& open = services().openPrintJob;
    if (!open) {
        printFailed(QStringLiteral("プリンタが用意されていません。"));
        return false;
    }
    PrintTarget target = open(jobName_);
    if (!target.device) {
        printFailed(target.error.isEmpty() ? QStringLiteral("プリンタを開けません。") : target.error);
        return false;
    }
    QString why = sendTo(*job, target);
    if (!why.isEmpty()) {
        printFailed(why);
        return false;
    }
    // A queue that did not take the job: the pages are still here, and go
    // where the refusal sends them (a PDF file), so nothing is lost.
    if (const QString refusal = target.confirm ? target.confirm() : QString(); !refusal.isEmpty()) {
        const QString printerName = target.device->printerName();
        PrintTarget instead = target.refused ? target.refused(refusal) : PrintTarget();
        if (!instead.device) {
            printFailed(instead.error.isEmpty()
                            ? QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。\n理由: %2").arg(printerName, refusal)
                            : instead.error);
            return false;
        }
        why = sendTo(*job, instead);
        if (!why.isEmpty()) {
            printFailed(QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。\n理由: %2\n").arg(printerName, refusal)
                        + why);
            return false;
        }
        target = std::move(instead);
    }
    if (target.sent)
        target.sent(int(job->pages.size()));
    return true;
}
