#include "surface.h"

#include "colour.h"
#include "fonts.h"
#include "twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

// ---- DrawSurface -----------------------------------------------------------

QFont DrawSurface::currentFont() const
{
    QFont f(fontName_.isEmpty() ? uiFontFamily() : fontName_);
    // Sized in the device's own pixels, so that the text measured here is the
    // text drawn on the device, whatever the screen's resolution.
    f.setPixelSize(qMax(1, qRound(fontSize_ * fontDpi() / 72.0)));
    f.setBold(bold_);
    return f;
}

DrawSurface::TextFont DrawSurface::textFont() const
{
    const double exact = fontSize_ * fontDpi() / 72.0;
    QFont f = currentFont();
    if (!(exact > 0) || std::abs(exact - std::round(exact)) < 1e-6)
        return {f, 1.0};
    // A size between whole pixels (a few points on a canvas at a fraction of
    // the page): a whole-pixel font would be up to a third wider or
    // narrower than the size says, and a small text would run past the
    // place it was measured for.  The text is drawn in a font many times
    // larger, unhinted, and scaled down to the exact size.
    const int times = int(std::ceil(kExactTextPixels / exact));
    const int big = int(std::lround(exact * times));
    f.setPixelSize(big);
    f.setHintingPreference(QFont::PreferNoHinting);
    return {f, exact / big};
}

namespace {
// A round dot `w` pixels wide, pixel by pixel: the raster engine's own small
// ellipses are lopsided.  An odd width centres it on the pixel that `at`
// names, an even one on that pixel's top-left corner.
void fillDot(QPainter& p, QPointF at, int w, const QColor& colour)
{
    const double r = w / 2.0;
    const double shift = w % 2 ? 0.5 : 0.0;
    const QPointF c(std::floor(at.x()) + shift, std::floor(at.y()) + shift);
    const double eps = 1e-9;
    for (int y = int(std::floor(c.y() - r)); y <= int(std::ceil(c.y() + r)); ++y) {
        const double dy = y + 0.5 - c.y();
        if (std::abs(dy) > r + eps)
            continue;
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        const int x0 = int(std::ceil(c.x() - half - 0.5 - eps));
        const int x1 = int(std::floor(c.x() + half - 0.5 + eps));
        if (x1 >= x0)
            p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), colour);
    }
}

QStringList linesOf(const QString& text)
{
    return text.split(u'\n');
}

// How far beyond the drawable area positions are taken, in device pixels.
// What lies farther is out of sight (the widest pen and the longest text
// fall far short of it); keeping positions this near keeps them far inside
// the range of the whole pixels that the painter and the dot routine work
// in, whatever a caller's arithmetic gave (a result of 2147483647 seconds
// on a chart lies some 10^12 pixels away).
constexpr double kReach = 65536;
// Ends of a line are first brought this near, where a double still places
// a point to a fraction of a pixel, so that clipping keeps the course of
// every line a caller can mean.
constexpr double kFarthest = 1e15;

bool isFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The part of the line a–b inside r (Liang–Barsky); false when none is.
bool clipLine(QPointF& a, QPointF& b, const QRectF& r)
{
    if (!isFinite(a) || !isFinite(b))
        return false;
    auto nearer = [](QPointF p) {
        return QPointF(std::clamp(p.x(), -kFarthest, kFarthest), std::clamp(p.y(), -kFarthest, kFarthest));
    };
    const QPointF from = nearer(a), to = nearer(b), d = to - from;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {from.x() - r.left(), r.right() - from.x(), from.y() - r.top(), r.bottom() - from.y()};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Each end from the nearer original end, and never outside r by rounding.
    auto inside = [&](QPointF x) {
        return QPointF(std::clamp(x.x(), r.left(), r.right()), std::clamp(x.y(), r.top(), r.bottom()));
    };
    a = inside(t0 <= 0.5 ? from + t0 * d : to - (1 - t0) * d);
    b = inside(t1 <= 0.5 ? from + t1 * d : to - (1 - t1) * d);
    return true;
}
}

QRectF DrawSurface::reach() const
{
    const double tpp = twipsPerPixel();
    return QRectF(-kReach, -kReach, width() / tpp + 2 * kReach, height() / tpp + 2 * kReach);
}

void DrawSurface::setClip(const QRectF& area)
{
    clip_ = area.normalized();
}

void DrawSurface::clearClip()
{
    clip_.reset();
}

std::optional<QRectF> DrawSurface::deviceClip() const
{
    if (!clip_)
        return std::nullopt;
    const double tpp = twipsPerPixel();
    return QRectF(clip_->topLeft() / tpp, clip_->bottomRight() / tpp);
}

void DrawSurface::paintClipped(PaintOp op)
{
    if (const std::optional<QRectF> c = deviceClip()) {
        op = [area = *c, inner = std::move(op)](QPainter& p) {
            p.save();
            p.setClipRect(area);
            inner(p);
            p.restore();
        };
    }
    paint(op);
}

double DrawSurface::textWidth(const QString& text) const
{
    const TextFont tf = textFont();
    const QFontMetricsF fm(tf.font);
    double widest = 0;
    for (const QString& l : linesOf(text))
        widest = qMax(widest, fm.horizontalAdvance(l));
    return widest * tf.scale * twipsPerPixel();
}

double DrawSurface::textHeight(const QString& text) const
{
    const TextFont tf = textFont();
    const QFontMetricsF fm(tf.font);
    return linesOf(text).size() * fm.height() * tf.scale * twipsPerPixel();
}

void DrawSurface::paint(const PaintOp& op)
{
    if (QPainter* p = painter())
        op(*p);
    drawn();
}

void DrawSurface::print(const QString& text)
{
    const double tpp = twipsPerPixel();
    const QPointF at(currentX_ / tpp, currentY_ / tpp);
    setCurrent(0, currentY_ + textHeight(text));
    // Text that starts out of reach is out of sight, and so is text wholly
    // outside the clip.
    if (!isFinite(at) || !reach().contains(at))
        return;
    if (const std::optional<QRectF> c = deviceClip();
        c && !c->intersects(QRectF(at, QSizeF(textWidth(text), textHeight(text)) / tpp)))
        return;
    const TextFont tf = textFont();
    const QColor colour = colorRef(foreColor_);
    paintClipped([=](QPainter& p) {
        QFont f = tf.font;
        if (!p.testRenderHint(QPainter::TextAntialiasing))
            f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(colour);
        if (tf.scale == 1.0) {
            p.drawText(QRectF(at, QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
            return;
        }
        p.save();
        p.translate(at);
        p.scale(tf.scale, tf.scale);
        p.drawText(QRectF(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        p.restore();
    });
}

void DrawSurface::line(double x1, double y1, double x2, double y2, quint32 bgr)
{
    const double tpp = twipsPerPixel();
    QPointF a(x1 / tpp, y1 / tpp);
    QPointF b(x2 / tpp, y2 / tpp);
    setCurrent(x2, y2);
    const int w = drawWidth_;
    // Only the part that can show is kept: within reach, and within the
    // clip widened by the pen (the painter cuts the pen's edge).
    QRectF keep = reach();
    if (const std::optional<QRectF> c = deviceClip())
        keep = keep.intersected(c->adjusted(-w, -w, w, w));
    if (keep.isEmpty() || !clipLine(a, b, keep))
        return;
    const QColor colour = colorRef(bgr);
    paintClipped([=](QPainter& p) {
        // Wide lines end round; a one-pixel line covers both of its end
        // pixels.
        p.setPen(QPen(colour, w, Qt::SolidLine, w > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(a, b);
    });
}

void DrawSurface::pset(double x, double y, quint32 bgr)
{
    const double tpp = twipsPerPixel();
    const QPointF at(x / tpp, y / tpp);
    setCurrent(x, y);
    if (!isFinite(at) || !reach().contains(at))
        return;
    const int w = drawWidth_;
    if (const std::optional<QRectF> c = deviceClip();
        c && !c->intersects(QRectF(at.x() - w, at.y() - w, 2.0 * w, 2.0 * w)))
        return;
    const QColor colour = colorRef(bgr);
    paintClipped([=](QPainter& p) {
        const int type = p.device() ? p.device()->devType() : 0;
        if (type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap) {
            fillDot(p, at, w, colour);
        } else if (w == 1) {
            p.setPen(QPen(colour, 1));
            p.drawPoint(at);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(at, w / 2.0, w / 2.0);
        }
    });
}

// ---- PictureBox ------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitImage(size());
}

PictureBox::~PictureBox()
{
    endPainting();
}

void PictureBox::endPainting()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void PictureBox::fitImage(const QSize& size)
{
    if (!image_.isNull() && image_.size() == size)
        return;
    endPainting();
    QImage next(size, QImage::Format_RGB32);
    if (next.isNull()) {
        image_ = QImage();
        return;
    }
    next.fill(colorRef(backColor_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void PictureBox::setSizeTwips(double w, double h)
{
    const QSize s(qMax(0, qRound(w / twips::kPerPixel)), qMax(0, qRound(h / twips::kPerPixel)));
    resize(s);
    // A hidden widget gets its resize event only when shown; the image
    // follows at once.
    fitImage(s);
}

void PictureBox::setBackColor(quint32 bgr)
{
    // A new background clears the drawing.
    backColor_ = bgr;
    clear();
}

double PictureBox::width() const
{
    return image_.width() * twips::kPerPixel;
}

double PictureBox::height() const
{
    return image_.height() * twips::kPerPixel;
}

void PictureBox::clear()
{
    endPainting();
    if (!image_.isNull())
        image_.fill(colorRef(backColor_));
    setCurrent(0, 0);
    update();
}

QPainter* PictureBox::painter()
{
    if (image_.isNull())
        return nullptr;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        // Lines and dots in flat colours: every pixel is the colour drawn or
        // the one beneath.  Text is smooth: the small labels of a chart are
        // a blot of pixels without it.
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter_.get();
}

void PictureBox::drawn()
{
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    endPainting();
    QPainter p(this);
    p.fillRect(event->rect(), colorRef(backColor_));
    p.drawImage(event->rect().topLeft(), image_, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    fitImage(event->size());
    QWidget::resizeEvent(event);
}
