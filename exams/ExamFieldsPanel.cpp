/*
 * Builds a grid layout with captions in column 0 and edits in column 1; each MakeEdit call takes
 * the next row, so edits appear in creation order. The calendar button sits in column 2 of row 0,
 * beside the date. An event filter on the button and on the date edit turns Enter and Alt+Down
 * into a click of the button. LayOutDialog then places the panel in the parent dialog, above the
 * OK/Cancel row.
 */
#include "ExamFieldsPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "OkCancelRow.h"
#include "ShownValue.h"

namespace {

// A small calendar sheet: a red head over a grid of days.
QIcon CalendarGlyph()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 15, 14);
    p.fillRect(2, 3, 14, 4, QColor(200, 30, 30));
    p.setPen(QColor(120, 120, 120));
    // Vertical lines at x = 5, 9 and 13 and horizontal lines at y = 10 and 13 split the white body
    // under the red head into day cells.
    for (int x = 5; x < 16; x += 4) p.drawLine(x, 8, x, 15);
    for (int y = 10; y < 16; y += 3) p.drawLine(2, y, 15, y);
    return QIcon(pm);
}

} // namespace

TExamFieldsPanel::TExamFieldsPanel(QWidget* parent) : QWidget(parent)
{
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    Edit1 = MakeEdit(QStringLiteral("Sınav Tarihi"), "Edit1", 30);
    ShowValueOnly(*Edit1, QStringLiteral("Tarih, yanındaki takvim düğmesiyle seçilir (Alt+Aşağı)."));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(CalendarGlyph());
    SpeedButton2->setToolTip(QStringLiteral("Takvim (Alt+Aşağı)"));
    SpeedButton2->setFocusPolicy(Qt::StrongFocus); // after the date in the tab order
    // Both filters send key presses to eventFilter below, where Enter and Alt+Down are handled.
    SpeedButton2->installEventFilter(this);
    Edit1->installEventFilter(this);
    // Edit1 was just placed in row 0, so the button lands beside it.
    grid_->addWidget(SpeedButton2, 0, 2);
    Edit2 = MakeEdit(QStringLiteral("Sınav Saati"), "Edit2", 12);
    Edit3 = MakeEdit(QStringLiteral("Açıklama"), "Edit3", 50);
    // Only the edit column stretches, so extra width goes to the edits.
    grid_->setColumnStretch(1, 1);
}

QLineEdit* TExamFieldsPanel::AddEdit(const QString& caption, const char* name, int maxLength)
{
    return MakeEdit(caption, name, maxLength);
}

QLineEdit* TExamFieldsPanel::MakeEdit(const QString& caption, const char* name, int maxLength)
{
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    label->setBuddy(edit);
    grid_->addWidget(label, rows_, 0);
    grid_->addWidget(edit, rows_, 1);
    // rows_ gives the next row, so an edit added after the constructor lands in row 3.
    ++rows_;
    return edit;
}

bool TExamFieldsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // altDown only requires Alt among the modifiers, while Enter on the button must come with
        // no modifier other than the keypad one.
        const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
        // Enter on the button opens the calendar instead of answering the dialog.
        if ((watched == SpeedButton2 && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) ||
            (watched == Edit1 && altDown)) {
            SpeedButton2->click();
            // Returning true consumes the key, so it does not reach the dialog's default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TExamFieldsPanel::Complete() const
{
    // Only emptiness is tested; a field of spaces counts as filled.
    return !Edit1->text().isEmpty() && !Edit2->text().isEmpty() && !Edit3->text().isEmpty();
}

void TExamFieldsPanel::LayOutDialog(QPushButton*& ok, QPushButton*& cancel)
{
    // The layout goes on the dialog passed to the constructor. Call this once, while the dialog
    // has no layout, because Qt does not install a second layout on a widget.
    QWidget* form = parentWidget();
    QHBoxLayout* buttons = MakeOkCancelRow(form, ok, cancel);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(this);
    layout->addStretch();
    layout->addLayout(buttons);
}
