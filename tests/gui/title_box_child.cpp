// Child process of the title tests on a real X server with a window manager:
// shows a message box as the program shows it, waits until the window manager
// has framed it and drawn its title bar, and writes the title bar as the screen
// shows it to a PNG file. Given a width, it shows a plain window of that width
// under the same title instead (the picture of the whole title, to compare with).
//   title_box_child <out.png> <title> <text> [width]
// Prints "frame x y w h title-bar-height" and ends with 0 when the picture is written.

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "MessageBox.h"
#include "ProgramLocale.h"

namespace {

// True when the picture holds more than one colour: something is drawn on it.
bool Drawn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s out.png title text [width]\n", argv[0]);
        return 2;
    }
    UseProgramLocale();
    QApplication app(argc, argv);
    UseProgramLocale(); // again: the application object has set the C library from the environment
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString title = QString::fromUtf8(argv[2]);
    TMessageBox message(QMessageBox::Information, title, QString::fromUtf8(argv[3]), QMessageBox::Ok);
    QDialog plain;
    plain.setWindowTitle(title);
    if (argc == 5) plain.setFixedSize(std::atoi(argv[4]), 100);
    QDialog& box = argc == 5 ? plain : static_cast<QDialog&>(message);
    box.show();

    // Waits on what the window manager does, not on a time; the count only ends a
    // run whose window manager never frames the box, and a busy machine takes more
    // time per look, not fewer looks.
    int looks = 0;
    const auto failed = [&] { return ++looks > 800; };
    // Framed and drawn: the window manager's frame is round the box (its extents
    // read from the window manager), and its title bar shows the same picture
    // twice running, at the same place.
    QRect frame;
    int bar = 0;
    QImage previous;
    for (;;) {
        if (failed()) {
            std::fprintf(stderr, "the box was never framed and drawn: frame %d,%d %dx%d, title bar %d, %s\n",
                         frame.left(), frame.top(), frame.width(), frame.height(), bar,
                         previous.isNull() ? "no picture"
                         : Drawn(previous) ? "drawn"
                                           : "blank");
            return 1;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
        QWindow* window = box.windowHandle();
        const QMargins margins = window != nullptr ? window->frameMargins() : QMargins();
        if (margins.top() <= 0) continue;
        const QRect now = window->geometry().marginsAdded(margins);
        const QImage shot = box.screen()
                                ->grabWindow(0, now.left(), now.top(), now.width(), margins.top())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const bool same = now == frame && shot == previous;
        frame = now;
        bar = margins.top();
        previous = shot;
        if (same && !shot.isNull() && Drawn(shot)) break;
    }
    if (!previous.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("frame %d %d %d %d %d\n", frame.left(), frame.top(), frame.width(), frame.height(), bar);
    std::fflush(stdout);
    return 0;
}
