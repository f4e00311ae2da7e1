#include "AppForms.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

#include "ClssForm.h"
#include "CommonForm.h"
#include "DateChoiceForm.h"
#include "DialogSeam.h"
#include "ExStUpForm.h"
#include "ExamDates.h"
#include "ExamForm.h"
#include "ExamPrnForm.h"
#include "LessonForm.h"
#include "IOFiles.h"
#include "MainForm.h"
#include "ExamExcel.h"
#include "PrintMenuForm.h"
#include "NoteForm.h"
#include "PlrPrnForm.h"
#include "PreviewForm.h"
#include "PrnChForm.h"
#include "RoomForm.h"
#include "SlotGuard.h"
#include "StudentAddForm.h"
#include "StudentForm.h"
#include "TeacherForm.h"
#include "TranslateForm.h"
#include "TableForm.h"
#include "WarningForm.h"
#include "WrdExcForm.h"

namespace {

std::vector<std::unique_ptr<QWidget>>& Forms()
{
    static std::vector<std::unique_ptr<QWidget>> forms;
    return forms;
}

template <class T>
T* Create(T*& global)
{
    auto form = std::make_unique<T>();
    global = form.get();
    Forms().push_back(std::move(form));
    return global;
}

} // namespace

void CreateAllForms()
{
    Create<TMainForm>(MainForm);
    // The dialogs of the records, exams, documents and services layers take their
    // places here, in the start-up order, as they are written.
    CreateWarningForm();
    Create<TLessonForm>(LessonForm);
    Create<TClssForm>(ClssForm);
    Create<TStudentForm>(StudentForm);
    Create<TCommonForm>(CommonForm);
    Create<TTeacherForm>(TeacherForm);
    Create<TRoomForm>(RoomForm);
    CreateExamForm(); // with the exam dialogs it opens
    CreateStudentAddForm();
    CreateDateChoiceForm();
    CreateExStUpForm();
    Create<TTableForm>(TableForm);
    Create<TTranslateForm>(TranslateForm);
    Create<TPrintMenuForm>(PrintMenuForm);
    Create<TExamPrnForm>(ExamPrnForm);
    TExamForm::OpenExamTimetable = [] { ShowModal(*ExamPrnForm); };
    TExamPrnForm::SetDateChooser([](TDate start) -> std::optional<TDate> {
        DateChoiceForm->SetDate(exam_dates::ToQDate(start));
        if (ShowModal(*DateChoiceForm) != mrOk) return std::nullopt;
        return DateChoiceForm->ChosenDate();
    });
    Create<TNoteForm>(NoteForm);
    Create<TPrnChForm>(PrnChForm);
    Create<TPreviewForm>(PreviewForm);
    Create<TPlrPrnForm>(PlrPrnForm);
    PlrPrnForm->OpenSeatingWorkbook = [](int exam) {
        CurExamNo = exam;
        ShowModal(*PrintMenuForm);
    };
    Create<TWrdExcForm>(WrdExcForm);
    PlrPrnForm->OpenExamPapers = [](int exam) {
        WrdExcForm->exam_no = exam;
        ShowModal(*WrdExcForm);
    };
    WireWorkbenchPrint(*TableForm);
    WireMainForm(*MainForm);
    WireImports();
}

void FreeAllForms()
{
    FreeWarningForm();
    FreeExStUpForm();
    FreeDateChoiceForm();
    FreeStudentAddForm();
    FreeExamForm();
    auto& forms = Forms();
    while (!forms.empty()) forms.pop_back();
    TranslateForm = nullptr;
    TExamForm::OpenExamTimetable = nullptr;
    TExamPrnForm::SetDateChooser(nullptr);
    ExamPrnForm = nullptr;
    PrintMenuForm = nullptr;
    PlrPrnForm = nullptr;
    WrdExcForm = nullptr;
    PreviewForm = nullptr;
    PrnChForm = nullptr;
    NoteForm = nullptr;
    TableForm = nullptr;
    RoomForm = nullptr;
    TeacherForm = nullptr;
    CommonForm = nullptr;
    StudentForm = nullptr;
    ClssForm = nullptr;
    LessonForm = nullptr;
    MainForm = nullptr;
}

void WireMainForm(TMainForm& form)
{
    // One line per dialog that exists, e.g.
    //     form.SetOpener("LessonPanel", [] { return ShowModal(*LessonForm); });
    form.SetOpener("LessonPanel", [] { return ShowModal(*LessonForm); });
    form.SetOpener("ClssPanel", [] { return ShowModal(*ClssForm); });
    form.SetOpener("RoomPanel", [] { return ShowModal(*StudentForm); });
    form.SetOpener("TeacherPanel", [] { return ShowModal(*CommonForm); });
    form.SetOpener("DLCPanel", [] { return ShowModal(*TeacherForm); });
    form.SetOpener("ClLePanel", [] { return ShowModal(*RoomForm); });
    form.SetOpener("TeDisPanel", [] { return ShowModal(*ExamForm); });
    form.SetOpener("ClDisPanel", [] { return ShowModal(*TableForm); });
}

void WireImports()
{
    // The record dialogs' timetable import buttons: what to import by the dialog.
    const auto timetable = [](int transNo) {
        return [transNo] {
            TranslateForm->trans_no = transNo;
            if (transNo != 3 && transNo != 5) TranslateForm->Label1->clear();
            ShowModal(*TranslateForm);
        };
    };
    LessonForm->SetDataAction(timetable(1));
    ClssForm->SetDataAction(timetable(2));
    TeacherForm->SetDataAction(timetable(3));
    RoomForm->SetDataAction(timetable(4));
    CommonForm->SetDataAction(timetable(5));
}

void WireWorkbenchPrint(TTableForm& workbench)
{
    // The workbench's "Yazdır" saves everything, then opens the print menu of its exam.
    TTableForm* bench = &workbench;
    GuardConnect(bench->PrintBtn, &QPushButton::clicked, bench, [bench] {
        IO.SaveAll();
        PlrPrnForm->exam_no = bench->ExamNo;
        ShowModal(*PlrPrnForm);
    });
    // "SINAV KAĞIDI YAZDIR" prints the paper of the selected seated entry.
    GuardConnect(bench->SinavKagidiItem, &QAction::triggered, bench, [bench] {
        if (WrdExcForm != nullptr) WrdExcForm->PrintSeatPaper(bench->ExamNo, bench->So);
    });
}
