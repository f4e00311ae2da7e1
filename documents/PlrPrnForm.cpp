/*
 * Builds the exam's print menu and sends each button either to the print preview or to an outside
 * opener. The four document buttons set the global PrintKind, enable the preview's note button
 * only for documents that carry notes, and pick the note set in NoteForm before showing
 * PreviewForm modally. FormActivate hands exam_no to the preview each time the menu becomes
 * active. The seating and exam-paper buttons pass exam_no to their callbacks when these are set,
 * and otherwise show a message.
 */
#include "PlrPrnForm.h"

#include <QPushButton>

#include "DataTypes.h"
#include "DialogSeam.h"
#include "NoteForm.h"
#include "PreviewForm.h"
#include "PrintCollectors.h"
#include "SlotGuard.h"

TPlrPrnForm* PlrPrnForm = nullptr;

TPlrPrnForm::TPlrPrnForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("PlrPrnForm"));
    setWindowTitle(QStringLiteral("YAZDIR"));
    SetClientSize(315, 296);

    // Every button is 300 by 35 at x 8, stacked by y. Auto-default is off, so a focused button
    // does not become the one that Enter presses.
    auto make = [this](const char* name, const QString& text, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(8, y, 300, 35);
        b->setAutoDefault(false);
        return b;
    };
    PrnBtn2 = make("PrnBtn2", QStringLiteral("Öğrenci Sınava Giriş Kartı"), 6);
    SpeedButton1 = make("SpeedButton1", QStringLiteral("Öğrenci Sınav Programı"), 46);
    SpeedButton2 = make("SpeedButton2", QStringLiteral("Sınıf Sınav Programı"), 87);
    SpeedButton3 = make("SpeedButton3", QStringLiteral("Öğretmen Görev Çizelgesi"), 129);
    SpeedButton4 = make("SpeedButton4", QStringLiteral("Oturma Planı ve Sınıf Duyuruları"), 170);
    SpeedButton5 = make("SpeedButton5", QStringLiteral("Sınav Kağıtları"), 210);
    CloseBtn = make("CloseBtn", QStringLiteral("Kapat"), 251);
    GuardConnect(PrnBtn2, &QPushButton::clicked, this, [this] { PrnBtn2Click(); });
    GuardConnect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    GuardConnect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    GuardConnect(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TPlrPrnForm::FormActivate()
{
    if (PreviewForm != nullptr) PreviewForm->exam_no = exam_no;
}

// Does nothing without a preview form. A noteSet of 0, as for entry cards, leaves NoteForm's set
// as it was. PrintKind is set before the modal show because the preview picks its list and its
// page from it.
void TPlrPrnForm::ShowPreview(int kind, bool notes, int noteSet)
{
    if (PreviewForm == nullptr) return;
    PreviewForm->NoteBtn->setEnabled(notes);
    if (noteSet > 0 && NoteForm != nullptr) NoteForm->no = noteSet;
    PrintKind = kind;
    ShowModal(*PreviewForm);
}

void TPlrPrnForm::PrnBtn2Click() { ShowPreview(DocKind::EntryCards, false, 0); }

void TPlrPrnForm::SpeedButton1Click() { ShowPreview(DocKind::StudentProgram, true, 1); }

void TPlrPrnForm::SpeedButton2Click() { ShowPreview(DocKind::ClassProgram, true, 3); }

void TPlrPrnForm::SpeedButton3Click()
{
    if (NoteForm != nullptr) NoteForm->no = 2;
    if (PreviewForm != nullptr) PreviewForm->NoteBtn->setEnabled(true);
    PrintKind = DocKind::DutyLetters;
    // Without any invigilator or commission member there is no letter to show.
    bool any = false;
    // The search stops at the first teacher with a duty. An empty teacher list also shows nothing.
    for (const TeacherType& t : TeacherList)
        if (TeacherHasDuty(t.No)) {
            any = true;
            break;
        }
    if (!any) return;
    ShowPreview(DocKind::DutyLetters, true, 2);
}

void TPlrPrnForm::SpeedButton4Click()
{
    if (OpenSeatingWorkbook) {
        OpenSeatingWorkbook(exam_no);
        return;
    }
    ShowMessageBox(QStringLiteral("Oturma planı ve sınıf duyuruları bu sürümde henüz hazırlanamıyor."),
                   QStringLiteral("YAZDIR"));
}

void TPlrPrnForm::SpeedButton5Click()
{
    if (OpenExamPapers) {
        OpenExamPapers(exam_no);
        return;
    }
    ShowMessageBox(QStringLiteral("Sınav kağıtları bu sürümde henüz hazırlanamıyor."), QStringLiteral("YAZDIR"));
}

// Closes the menu with mrCancel. The document buttons set no result, so the menu stays open after
// each preview.
void TPlrPrnForm::CloseBtnClick() { SetModalResult(mrCancel); }
