#pragma once
// The date, hour and description edits that the exam add and edit dialogs
// share, laid out under each other with their captions; the date is read-only
// and filled from the calendar button beside it. The keyboard reaches the
// calendar too: the button takes the focus and opens on Space or Enter, and
// Alt+Down on the date opens it.

#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

class TExamFieldsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TExamFieldsPanel(QWidget* parent);

    QLineEdit* Edit1;          // date, read-only
    QLineEdit* Edit2;          // hour
    QLineEdit* Edit3;          // description
    QToolButton* SpeedButton2; // calendar

    // Adds a further captioned edit under the others.
    QLineEdit* AddEdit(const QString& caption, const char* name, int maxLength);
    // Date, hour and description all hold text.
    bool Complete() const;
    // Lays out the dialog that holds the panel: the panel over its OK/Cancel row, made here.
    void LayOutDialog(QPushButton*& ok, QPushButton*& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeEdit(const QString& caption, const char* name, int maxLength);
    QGridLayout* grid_;
    int rows_ = 0;
};
