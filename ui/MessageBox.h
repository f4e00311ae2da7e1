#pragma once
// Qt's message box whose text stays on the screen: a long run without spaces (a
// folder's path, a file's name) may break after its separators and, failing
// those, anywhere, so the box keeps its usual width and the whole text is read
// on lines of its own.

#include <QMessageBox>
#include <QString>

class TMessageBox : public QMessageBox {
    Q_OBJECT
public:
    TMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                QWidget* parent = nullptr);

    // The text with an invisible break mark (a zero-width space) after every
    // separator of a run longer than RunLimit characters and within every
    // stretch of such a run that is still longer; a character outside the basic
    // plane counts as one and is never parted from its second half.
    static QString Breakable(const QString& text);
    static constexpr int RunLimit = 24;

    // The width a box needs for its title bar to show the caption whole: the
    // caption's text in a title font (the box's font, bold, half as large again:
    // as large as the window managers' title fonts are) and what the window
    // manager puts beside it (the window's icon and its buttons).
    static int TitleWidth(const QString& caption, const QFont& font);
    static constexpr double TitleFontScale = 1.5;
    static constexpr int TitleBarExtra = 160;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // At least as wide as TitleWidth, within the screen.
    void WidenForTitle();
};
