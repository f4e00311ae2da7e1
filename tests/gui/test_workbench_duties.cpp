// The workbench's "Komisyon" and "Gözcü Ata": their dialogs for the selected
// exam, the save before the commission, and the invigilators' workbook.

#include "test_workbench_fixture.h"

#include <QPushButton>

#include "ComissionForm.h"
#include "ReTeForm.h"

TEST_F(WorkbenchTest, KomisyonSavesFirstAndOpensTheCommissionOfTheExam)
{
    Open();
    SelectExam(2);
    Exam(2).CX = 1; // a change held only in memory
    int examAsked = 0;
    script_->OnForm("ComissionForm", [&](QDialog& d) {
        examAsked = static_cast<TComissionForm&>(d).exam_no;
        return mrCancel;
    });
    Button("ComBtn")->click();
    EXPECT_EQ(examAsked, 2);
    // Saved before the dialog: the file on disk holds the one-member commission.
    IO.LoadAll();
    EXPECT_EQ(Exam(2).CX, 1);
}

TEST_F(WorkbenchTest, GozcuAtaOpensTheInvigilatorsOfTheExamAndRoomAndItsPrintOpensTheWorkbook)
{
    Open();
    SelectExam(1);
    int openedFor = 0;
    form_->SetInvigilatorWorkbook([&](int exam) { openedFor = exam; });
    int examAsked = 0, roomAsked = 0;
    script_->OnForm("ReTeForm", [&](QDialog& d) {
        auto& rete = static_cast<TReTeForm&>(d);
        examAsked = rete.ExamNo;
        roomAsked = rete.RoomNo;
        rete.findChild<QPushButton*>("PrintBtn")->click();
        return mrCancel;
    });
    Button("SpeedButton1")->click();
    EXPECT_EQ(examAsked, 1);
    EXPECT_EQ(roomAsked, form_->RoomNo);
    EXPECT_EQ(openedFor, 1);
    EXPECT_EQ(form_->ExamNo, 1); // the exam stays selected
}
