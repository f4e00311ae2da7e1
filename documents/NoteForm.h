#pragma once
// "NOTLAR": the four note lines of one note set of the options record, printed
// under the programmes and the duty letters. "Tamam" stores them in memory; the
// print preview writes the options file right after.

#include <array>

#include "BaseForm.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;

class TNoteForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TNoteForm(QWidget* parent = nullptr);

    // The note set edited and printed: 1 student programme, 2 duty letter, 3 class programme.
    int no = 1;

    std::array<QLineEdit*, 4> Edits{}; // Edit1 .. Edit4, at most 150 characters
    QPushButton* OkBtn;                // "Tamam"
    QPushButton* CancelBtn;            // "İptal"

    void OkBtnClick();
    void CancelBtnClick();

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
};

extern TNoteForm* NoteForm;
