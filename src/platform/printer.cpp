#include "printer.h"

#include "services.h"
#include "twips.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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

// The busy cursor while the print system is asked and the job is sent: the
// window does not answer meanwhile (a few seconds at most, where the print
// system does not answer).  Messages come after it has gone.
class BusyCursor {
public:
    BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};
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
    // A file written in place of a printer says first why it is written.
    const QString where = (target.fallbackReason.isEmpty() ? QString() : target.fallbackReason + u'\n')
        + (target.pdfFile.isEmpty()
               ? QStringLiteral("プリンタ「%1」を開けません。").arg(target.device->printerName())
               : QStringLiteral("印刷ファイルを書き込めません。\n") + QDir::toNativeSeparators(target.pdfFile));
    const auto failed = [&] {
        // No half-written file is left behind.
        if (!target.pdfFile.isEmpty())
            QFile::remove(target.pdfFile);
        return where;
    };

    QPageSize::PageSizeId id = QPageSize::A4;
    paperOfCode(paperSize_, id);
    const QPageLayout layout(QPageSize(id), orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    QPagedPaintDevice* device = nullptr;
    if (target.device) {
        QPrinter& printer = *target.device;
        printer.setResolution(int(dpi));
        printer.setCopyCount(copies_);
        printer.setPageLayout(layout);
        // After the layout, which would otherwise bring back the printer's
        // own margins: the origin is the paper's corner, and the fixed
        // margin below puts the drawable area in the same place on every
        // printer.
        printer.setFullPage(true);
        device = &printer;
    } else {
        // Without margins the origin is the paper's corner, as on a printer.
        target.pdf->setResolution(int(dpi));
        target.pdf->setPageLayout(layout);
        device = target.pdf.get();
    }

    QPainter p;
    if (!p.begin(device))
        return failed();
    const double margin = marginTwips / twipsPerPixel();
    for (std::size_t page = 0; page < job.pages.size(); ++page) {
        if (page > 0 && !device->newPage()) {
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

QString Printer::send(const Job& job, const std::function<PrintTarget(const QString&)>& open,
                      PrintTarget& target) const
{
    target = open(jobName_);
    if (!target.ready())
        return target.error.isEmpty() ? QStringLiteral("プリンタを開けません。") : target.error;
    if (QString why = sendTo(job, target); !why.isEmpty())
        return why;
    const JobCheck check = target.confirm ? target.confirm() : JobCheck();
    if (check.outcome == JobCheck::Reached)
        return QString();
    // A job that the queue did not surely take: the pages are still here,
    // and go where the check sends them (a PDF file), so nothing is lost.
    PrintTarget instead = target.instead ? target.instead(check) : PrintTarget();
    if (!instead.ready())
        return instead.error.isEmpty()
                   ? jobCheckText(target.device ? target.device->printerName() : QString(), check)
                   : instead.error;
    if (QString why = sendTo(job, instead); !why.isEmpty())
        return why;
    target = std::move(instead);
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
    PrintTarget target;
    QString why;
    {
        const BusyCursor busy;
        why = send(*job, open, target);
    }
    if (!why.isEmpty()) {
        printFailed(why);
        return false;
    }
    if (target.sent)
        target.sent(int(job->pages.size()));
    return true;
}
