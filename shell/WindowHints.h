#pragma once
// The main window's title bar under X11: minimise and close only. Qt always
// offers "resize" to the window manager, and some managers draw a maximise
// button for that even on a window of fixed size; so the hints are written
// again, once the window is shown, without it. Elsewhere this does nothing.

class QWidget;

void AskMinimiseAndCloseOnly(QWidget& window);
