#pragma once
// A drawing surface with fixed letter metrics that records what the page
// routines draw: every letter is 10 pixels wide and 20 high in the normal style
// (14 and 22 in bold, so a measure that forgets to clear the style shows). A
// scaled text is recorded with its scale.

#include <QImage>
#include <QRect>
#include <QString>

#include <ostream>
#include <vector>

#include "PageSurface.h"

struct TRecordedText {
    int X, Y;
    QString Text;
    bool Bold;
    double ScaleX = 1.0, ScaleY = 1.0; // the letters' scale across and down
};

struct TRecordedLine {
    int X1, Y1, X2, Y2;
    bool operator==(const TRecordedLine&) const = default;
};

inline void PrintTo(const TRecordedLine& l, std::ostream* os)
{
    *os << "(" << l.X1 << "," << l.Y1 << ")-(" << l.X2 << "," << l.Y2 << ")";
}

class TRecordingSurface : public TPageSurface {
public:
    static constexpr int LetterWidth = 10, LetterHeight = 20, BoldWidth = 14, BoldHeight = 22;

    void SetFont(const QString& family, int pointSize) override
    {
        Family = family;
        PointSize = pointSize;
    }
    void SetBold(bool on) override { bold_ = on; }
    bool Bold() const override { return bold_; }
    int TextWidth(const QString& text) override
    {
        return static_cast<int>(text.size()) * (bold_ ? BoldWidth : LetterWidth);
    }
    int TextHeight(const QString&) override { return bold_ ? BoldHeight : LetterHeight; }
    void TextOut(int x, int y, const QString& text) override { Texts.push_back({x, y, text, bold_}); }
    void TextOutScaled(int x, int y, const QString& text, double sx, double sy) override
    {
        Texts.push_back({x, y, text, bold_, sx, sy});
    }
    void DrawLine(int x1, int y1, int x2, int y2) override { Lines.push_back({x1, y1, x2, y2}); }
    void StretchDraw(const QRect& rect, const QImage&) override { Pictures.push_back(rect); }

    // The first text written exactly so, or nullptr.
    const TRecordedText* Find(const QString& text) const
    {
        for (const auto& t : Texts)
            if (t.Text == text) return &t;
        return nullptr;
    }
    std::vector<TRecordedText> All(const QString& text) const
    {
        std::vector<TRecordedText> v;
        for (const auto& t : Texts)
            if (t.Text == text) v.push_back(t);
        return v;
    }
    void Clear()
    {
        Texts.clear();
        Lines.clear();
        Pictures.clear();
    }

    QString Family;
    int PointSize = 0;
    std::vector<TRecordedText> Texts;
    std::vector<TRecordedLine> Lines;
    std::vector<QRect> Pictures;

private:
    bool bold_ = false;
};
