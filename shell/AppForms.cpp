#include "AppForms.h"

#include <QWidget>

#include <memory>
#include <vector>

#include "ClssForm.h"
#include "Communication.h"
#include "CommonForm.h"
#include "DateChoiceForm.h"
#include "DialogSeam.h"
#include "ExStUpForm.h"
#include "ExamDlgForm.h"
#include "ExamForm.h"
#include "LessonForm.h"
#include "MaintenanceForm.h"
#include "MainForm.h"
#include "ProgForm.h"
#include "Reclam.h"
#include "RoomForm.h"
#include "StudentAddForm.h"
#include "StudentForm.h"
#include "Support.h"
#include "TableArForm.h"
#include "TeacherForm.h"
#include "VersionForm.h"
#include "TableForm.h"
#include "WarningForm.h"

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
    form.SetOpener("ProgBtn", [] { return ShowModal(*ProgForm); });
    form.SetOpener("MaintenanceBtn", [] { return ShowModal(*MaintenanceForm); });
    form.SetOpener("btnSupport", [] { return ShowModal(*frmSupport); });
    form.SetOpener("btnCommunication", [] { return ShowModal(*frmCommunication); });
}
