#pragma once
// Fitting the program's Windows-sized layouts to the fonts of this machine.
//
// The dialogs give their widths and heights in pixels measured for "Arial",
// "Tahoma" and "Calibri". InstallFontSubstitutes draws each with its closest
// installed face (the metric-compatible Liberation Sans and Carlito where
// present); FitTexts then widens what still does not hold its text (button
// captions, one-line labels, grid headings and fixed-format grid values such
// as dates, hours and counts) and heightens entry fields and combo boxes to
// their font, so no caption, value or Turkish capital is cut.

class QAbstractButton;
class QString;
class QWidget;

class TTextFit {
public:
    // Once, before the first widget is created (the application object does it).
    static void InstallFontSubstitutes();
    // Every child widget of the window; run when the window is shown, after its
    // data is in.
    static void FitTexts(QWidget& window);

    // Width a grid column needs for its heading, and for a fixed-format value.
    static constexpr int HeadingMargin = 4;
    static constexpr int CellMargin = 8;
    // Space a tool button keeps around its caption.
    static constexpr int ButtonMargin = 12;
    // Width the style leaves for a push button's caption at its present size.
    static int PushButtonTextWidth(const QAbstractButton& button);
    // True for a value of digits and separators only (date, hour, number, count).
    static bool FixedFormat(const QString& text);
};
