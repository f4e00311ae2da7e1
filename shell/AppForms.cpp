#include "AppForms.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <vector>

#include "AWS3ClientUpdateProgram.h"
#include "BackupForm.h"
#include "BackupManagerForm.h"
#include "ClssForm.h"
#include "Communication.h"
#include "CommonForm.h"
#include "DataLoadForm.h"
#include "DateChoiceForm.h"
#include "DialogSeam.h"
#include "EkLoadForm.h"
#include "ExStUpForm.h"
#include "ExamDates.h"
#include "ExamDlgForm.h"
#include "ExamForm.h"
#include "ExamPrnForm.h"
#include "GozPrnForm.h"
#include "Functions.h"
#include "LessonForm.h"
#include "IOFiles.h"
#include "ImportForm.h"
#include "MainForm.h"
#include "ExamExcel.h"
#include "PrintMenuForm.h"
#include "NoteForm.h"
#include "PlrPrnForm.h"
#include "PreviewForm.h"
#include "PrnChForm.h"
#include "OptionForm.h"
#include "MaintenanceForm.h"
#include "ProgForm.h"
#include "Reclam.h"
#include "RoomForm.h"
#include "SlotGuard.h"
#include "StudentAddForm.h"
#include "StudentForm.h"
#include "Support.h"
#include "TableArForm.h"
#include "TeacherForm.h"
#include "TranslateForm.h"
#include "VersionForm.h"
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
    Create<TDataLoadForm>(DataLoadForm);
    Create<TEkLoadForm>(EkLoadForm);
    Create<TImportForm>(ImportForm); // no command opens it
    Create<TPrintMenuForm>(PrintMenuForm);
    Create<TExamPrnForm>(ExamPrnForm);
    Create<TGozPrnForm>(GozPrnForm);
    TableForm->SetInvigilatorWorkbook([](int exam) {
        GozPrnForm->exam_no = exam;
        ShowModal(*GozPrnForm);
    });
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
    Create<TOptionForm>(OptionForm);
    Create<TBackupForm>(BackupForm);
    Create<TfrmBackupManager>(frmBackupManager);
    Create<TProgForm>(ProgForm);
    Create<TMaintenanceForm>(MaintenanceForm);
    Create<TExamDlgForm>(ExamDlgForm);
    Create<TTableArForm>(TableArForm);
    Create<TfrmSupport>(frmSupport);
    Create<TfrmCommunication>(frmCommunication);
    Create<TReclamForm>(ReclamForm);
    Create<TVersionForm>(VersionForm)->QuitProgram = [] {
        if (MainForm != nullptr) MainForm->close();
    };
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
    DataLoadForm = nullptr;
    EkLoadForm = nullptr;
    ImportForm = nullptr;
    TExamForm::OpenExamTimetable = nullptr;
    TExamPrnForm::SetDateChooser(nullptr);
    ExamPrnForm = nullptr;
    GozPrnForm = nullptr;
    PrintMenuForm = nullptr;
    PlrPrnForm = nullptr;
    WrdExcForm = nullptr;
    PreviewForm = nullptr;
    PrnChForm = nullptr;
    NoteForm = nullptr;
    frmBackupManager = nullptr;
    BackupForm = nullptr;
    OptionForm = nullptr;
    VersionForm = nullptr;
    ReclamForm = nullptr;
    frmCommunication = nullptr;
    frmSupport = nullptr;
    TableArForm = nullptr;
    ExamDlgForm = nullptr;
    MaintenanceForm = nullptr;
    ProgForm = nullptr;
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
    form.SetOpener("OptionBtn", [] { return ShowModal(*OptionForm); });
    form.SetOpener("BackupPanel", [] { return ShowModal(*BackupForm); });
    form.SetOpener("NetBtn", [] { return ShowNetBackupManager(*frmBackupManager); });
    form.SetOpener("ProgBtn", [] { return ShowModal(*ProgForm); });
    form.SetOpener("MaintenanceBtn", [] { return ShowModal(*MaintenanceForm); });
    form.SetOpener("btnSupport", [] { return ShowModal(*frmSupport); });
    form.SetOpener("btnCommunication", [] { return ShowModal(*frmCommunication); });
    // The check compares and replaces the running executable itself; its answer comes back by signal.
    // The file there must still be the one this program started from (StartedExeIdentity).
    form.UpdateCheck = [&form](const std::string&) {
        IsCheckUpdatedThread(ExePath(), StartedExeIdentity(), &form, [&form](TUpdateOutcome outcome) {
            Guarded(&form, [&] {
                const std::string name = UpdateProgramClient ? UpdateProgramClient->ProgramName() : ExeFileName();
                if (outcome == TUpdateOutcome::ReplacedOutside)
                    form.ProgramReplacedOutside(name);
                else
                    form.UpdateChecked(outcome == TUpdateOutcome::Installed, name);
            });
        });
    };
    form.SetOpener("VERAL1", [] { return ShowModal(*EkLoadForm); });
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
    StudentForm->SetDataAction([] { ShowModal(*DataLoadForm); });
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
    auto* paperItem = bench->findChild<QAction*>(QStringLiteral("SinavKagidiItem"));
    if (paperItem == nullptr) return;
    GuardConnect(paperItem, &QAction::triggered, bench, [bench] {
        if (WrdExcForm != nullptr) WrdExcForm->PrintSeatPaper(bench->ExamNo, bench->So);
    });
}
