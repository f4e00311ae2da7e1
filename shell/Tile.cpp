#include "Tile.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include "TileImage.h"

namespace {
constexpr int TileWidth = 135;
constexpr int TileHeight = 139;
constexpr int PictureSize = 72;
} // namespace

TTile::TTile(const QString& name, const QString& imageName, const QString& caption, const QPixmap& picture,
             QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFixedSize(TileWidth, TileHeight);
    setFrameShape(QFrame::NoFrame);
    setProperty("raised", false);
    setCursor(Qt::PointingHandCursor);

    image_ = new TTileImage(picture, this);
    image_->setObjectName(imageName);
    image_->setGeometry((TileWidth - PictureSize) / 2, 12, PictureSize, PictureSize);

    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QString(name).replace("Panel", "Label"));
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setWordWrap(true);
    caption_->setGeometry(4, 90, TileWidth - 8, TileHeight - 94);
    QFont f = caption_->font();
    f.setBold(true);
    f.setPixelSize(14);
    caption_->setFont(f);

    image_->installEventFilter(this);
    caption_->installEventFilter(this);
}

void TTile::SetRaised(bool on)
{
    setFrameShape(on ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    setLineWidth(on ? 2 : 1);
    // For the visual style, which draws the raised tile itself.
    setProperty("raised", on);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool TTile::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter: SetRaised(true); break;
    case QEvent::Leave: SetRaised(false); break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (me->button() == Qt::LeftButton && w != nullptr && w->rect().contains(me->position().toPoint())) {
            emit clicked();
            return true;
        }
        break;
    }
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

void TTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QFrame::mouseReleaseEvent(event);
}
