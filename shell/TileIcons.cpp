#include "TileIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor Ink(60, 52, 46);
const QColor Paper(250, 248, 240);

QColor Shade(const QColor& c, int factor) { return factor >= 100 ? c.lighter(factor) : c.darker(200 - factor); }

// A rounded body filled with a soft top-to-bottom gradient.
void Body(QPainter& p, const QRectF& r, const QColor& c, qreal radius = 6)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Shade(c, 130));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(Shade(c, 60), 1.5));
    p.drawRoundedRect(r, radius, radius);
}

void Person(QPainter& p, qreal cx, qreal top, qreal h, const QColor& c)
{
    const qreal head = h * 0.36;
    p.setPen(QPen(Shade(c, 60), 1.5));
    p.setBrush(QColor(240, 205, 170));
    p.drawEllipse(QRectF(cx - head / 2, top, head, head));
    QPainterPath body;
    const qreal bt = top + head * 1.05;
    body.moveTo(cx - h * 0.32, top + h);
    body.cubicTo(cx - h * 0.32, bt, cx + h * 0.32, bt, cx + h * 0.32, top + h);
    body.closeSubpath();
    QLinearGradient g(QPointF(cx, bt), QPointF(cx, top + h));
    g.setColorAt(0, Shade(c, 130));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawPath(body);
}

void Book(QPainter& p, const QRectF& r, const QColor& c)
{
    Body(p, r, c, 3);
    p.setPen(QPen(Paper, 2));
    p.drawLine(QPointF(r.left() + r.width() * 0.2, r.top() + 3), QPointF(r.left() + r.width() * 0.2, r.bottom() - 3));
    p.setPen(QPen(Paper, 1.5));
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + r.height() * (0.3 + 0.15 * i);
        p.drawLine(QPointF(r.left() + r.width() * 0.35, y), QPointF(r.right() - r.width() * 0.15, y));
    }
}

void Desk(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(QPen(Shade(c, 60), 1.2));
    p.setBrush(c);
    p.drawRoundedRect(r, 2, 2);
}

void Gear(QPainter& p, QPointF centre, qreal radius, const QColor& c)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = M_PI * i / teeth;
        const qreal rr = (i % 2 == 0) ? radius : radius * 0.78;
        const QPointF pt(centre.x() + rr * std::cos(a), centre.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(centre, radius * 0.32, radius * 0.32);
    path.setFillRule(Qt::OddEvenFill);
    QLinearGradient g(centre - QPointF(0, radius), centre + QPointF(0, radius));
    g.setColorAt(0, Shade(c, 130));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(Shade(c, 60), 1.2));
    p.drawPath(path);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    if (len <= 0) return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal head = width * 2.4;
    QPolygonF tip;
    tip << to + u * head * 0.6 << to - u * head + n * head << to - u * head - n * head;
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(tip);
}

void Paint(QPainter& p, TileIcon icon, qreal s)
{
    const QColor blue(52, 101, 164), green(78, 154, 6), red(196, 60, 50), amber(230, 160, 30), brown(143, 89, 2),
        teal(40, 140, 140), violet(117, 80, 123), grey(110, 110, 110);
    switch (icon) {
    case TileIcon::Lessons:
        Book(p, QRectF(s * 0.14, s * 0.22, s * 0.5, s * 0.62), green);
        Book(p, QRectF(s * 0.36, s * 0.12, s * 0.5, s * 0.62), blue);
        break;
    case TileIcon::Classes: {
        Body(p, QRectF(s * 0.08, s * 0.1, s * 0.84, s * 0.56), QColor(46, 90, 60), 3);
        p.setPen(QPen(Paper, 2));
        p.drawLine(QPointF(s * 0.2, s * 0.28), QPointF(s * 0.55, s * 0.28));
        p.drawLine(QPointF(s * 0.2, s * 0.42), QPointF(s * 0.7, s * 0.42));
        p.setPen(QPen(brown, 3));
        p.drawLine(QPointF(s * 0.3, s * 0.66), QPointF(s * 0.22, s * 0.92));
        p.drawLine(QPointF(s * 0.7, s * 0.66), QPointF(s * 0.78, s * 0.92));
        break;
    }
    case TileIcon::Students:
        Person(p, s * 0.32, s * 0.2, s * 0.62, green);
        Person(p, s * 0.66, s * 0.12, s * 0.7, blue);
        break;
    case TileIcon::Assignment:
        Person(p, s * 0.32, s * 0.12, s * 0.66, blue);
        Book(p, QRectF(s * 0.5, s * 0.42, s * 0.38, s * 0.46), amber);
        Arrow(p, QPointF(s * 0.08, s * 0.9), QPointF(s * 0.42, s * 0.9), red, 2.5);
        break;
    case TileIcon::Teachers:
        Body(p, QRectF(s * 0.38, s * 0.1, s * 0.54, s * 0.4), QColor(46, 90, 60), 3);
        Person(p, s * 0.3, s * 0.22, s * 0.7, violet);
        p.setPen(QPen(brown, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.45, s * 0.55), QPointF(s * 0.68, s * 0.3));
        break;
    case TileIcon::Rooms:
        Body(p, QRectF(s * 0.06, s * 0.08, s * 0.88, s * 0.84), QColor(200, 190, 175), 5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Desk(p, QRectF(s * (0.16 + c * 0.25), s * (0.2 + r * 0.24), s * 0.18, s * 0.14),
                     r == 0 && c == 1 ? amber : brown);
        break;
    case TileIcon::Exams: {
        Body(p, QRectF(s * 0.18, s * 0.08, s * 0.56, s * 0.8), Paper, 3);
        p.setPen(QPen(grey, 1.5));
        for (int i = 0; i < 4; ++i) {
            const qreal y = s * (0.24 + 0.14 * i);
            p.drawLine(QPointF(s * 0.28, y), QPointF(s * 0.62, y));
        }
        p.setPen(QPen(amber, s * 0.08, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(s * 0.58, s * 0.86), QPointF(s * 0.88, s * 0.42));
        p.setPen(QPen(red, s * 0.08, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(s * 0.84, s * 0.48), QPointF(s * 0.9, s * 0.39));
        break;
    }
    case TileIcon::Seating:
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                const QColor seat = (r + c) % 2 == 0 ? blue : green;
                Desk(p, QRectF(s * (0.08 + c * 0.22), s * (0.12 + r * 0.22), s * 0.17, s * 0.16), seat);
            }
        Arrow(p, QPointF(s * 0.15, s * 0.9), QPointF(s * 0.85, s * 0.9), red, 3);
        break;
    case TileIcon::Backup: {
        Body(p, QRectF(s * 0.14, s * 0.12, s * 0.72, s * 0.76), teal, 5);
        p.setBrush(Paper);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(s * 0.28, s * 0.12, s * 0.44, s * 0.26));
        p.setBrush(Shade(teal, 60));
        p.drawRect(QRectF(s * 0.56, s * 0.16, s * 0.1, s * 0.18));
        p.setBrush(QColor(230, 230, 230));
        p.drawRoundedRect(QRectF(s * 0.26, s * 0.52, s * 0.48, s * 0.3), 2, 2);
        break;
    }
    case TileIcon::Programs:
        Body(p, QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.6), amber, 4);
        p.setBrush(Shade(amber, 120));
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.18, s * 0.36, s * 0.16), 3, 3);
        break;
    case TileIcon::Maintenance:
        Gear(p, QPointF(s * 0.42, s * 0.42), s * 0.3, grey);
        p.setPen(QPen(brown, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.62, s * 0.62), QPointF(s * 0.88, s * 0.88));
        break;
    case TileIcon::Options: Gear(p, QPointF(s * 0.5, s * 0.5), s * 0.4, blue); break;
    case TileIcon::Support: {
        p.setPen(QPen(Shade(blue, 60), 1.5));
        p.setBrush(blue);
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        QFont f("DejaVu Sans");
        f.setPixelSize(static_cast<int>(s * 0.6));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Paper);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, "?");
        break;
    }
    case TileIcon::Contact:
        Body(p, QRectF(s * 0.08, s * 0.22, s * 0.84, s * 0.56), Paper, 3);
        p.setPen(QPen(grey, 2));
        p.drawLine(QPointF(s * 0.1, s * 0.25), QPointF(s * 0.5, s * 0.55));
        p.drawLine(QPointF(s * 0.9, s * 0.25), QPointF(s * 0.5, s * 0.55));
        break;
    case TileIcon::NetBackup: {
        QPainterPath cloud;
        cloud.addEllipse(QRectF(s * 0.1, s * 0.36, s * 0.36, s * 0.36));
        cloud.addEllipse(QRectF(s * 0.3, s * 0.18, s * 0.44, s * 0.44));
        cloud.addEllipse(QRectF(s * 0.56, s * 0.36, s * 0.34, s * 0.34));
        cloud.addRect(QRectF(s * 0.28, s * 0.5, s * 0.46, s * 0.22));
        cloud.setFillRule(Qt::WindingFill);
        p.setPen(QPen(Shade(teal, 60), 1.5));
        p.setBrush(QColor(220, 236, 246));
        p.drawPath(cloud.simplified());
        Arrow(p, QPointF(s * 0.5, s * 0.92), QPointF(s * 0.5, s * 0.5), teal, 3);
        break;
    }
    case TileIcon::Exit:
        Body(p, QRectF(s * 0.12, s * 0.08, s * 0.46, s * 0.84), brown, 2);
        Arrow(p, QPointF(s * 0.42, s * 0.5), QPointF(s * 0.9, s * 0.5), red, 3);
        break;
    case TileIcon::Logo: {
        Body(p, QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), green, s * 0.2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                Desk(p, QRectF(s * (0.18 + c * 0.23), s * (0.22 + r * 0.22), s * 0.17, s * 0.13), Paper);
        p.setPen(QPen(Paper, s * 0.06, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.2, s * 0.78), QPointF(s * 0.8, s * 0.78));
        break;
    }
    }
}

} // namespace

QPixmap DrawTileIcon(TileIcon icon, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Paint(p, icon, size);
    return pm;
}
