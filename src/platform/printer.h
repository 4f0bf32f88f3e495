#pragma once
// The program's printer: a drawing surface whose pages are kept as drawing
// operations until the job is sent, and then drawn on the device that the
// services' printer seam opens for the job (the system's printer, or a PDF
// file).
#include "surface.h"

#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

struct PrintTarget;

// The program's printer.  A job starts with the first thing drawn after the
// last endDoc() or killDoc(); newPage() starts a further page; endDoc()
// sends the job.  Where the job goes is the services' printer seam: the
// system's default printer, or, where the machine has none, a PDF file in
// the data root's "印刷" folder (a message names it).  Failures give a
// Japanese message; nothing ends the program.
class Printer : public DrawSurface {
public:
    // Paper size and orientation by number.  Papers: 1 Letter, 5 Legal,
    // 8 A3, 9 A4, 11 A5, 12 B4 (JIS), 13 B5 (JIS); any other number leaves
    // the paper as it was.  Orientations: 1 portrait, 2 landscape.  They
    // apply to the next job.
    void setPaperSize(int code);
    int paperSize() const;
    void setOrientation(int code);
    int orientation() const;
    void setCopies(int n);
    int copies() const;
    // The paper's width and height in twips, in the current orientation.
    double paperWidth() const;
    double paperHeight() const;

    // Names the job; with no printer the PDF file is named by the date, the
    // time and this name.
    void setJobName(const QString& name);

    // Drawable area (the paper less the device's margins) in twips.
    double width() const override;
    double height() const override;
    double twipsPerPixel() const override;
    void clear() override;

    void newPage();
    // Sends the job; false when it failed (a message has said why) or when
    // nothing was drawn.  A job that the printer's queue did not take, or
    // that the print system did not say it took, is saved as a PDF file
    // instead, which a message names.  The busy cursor shows while the
    // print system is asked and the job sent.
    bool endDoc();
    // Throws the current job away.
    void killDoc();
    bool jobOpen() const;

    ~Printer() override;

    // The printer's fixed resolution, in dots per inch: line widths are
    // device pixels, so every printer and the PDF file draw them alike.
    static constexpr double dpi = 600.0;
    // The margin kept clear on each side of the paper, in twips (a quarter
    // inch: wider than the unprintable edge of common printers), so that the
    // drawable area is the same on every printer and in the PDF file.
    static constexpr double marginTwips = 360.0;

protected:
    void paint(const PaintOp& op) override;
    QPainter* painter() override;
    double fontDpi() const override;

private:
    friend Printer& printer();
    // The paper in twips, portrait.
    QSizeF portraitPaper() const;
    Printer();
    struct Job;
    // Draws the job's pages on the target's device and sends them: "" when
    // they went out, else why not (a PDF file half written is removed).
    QString sendTo(const Job& job, PrintTarget& target) const;
    // Opens the job's target, sends the job to it and checks that it went
    // out; where the check says it did not surely reach the queue, sends it
    // where the check sends it instead.  "" when the pages went out (then
    // `target` is where they went), else why not.
    QString send(const Job& job, const std::function<PrintTarget(const QString&)>& open, PrintTarget& target) const;
    std::unique_ptr<Job> job_;
    int paperSize_ = 9;
    int orientation_ = 1;
    int copies_ = 1;
    QString jobName_;
};

// The one printer of the program.
Printer& printer();
