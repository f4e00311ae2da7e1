#pragma once
// "YAZDIR": the print menu of one exam, opened from the seating workbench. It
// opens the print preview for the entry cards, the student and class
// programmes and the teachers' duty letters, and leads to the seating workbook
// and the exam papers.

#include <functional>

#include "BaseForm.h"

class QPushButton;

class TPlrPrnForm : public TBaseForm {
    Q_OBJECT

public:
    explicit TPlrPrnForm(QWidget* parent = nullptr);

    int exam_no = 0; // the exam whose documents are made, set by the caller

    QPushButton* PrnBtn2;      // Öğrenci Sınava Giriş Kartı
    QPushButton* SpeedButton1; // Öğrenci Sınav Programı
    QPushButton* SpeedButton2; // Sınıf Sınav Programı
    QPushButton* SpeedButton3; // Öğretmen Görev Çizelgesi
    QPushButton* SpeedButton4; // Oturma Planı ve Sınıf Duyuruları
    QPushButton* SpeedButton5; // Sınav Kağıtları
    QPushButton* CloseBtn;     // Kapat

    // Openers of the seating workbook menu and the exam papers dialog, given the
    // exam; set where those dialogs are created. Unset, the button says so.
    std::function<void(int examNo)> OpenSeatingWorkbook;
    std::function<void(int examNo)> OpenExamPapers;

    void PrnBtn2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void CloseBtnClick();

protected:
    void FormActivate() override;

private:
    void ShowPreview(int kind, bool notes, int noteSet);
};

extern TPlrPrnForm* PlrPrnForm;
