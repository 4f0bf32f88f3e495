#pragma once
// Drawing surfaces: what the screens ask of a picture box that keeps its
// drawing and of the printer, behind one interface, so that one drawing
// routine serves the screen and the paper.
//
// Units: positions and sizes are twips (twips.h) from the top-left corner of
// the drawable area; font sizes are points; line widths (the pen of lines and
// dots) are device pixels: a screen pixel on the screen, the printer's own
// resolution on paper.  Colours are COLORREF values (0x00BBGGRR).
#include "twips.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // Drawable width and height in twips.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Twips per device pixel.
    virtual double twipsPerPixel() const = 0;

    // Font of the text that follows.
    void setFontName(const QString& family) { fontName_ = family; }
    QString fontName() const { return fontName_; }
    void setFontSize(double points) { fontSize_ = points; }
    double fontSize() const { return fontSize_; }
    void setBold(bool b) { bold_ = b; }

    // Pen width of lines and dots, in device pixels (at least 1).
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return drawWidth_; }

    // Colour of text, and of lines and dots drawn without a colour.
    void setForeColor(quint32 bgr) { foreColor_ = bgr; }
    quint32 foreColor() const { return foreColor_; }

    // The current position, where print() puts the top-left corner of its
    // text.
    void setCurrent(double x, double y) { currentX_ = x; currentY_ = y; }
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }

    // Prints `text` in the current font and fore colour with its top-left
    // corner at the current position; the current position then moves to
    // the start of the next line (x 0, y one line lower).
    void print(const QString& text);
    // The same at (x, y).
    void printAt(double x, double y, const QString& text)
    {
        setCurrent(x, y);
        print(text);
    }
    // Width and height of `text` in the current font, in twips.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    // A straight line in the current draw width; the current position moves
    // to its end.
    void line(double x1, double y1, double x2, double y2, quint32 bgr);
    void line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, foreColor_); }
    // A dot as wide as the draw width, centred on (x, y).
    void pset(double x, double y, quint32 bgr);

    // Cuts everything drawn from now on (lines, dots and text) to `area`, in
    // twips: what falls outside it is not drawn.  clearClip() draws
    // everywhere again.
    void setClip(const QRectF& area);
    void clearClip();

    // Clears the drawing to the background and puts the current position at
    // (0, 0).  On the printer this discards what is drawn on the current page.
    virtual void clear() = 0;

    // The font on this surface's device, at the nearest whole pixel size.
    // A size between whole pixels is drawn and measured at its exact size
    // (textWidth(), print()).
    QFont currentFont() const;

protected:
    // One drawing operation in device pixels, from the drawable area's
    // top-left corner.
    using PaintOp = std::function<void(QPainter&)>;
    // Draws `op` on painter() and calls drawn(); the printer keeps it for its
    // page instead, until the job is sent.
    virtual void paint(const PaintOp& op);
    // The painter of the page being drawn, its origin at the drawable area's
    // top-left corner, in device pixels; the surface starts a page (or a job)
    // when needed.  Null when nothing can be drawn (a failed job).
    virtual QPainter* painter() = 0;
    // Called after every drawing operation (the picture box repaints).
    virtual void drawn() {}
    // Logical dots per inch that the device's fonts are scaled to.
    virtual double fontDpi() const = 0;
    // Where positions are taken, in device pixels: the drawable area and a
    // wide band around it.  Lines are clipped to it; a dot or a text that
    // starts outside it is not drawn.
    QRectF reach() const;

private:
    // The font a text is drawn in, and the scale it is drawn at: the
    // current font at scale 1 when its size is a whole number of pixels,
    // else a font at least this many pixels large, scaled down.
    static constexpr double kExactTextPixels = 256;
    struct TextFont {
        QFont font;
        double scale = 1;
    };
    TextFont textFont() const;
    // Hands `op` to paint(), cut to the clip when one is set.
    void paintClipped(PaintOp op);
    // The clip in device pixels, when one is set.
    std::optional<QRectF> deviceClip() const;

    QString fontName_;
    double fontSize_ = 9;
    bool bold_ = false;
    int drawWidth_ = 1;
    quint32 foreColor_ = 0x00000000;
    double currentX_ = 0;
    double currentY_ = 0;
    std::optional<QRectF> clip_;   // twips
};

// A picture box that keeps its drawing: an image of its own size, painted
// whenever the widget is uncovered.  Its size is set in twips.
class PictureBox : public QWidget, public DrawSurface {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Size of the box in twips; the drawing is kept where it fits.
    void setSizeTwips(double w, double h);
    void setBackColor(quint32 bgr);
    quint32 backColor() const { return backColor_; }

    double width() const override;
    double height() const override;
    double twipsPerPixel() const override { return twips::kPerPixel; }
    void clear() override;

    // What is drawn, for tests and for copying.
    const QImage& image() const { return image_; }

protected:
    QPainter* painter() override;
    void drawn() override;
    double fontDpi() const override { return 96.0; }
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void endPainting();
    // Makes the image this size, keeping the drawing where it fits.
    void fitImage(const QSize& size);
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    quint32 backColor_ = 0x00FFFFFF;
};
