#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace {

// The first installed family of the list, or an empty string.
QString FirstInstalled(const QStringList& families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : families)
        if (installed.contains(f, Qt::CaseInsensitive)) return f;
    return {};
}

void Substitute(const QString& family, const QStringList& candidates)
{
    const QString face = FirstInstalled(candidates);
    if (!face.isEmpty()) QFont::insertSubstitution(family, face);
}

QString Caption(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// A child of a widget with a layout is placed by it (directly or in a nested layout).
bool InLayout(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    return parent != nullptr && parent->layout() != nullptr;
}

// After w grew to the right from oldRight, moves the widgets after it in its row as
// far right as needed to keep their gaps, as long as they stay inside the parent.
void ShiftRowRight(const QWidget& w, int oldRight)
{
    const QWidget* parent = w.parentWidget();
    if (parent == nullptr) return;
    std::vector<QWidget*> row;
    for (QWidget* s : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (s != &w && !s->isWindow() && s->x() >= oldRight && s->y() < w.y() + w.height() &&
            w.y() < s->y() + s->height())
            row.push_back(s);
    std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    int prevOldRight = oldRight;
    int prevNewRight = w.x() + w.width();
    for (QWidget* s : row) {
        const int gap = std::max(0, s->x() - prevOldRight);
        const int x = std::max(s->x(), prevNewRight + gap);
        if (x == s->x() || x + s->width() > parent->width()) break;
        prevOldRight = s->x() + s->width();
        s->move(x, s->y());
        prevNewRight = x + s->width();
    }
}

// Widens the widget to width: in a layout through its minimum, else in place,
// keeping its right edge or centre where its text is aligned so.
void Widen(QWidget& w, int width, Qt::Alignment align = Qt::AlignLeft)
{
    if (w.width() >= width) return;
    if (InLayout(w) || w.minimumWidth() == w.maximumWidth()) {
        w.setMaximumWidth(std::max(w.maximumWidth(), width));
        w.setMinimumWidth(width);
        if (!InLayout(w)) w.resize(width, w.height());
        return;
    }
    const int grow = width - w.width();
    int x = w.x();
    if (align & Qt::AlignRight)
        x -= grow;
    else if (align & Qt::AlignHCenter)
        x -= grow / 2;
    // Never past the parent's right edge: a button at the edge grows to the left.
    const int right = w.x() + w.width();
    if (const QWidget* parent = w.parentWidget();
        parent != nullptr && right <= parent->width() && x + width > parent->width())
        x = right - width;
    const int oldX = w.x();
    w.setGeometry(std::max(0, x), w.y(), width, w.height());
    if (w.x() == oldX) ShiftRowRight(w, right);
}

// Heightens a one-line entry to what its font and frame need, growing around its centre.
void Heighten(QWidget& w, int height)
{
    if (w.height() >= height) return;
    if (InLayout(w) || w.minimumHeight() == w.maximumHeight()) {
        w.setMaximumHeight(std::max(w.maximumHeight(), height));
        w.setMinimumHeight(height);
        if (!InLayout(w)) w.resize(w.width(), height);
        return;
    }
    const int grow = height - w.height();
    w.setGeometry(w.x(), std::max(0, w.y() - grow / 2), w.width(), height);
}

void FitButton(QAbstractButton& b)
{
    const QString text = Caption(b.text());
    if (text.isEmpty()) return;
    int needed = 0;
    if (qobject_cast<QCheckBox*>(&b) != nullptr || qobject_cast<QRadioButton*>(&b) != nullptr) {
        needed = b.sizeHint().width(); // indicator, spacing and text
    } else if (qobject_cast<QPushButton*>(&b) != nullptr) {
        // What the style (padding of the style sheet included) leaves for the caption.
        needed = b.width() - TTextFit::PushButtonTextWidth(b) + b.fontMetrics().horizontalAdvance(text) + 4;
        if (!b.icon().isNull()) needed += b.iconSize().width() + 4;
    } else {
        needed = b.fontMetrics().horizontalAdvance(text) + TTextFit::ButtonMargin;
        if (!b.icon().isNull()) needed += b.iconSize().width() + 4;
    }
    Widen(b, needed);
}

void FitLabel(QLabel& l)
{
    if (l.wordWrap() || l.text().isEmpty() || l.text().contains(QLatin1Char('\n')) || Qt::mightBeRichText(l.text()))
        return;
    const int indent = std::max(0, l.indent());
    const int needed = l.fontMetrics().horizontalAdvance(l.text()) + 2 * l.frameWidth() + 2 * l.margin() + indent + 2;
    Widen(l, needed, l.alignment());
}

// The style sizes an entry for the font's ascent and descent; the marks of Turkish
// capitals and the cedillas reach beyond them, and the text is centred, so the
// entry grows by twice the larger overshoot.
void FitEntry(QWidget& w)
{
    const QFontMetrics fm(w.font());
    const QRect ink = fm.tightBoundingRect(QStringLiteral("ŞĞÇÜÖİÂ"));
    const int over = std::max({0, -ink.top() - fm.ascent(), ink.bottom() + 1 - fm.descent()});
    Heighten(w, w.sizeHint().height() + 2 * over + 2);
}

void FitGrid(QTableView& grid)
{
    const QAbstractItemModel* model = grid.model();
    if (model == nullptr) return;
    // A list filled after the dialog was shown (the first exam added) is fitted again.
    const char* const watched = "textFitWatched";
    if (!grid.property(watched).toBool()) {
        grid.setProperty(watched, true);
        QObject::connect(model, &QAbstractItemModel::modelReset, &grid, [g = &grid] { FitGrid(*g); });
    }
    const QFontMetrics fm(grid.font());
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = grid.columnWidth(c);
        if (grid.isColumnHidden(c) || width <= 1) continue;
        int needed = fm.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + TTextFit::HeadingMargin;
        bool fixed = true;
        int widest = 0;
        for (int r = 0; r < model->rowCount() && fixed; ++r) {
            const QString text = model->data(model->index(r, c)).toString();
            if (text.isEmpty()) continue;
            fixed = TTextFit::FixedFormat(text);
            widest = std::max(widest, fm.horizontalAdvance(text) + TTextFit::CellMargin);
        }
        if (fixed) needed = std::max(needed, widest);
        if (needed > width) grid.setColumnWidth(c, needed);
    }
}

} // namespace

void TTextFit::InstallFontSubstitutes()
{
    Substitute(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    Substitute(QStringLiteral("Calibri"), {QStringLiteral("Carlito")});
    // No metric twin of Tahoma is free; of the faces at hand the Arial-metric one is
    // the closest in width (the usual default, DejaVu Sans, runs much wider).
    Substitute(QStringLiteral("Tahoma"),
               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

int TTextFit::PushButtonTextWidth(const QAbstractButton& button)
{
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    opt.rect = button.rect();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button).width();
}

bool TTextFit::FixedFormat(const QString& text)
{
    if (text.trimmed().isEmpty()) return false;
    for (const QChar ch : text)
        if (!ch.isDigit() && !QStringLiteral(" .:,/-+%").contains(ch)) return false;
    return true;
}

void TTextFit::FitTexts(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            FitButton(*b);
        else if (auto* l = qobject_cast<QLabel*>(w))
            FitLabel(*l);
        else if (qobject_cast<QLineEdit*>(w) != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) == nullptr)
            FitEntry(*w);
        else if (qobject_cast<QComboBox*>(w) != nullptr)
            FitEntry(*w);
        else if (auto* g = qobject_cast<QTableView*>(w))
            FitGrid(*g);
    }
}
