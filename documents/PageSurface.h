#pragma once
// The drawing surface of the printed pages. The page routines place every text
// and rule in pixels of the surface they draw on, measured in widths and heights
// of the letter "O" there, so one routine serves the preview image and the
// printer alike. TPainterSurface draws through a QPainter that is open on a
// QImage (the preview) or a QPrinter (a print job); tests use a recording
// surface with fixed letter metrics.
//
// A text in a fixed span (a table cell, the rest of a line) is drawn whole: in
// narrower letters when it is wider than the span, on two smaller lines inside
// its row when narrowing alone would make it unreadable, and cut with "…" only
// past that, so it never runs over the next column or off the paper.

#include <QFont>
#include <QRect>
#include <QString>

class QImage;
class QPainter;

class TPageSurface {
public:
    virtual ~TPageSurface() = default;

    // Font family and size in points; the style is left as it is.
    virtual void SetFont(const QString& family, int pointSize) = 0;
    virtual void SetBold(bool on) = 0;
    virtual bool Bold() const = 0;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    // Writes the text with the top-left corner of its cell at (x, y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Writes the text scaled by sx across and sy down, the top-left corner of its
    // cell at (x, y): a text sx times its width and sy times its height.
    virtual void TextOutScaled(int x, int y, const QString& text, double sx, double sy) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Stretches the picture into the rectangle.
    virtual void StretchDraw(const QRect& rect, const QImage& image) = 0;

    // Width and height of "O" with the style cleared; the style is restored.
    int MeasureLetterWidth();
    int MeasureLetterHeight();
    // Writes the text centred in the span x..x + width, its top at y; a text wider
    // than the span is cut to fit and starts at x.
    void DrawCentredText(int x, int y, int width, const QString& text);
    // The longest beginning of the text, in whole characters, at most width wide.
    QString FitText(const QString& text, int width);
    // Writes the whole text from x to no further than right, its top at y. A text
    // that fits is written as it is; a wider one in narrower letters, down to
    // MinScale of their width; below that on two lines of smaller letters inside
    // its row (lineStep high, beginning a quarter letter above y); a text that
    // does not fit even so ends its second line with "…".
    void TextOutFitted(int x, int y, int right, int lineStep, const QString& text);

    // The narrowest letters still read easily, as a part of their width.
    static constexpr double MinScale = 0.55;
};

class TPainterSurface : public TPageSurface {
public:
    // The painter must be open on its device for the surface's lifetime. Fonts
    // are sized for a page of pageDpi pixels per inch (0: the device's own) and
    // measured apart from the device, so a page drawn at printer resolution
    // through a scaled painter (the preview) measures as on the printer.
    explicit TPainterSurface(QPainter& painter, int pageDpi = 0);

    void SetFont(const QString& family, int pointSize) override;
    void SetBold(bool on) override;
    bool Bold() const override;
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutScaled(int x, int y, const QString& text, double sx, double sy) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void StretchDraw(const QRect& rect, const QImage& image) override;

private:
    QPainter& painter_;
    int pageDpi_;
};
