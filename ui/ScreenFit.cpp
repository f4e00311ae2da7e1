#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QMargins MarginsOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Moves its window back inside the screen's free area after each showing,
// once the window system has placed it and given it its frame.
class TScreenKeeper : public QObject {
public:
    explicit TScreenKeeper(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(KeeperName);
        window.installEventFilter(this);
    }

    static constexpr const char* KeeperName = "ScreenKeeper";

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) QTimer::singleShot(0, this, [this] { Place(); });
        return false;
    }

    void Place() { MoveInsideScreen(window_); }

private:
    QWidget& window_;
};

} // namespace

QRect AvailableArea(const QWidget& window)
{
    const QWidget* parent = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    QScreen* screen = parent != nullptr && parent->isVisible() ? parent->screen() : window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget& window)
{
    if (window.isVisible() && window.testAttribute(Qt::WA_WState_Created)) return MarginsOf(window);
    const QWidget* parent = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    if (parent != nullptr && parent->isVisible()) return MarginsOf(*parent);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && other->isWindow()) return MarginsOf(*other);
    return {};
}

QSize LargestSizeOnScreen(const QWidget& window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = FrameMargins(window);
    return {std::max(1, area.width() - frame.left() - frame.right()),
            std::max(1, area.height() - frame.top() - frame.bottom())};
}

void KeepOnScreen(QWidget& window)
{
    const QSize largest = LargestSizeOnScreen(window);
    const QSize now = window.size();
    const QSize fitted(std::max(window.minimumWidth(), std::min(now.width(), largest.width())),
                       std::max(window.minimumHeight(), std::min(now.height(), largest.height())));
    if (fitted != now) window.resize(fitted);
    if (window.findChild<QObject*>(TScreenKeeper::KeeperName, Qt::FindDirectChildrenOnly) == nullptr)
        new TScreenKeeper(window); // owned by the window
}

void MoveInsideScreen(QWidget& window)
{
    if (!window.isVisible() || window.isMaximized() || window.isFullScreen()) return;
    const QRect area = AvailableArea(window);
    const QMargins frame = FrameMargins(window);
    const QRect outer = window.frameGeometry();
    const QRect inside = InsideArea(outer, area);
    if (inside == outer) return;
    if (inside.size() != outer.size())
        window.resize(std::max(window.minimumWidth(), inside.width() - frame.left() - frame.right()),
                      std::max(window.minimumHeight(), inside.height() - frame.top() - frame.bottom()));
    window.move(inside.topLeft()); // move() places the frame's top left corner
}

QRect InsideArea(const QRect& frame, const QRect& area)
{
    if (area.isEmpty()) return frame;
    QRect r(frame.topLeft(), QSize(std::min(frame.width(), area.width()), std::min(frame.height(), area.height())));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}
