#include "MessageBox.h"

#include <QFontMetrics>
#include <QLayout>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>

#include "ScreenFit.h"

namespace {

constexpr QChar BreakMark(0x200B); // zero-width space: a place to break, drawn as nothing

bool Separator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':');
}

// One run without spaces, with break marks when it is long.
QString BreakRun(const QString& run)
{
    if (run.size() <= TMessageBox::RunLimit) return run;
    QString out;
    out.reserve(run.size() + run.size() / 4);
    int sinceBreak = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run.at(i);
        out += c;
        // A character outside the basic plane is two halves: it counts, and may be
        // followed by a break, once its second half is in.
        if (c.isHighSurrogate() && i + 1 < run.size() && run.at(i + 1).isLowSurrogate()) continue;
        ++sinceBreak;
        if (i + 1 == run.size()) continue; // nothing to part from
        if (Separator(c) || sinceBreak >= TMessageBox::RunLimit) {
            out += BreakMark;
            sinceBreak = 0;
        }
    }
    return out;
}

} // namespace

TMessageBox::TMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                         QWidget* parent)
    : QMessageBox(icon, caption, Breakable(text), buttons, parent)
{
    KeepOnScreen(*this);
}

QString TMessageBox::Breakable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) continue;
        out += BreakRun(text.mid(start, i - start));
        if (i < text.size()) out += text.at(i);
        start = i + 1;
    }
    return out;
}

int TMessageBox::TitleWidth(const QString& caption, const QFont& font)
{
    // The window manager draws the title in a font of its own, which desktops
    // make bold and larger than the windows' font; no window learns which.
    QFont title = font;
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * TitleFontScale);
    else
        title.setPixelSize(qRound(title.pixelSize() * TitleFontScale));
    return QFontMetrics(title).horizontalAdvance(caption) + TitleBarExtra;
}

void TMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    WidenForTitle();
}

void TMessageBox::resizeEvent(QResizeEvent* event)
{
    // Qt sizes the box again by its text after it is shown (on an X server, once
    // the window manager has framed it): the title keeps its room.
    QMessageBox::resizeEvent(event);
    WidenForTitle();
}

void TMessageBox::WidenForTitle()
{
    // Qt sizes the box by its text alone; a short text ("Tamam") under a long
    // title would leave the window manager to cut the title.
    if (!isVisible()) return;
    const int wanted = std::min(TitleWidth(windowTitle(), font()), LargestSizeOnScreen(*this).width());
    if (width() >= wanted) return;
    const int height =
        layout() != nullptr && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted) : this->height();
    setFixedSize(wanted, height);
}
