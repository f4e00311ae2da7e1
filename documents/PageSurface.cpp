#include "PageSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <vector>

int TPageSurface::MeasureLetterWidth()
{
    const bool bold = Bold();
    SetBold(false);
    const int w = TextWidth(QStringLiteral("O"));
    SetBold(bold);
    return w;
}

int TPageSurface::MeasureLetterHeight()
{
    const bool bold = Bold();
    SetBold(false);
    const int h = TextHeight(QStringLiteral("O"));
    SetBold(bold);
    return h;
}

void TPageSurface::DrawCentredText(int x, int y, int width, const QString& text)
{
    const int w = TextWidth(text);
    if (w <= width)
        TextOut(x + (width - w) / 2, y, text);
    else
        TextOut(x, y, FitText(text, width));
}

namespace {

// Ends of the characters of a text, so a letter and its accent or a surrogate
// pair stay together.
std::vector<qsizetype> CharEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(at);
    return ends;
}

} // namespace

QString TPageSurface::FitText(const QString& text, int width)
{
    if (text.isEmpty() || TextWidth(text) <= width) return text;
    const std::vector<qsizetype> ends = CharEnds(text);
    // The widest beginning that fits: widths grow with the length.
    std::size_t lo = 0, hi = ends.size(); // ends[0..lo) fit, ends[hi..) do not
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (TextWidth(text.left(ends[mid])) <= width)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? QString() : text.left(ends[lo - 1]);
}

namespace {

struct TTwoLines {
    QString First, Second;
};

// The text broken into two lines as even in width as may be: at a space when
// one gives lines of nearly equal width, else between two characters.
TTwoLines SplitInTwo(TPageSurface& surface, const QString& text)
{
    const int whole = surface.TextWidth(text);
    TTwoLines best;
    int bestWidth = whole + 1;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QString first = text.left(at).trimmed(), second = text.mid(at + 1).trimmed();
        if (first.isEmpty() || second.isEmpty()) continue;
        const int wider = std::max(surface.TextWidth(first), surface.TextWidth(second));
        if (wider < bestWidth) {
            bestWidth = wider;
            best = {first, second};
        }
    }
    if (bestWidth <= whole * 2 / 3) return best;
    // No good space: the first character end past half the width.
    const std::vector<qsizetype> ends = CharEnds(text);
    for (std::size_t k = 0; k + 1 < ends.size(); ++k)
        if (surface.TextWidth(text.left(ends[k])) * 2 >= whole) {
            const int wider = std::max(surface.TextWidth(text.left(ends[k])), surface.TextWidth(text.mid(ends[k])));
            if (wider < bestWidth) best = {text.left(ends[k]), text.mid(ends[k])};
            break;
        }
    return best;
}

} // namespace

void TPageSurface::TextOutFitted(int x, int y, int right, int lineStep, const QString& text)
{
    if (text.isEmpty()) return;
    const int width = TextWidth(text);
    const int span = right - x;
    if (width <= span) {
        TextOut(x, y, text);
        return;
    }
    if (span <= 1) return;
    // A pixel short of the span, so that no rounding of the letters reaches right.
    const double room = span - 1;
    if (room / width >= MinScale) {
        TextOutScaled(x, y, text, room / width, 1.0);
        return;
    }
    // Two lines of smaller letters inside the row, centred in it; the row begins
    // a quarter letter above y, where its rule stands.
    const int height = std::max(1, TextHeight(text));
    const double sy = std::min(1.0, 0.48 * lineStep / height);
    TTwoLines lines = SplitInTwo(*this, text);
    double sx = std::min(sy, room / std::max({1, TextWidth(lines.First), TextWidth(lines.Second)}));
    if (lines.Second.isEmpty() || sx < MinScale * sy) {
        // Too long even so: as much as fits on the first line, the rest on the
        // second, which ends with "…".
        sx = MinScale * sy;
        const int natural = static_cast<int>(room / sx);
        lines.First = FitText(text, natural);
        const qsizetype space = lines.First.lastIndexOf(QLatin1Char(' '));
        if (space > lines.First.size() / 2) lines.First = lines.First.left(space);
        QString rest = text.mid(lines.First.size()).trimmed();
        if (TextWidth(rest) > natural) {
            const QString more = QStringLiteral("\u2026");
            rest = FitText(rest, natural - TextWidth(more)).trimmed() + more;
        }
        lines.Second = rest;
        lines.First = lines.First.trimmed();
    }
    const int lineHeight = static_cast<int>(std::lround(height * sy));
    const int top = y - height / 4 + (lineStep - 2 * lineHeight) / 2;
    TextOutScaled(x, top, lines.First, sx, sy);
    TextOutScaled(x, top + lineHeight, lines.Second, sx, sy);
}

TPainterSurface::TPainterSurface(QPainter& painter, int pageDpi)
    : painter_(painter),
      pageDpi_(pageDpi > 0 ? pageDpi : (painter.device() != nullptr ? painter.device()->logicalDpiY() : 96))
{
    QPen pen(Qt::black);
    pen.setWidth(1);
    painter_.setPen(pen);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void TPainterSurface::SetFont(const QString& family, int pointSize)
{
    QFont f = painter_.font();
    f.setFamily(family);
    // In pixels of the page, without hinting: the widths then follow the size alone
    // and a preview drawn through a scaled painter measures as the printer does.
    const int points = pointSize > 0 ? pointSize : 8;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pageDpi_ / 72.0))));
    f.setHintingPreference(QFont::PreferNoHinting);
    painter_.setFont(f);
}

void TPainterSurface::SetBold(bool on)
{
    QFont f = painter_.font();
    f.setBold(on);
    painter_.setFont(f);
}

bool TPainterSurface::Bold() const { return painter_.font().bold(); }

int TPainterSurface::TextWidth(const QString& text) { return QFontMetrics(painter_.font()).horizontalAdvance(text); }

int TPainterSurface::TextHeight(const QString&) { return QFontMetrics(painter_.font()).height(); }

void TPainterSurface::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty()) return;
    const QFontMetrics m(painter_.font());
    painter_.drawText(QPoint(x, y + m.ascent()), text);
}

void TPainterSurface::TextOutScaled(int x, int y, const QString& text, double sx, double sy)
{
    if (text.isEmpty()) return;
    const QFontMetrics m(painter_.font());
    painter_.save();
    painter_.translate(x, y);
    painter_.scale(sx, sy);
    painter_.drawText(QPointF(0, m.ascent()), text);
    painter_.restore();
}

void TPainterSurface::DrawLine(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void TPainterSurface::StretchDraw(const QRect& rect, const QImage& image) { painter_.drawImage(rect, image); }
