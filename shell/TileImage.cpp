#include "TileImage.h"

#include <QPainter>

TTileImage::TTileImage(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture_(picture)
{
    setProperty(VirtualImageProperty, true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TTileImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize s = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
}
