#include "FolderComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

const QString Ellipsis = QStringLiteral("…/");

} // namespace

TFolderComboBox::TFolderComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

QString TFolderComboBox::FitFolderPath(const QString& path, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(path) <= width) return path;
    // Leading folders are given up whole, one after the other, until the rest fits.
    for (qsizetype at = path.indexOf('/', 1); at >= 0 && at + 1 < path.size(); at = path.indexOf('/', at + 1)) {
        const QString rest = Ellipsis + path.mid(at + 1);
        if (fm.horizontalAdvance(rest) <= width) return rest;
    }
    // The last folder's name alone is too wide: it is shortened in its middle, start and end kept.
    QString last = path;
    if (last.endsWith('/')) last.chop(1);
    last = last.mid(last.lastIndexOf('/') + 1) + (path.endsWith('/') ? "/" : "");
    return Ellipsis + fm.elidedText(last, Qt::ElideMiddle, std::max(0, width - fm.horizontalAdvance(Ellipsis)));
}

int TFolderComboBox::TextWidth() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the label one pixel in from each side of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

QString TFolderComboBox::ShownText() const { return FitFolderPath(currentText(), fontMetrics(), TextWidth()); }

void TFolderComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void TFolderComboBox::showPopup()
{
    // The open list shows every path whole, as far as the screen allows.
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    const int margins = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 16;
    const int screenWidth = screen() != nullptr ? screen()->availableGeometry().width() : widest + margins;
    view()->setMinimumWidth(std::min(widest + margins, screenWidth));
    QComboBox::showPopup();
}
