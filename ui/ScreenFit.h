#pragma once
// Keeps a window whole on the screen it opens on: on a small laptop screen a
// dialog wider or taller than the screen's free area (the area without panels
// and task bars) is made smaller, and one that sticks out is moved back in.

#include <QMargins>
#include <QRect>

class QWidget;

// The free area of the screen the window opens on: its parent's screen, else its own.
QRect AvailableArea(const QWidget& window);

// What the window system's frame adds around the window: read from the window
// once it has been shown, else from its parent's window, else from any window
// shown; nothing when no window has been shown yet.
QMargins FrameMargins(const QWidget& window);

// The largest size of the window's contents whose frame still fits the free area.
QSize LargestSizeOnScreen(const QWidget& window);

// Makes the window no larger than the free area now, and, every time it is
// shown, moves it back inside that area when its frame sticks out.
void KeepOnScreen(QWidget& window);

// Moves a shown window back inside the free area when its frame sticks out
// (what KeepOnScreen does after each showing).
void MoveInsideScreen(QWidget& window);

// The frame's rectangle moved (and, when larger, cut) to lie inside area.
QRect InsideArea(const QRect& frame, const QRect& area);
