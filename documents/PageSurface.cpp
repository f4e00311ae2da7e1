#include "PageSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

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
    TextOut(x + (width - TextWidth(text)) / 2, y, text);
}

TPainterSurface::TPainterSurface(QPainter& painter) : painter_(painter)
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
    f.setPointSize(pointSize > 0 ? pointSize : 8);
    painter_.setFont(f);
}

void TPainterSurface::SetBold(bool on)
{
    QFont f = painter_.font();
    f.setBold(on);
    painter_.setFont(f);
}

bool TPainterSurface::Bold() const { return painter_.font().bold(); }

int TPainterSurface::TextWidth(const QString& text)
{
    return QFontMetrics(painter_.font(), painter_.device()).horizontalAdvance(text);
}

int TPainterSurface::TextHeight(const QString&) { return QFontMetrics(painter_.font(), painter_.device()).height(); }

void TPainterSurface::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty()) return;
    const QFontMetrics m(painter_.font(), painter_.device());
    painter_.drawText(QPoint(x, y + m.ascent()), text);
}

void TPainterSurface::DrawLine(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void TPainterSurface::StretchDraw(const QRect& rect, const QImage& image) { painter_.drawImage(rect, image); }
