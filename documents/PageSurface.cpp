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

QString TPageSurface::FitText(const QString& text, int width)
{
    if (text.isEmpty() || TextWidth(text) <= width) return text;
    // Character ends, so a letter and its accent or a surrogate pair stay together.
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(at);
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

void TPageSurface::TextOutClipped(int x, int y, int right, const QString& text)
{
    TextOut(x, y, FitText(text, right - x));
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

void TPainterSurface::DrawLine(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void TPainterSurface::StretchDraw(const QRect& rect, const QImage& image) { painter_.drawImage(rect, image); }
