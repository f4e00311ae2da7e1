#include "ReTeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

#include <array>

#include "DataTypes.h"
#include "DialogSeam.h"
#include "ExamDates.h"
#include "ExamViews.h"
#include "GridBuilder.h"
#include "FormButton.h"
#include "Functions.h"
#include "SlotGuard.h"
#include "TransObj.h"
#include "WarningForm.h"

namespace {

const std::array<const char*, 7> DayNames = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

} // namespace

TReTeForm::TReTeForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ReTeForm"));
    setWindowTitle(QStringLiteral("GÖZCÜ ATA"));
    SetClientSize(600, 470);
    FillSilver();

    AddGridColumns(this, 8, 400,
                   {{re_obj, RoomGrid, "RoomGrid", nullptr, 5, 345, {25, 100, 100, 100}},
                    {te_obj, TeacherGrid, "TeacherGrid", nullptr, 355, 240, {20, 130, 60}}});
    rows_.OnRowChange(this, RoomGrid, &TReTeForm::RoomGridClick);
    rows_.OnRowChange(this, TeacherGrid, &TReTeForm::TeacherGridClick);
    connect(TeacherGrid, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded(this, [this] { TeacherGridDblClick(); }); });

    Label1 = new QLabel(QStringLiteral("Sınav Saati (Kaçıncı Ders)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(5, 418, 170, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(178, 416, 50, 26);
    Edit1->setMaxLength(30);
    // Only digits: the period is a number, and a typed letter cannot stop the list.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    GuardConnect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(5, 444, 230, 22);

    const auto makeButton = [this](const char* name, const QString& text, int x) {
        return MakeFormButton(this, name, text, QRect(x, 425, 80, 32));
    };
    DelBtn = makeButton("DelBtn", QStringLiteral("Sil"), 330);
    PrintBtn = makeButton("PrintBtn", QStringLiteral("Yazdır"), 420);
    CloseBtn = makeButton("CloseBtn", QStringLiteral("Kapat"), 510);
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TReTeForm::FormActivate()
{
    TimetableFolder = TTransObj::FindTimetableDataFolder(CorvantisPath);
    TransObj.Path = TimetableFolder;
    TransObj.LoadCvtClssList();
    TransObj.IndexCvtClssList();
    TransObj.LoadCvtTeacherList();
    TransObj.IndexCvtTeacherList();
    TransObj.LoadCvtCommonList();
    TransObj.IndexCvtCommonList();
    // A timetable file too long to read is told; the lists go on without it.
    for (const std::string& damage : TransObj.TakeDamage()) ShowWarning(damage);
    const ExamType* e = ExamList.ByNo(ExamNo);
    InvigilatorDay = e != nullptr ? DayOfWeekMon(e->ExDate) : 1;
    StaticText1->setText(
        e != nullptr ? QString::fromUtf8(DayNames.at(static_cast<std::size_t>(std::clamp(InvigilatorDay, 1, 7) - 1))) +
                           QStringLiteral("   ") + exam_dates::DateText(e->ExDate)
                     : QString());
    InvigilatorPeriod = StrToIntZero(Edit1->text().toStdString());
    InitViews();
    FillRoomList();
    rows_.SelectRow(re_obj, 1);
    RoomGridClick();
    FillTeacherList();
    rows_.SelectRow(te_obj, 1);
    TeacherGridClick();
}

void TReTeForm::InitViews()
{
    re_obj.SetColumns(ViewKind::Rooms, RoomHd, {0, 1, 5, 6});
    te_obj.SetColumns(ViewKind::Teachers, TeacherHd, {0, 1, 5});
    te_obj.Headings[5].clear();
}

void TReTeForm::FillRoomList()
{
    int n = 0;
    if (const ExamType* e = ExamList.ByNo(ExamNo)) {
        for (int s = 1; s <= e->SlotCount() && n < MaxViewRows; ++s) {
            ++n;
            re_obj.Items[n] = e->RN(s);
            RowVal1[n] = e->T1(s);
            RowVal4[n] = e->T2(s);
        }
    }
    re_obj.HasRows = n;
    rows_.RefreshKeepRow(re_obj);
}

void TReTeForm::FillTeacherList()
{
    int n = 0;
    for (const TeacherType& t : TeacherList) {
        if (n >= MaxViewRows) break;
        ++n;
        te_obj.Items[n] = t.No;
        te_obj.Items2[n] = TeacherPeriodValue(t.Name.Get());
    }
    te_obj.HasRows = n;
    rows_.RefreshKeepRow(te_obj);
}

int TReTeForm::TeacherPeriodValue(const std::string& teacherName) const
{
    if (InvigilatorPeriod == 0) return 0;
    const std::string name = FoldTurkishText(teacherName);
    for (const CvtTeacherRec& t : CvtTeacherList.Items()) {
        if (FoldTurkishText(t.Name) != name) continue;
        const int entry = t.Lesson(InvigilatorDay, InvigilatorPeriod);
        if (entry <= 0) continue;
        const CvtCommonRec* c = CvtCommonList.ByNo(entry);
        return (c != nullptr && !c->Classes.empty()) ? c->Classes.front() : 0;
    }
    return 0;
}

bool TReTeForm::TeacherIsFree(int teacherNo) const
{
    const ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr) return false;
    for (int s = 1; s <= e->SlotCount(); ++s)
        if (e->T1(s) == teacherNo || e->T2(s) == teacherNo) return false;
    return true;
}

void TReTeForm::RoomGridClick()
{
    const int row = re_obj.Row();
    Ro = (re_obj.HasRows > 0 && row >= 1 && row <= re_obj.HasRows) ? row : 0;
    RoomNo = Ro > 0 ? re_obj.Items[Ro] : 0;
}

void TReTeForm::TeacherGridClick() { TeacherNo = SelectedNo(te_obj); }

void TReTeForm::TeacherGridDblClick()
{
    ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr || Ro < 1 || Ro > e->SlotCount() || TeacherNo <= 0 || !TeacherIsFree(TeacherNo)) return;
    if (e->T1(Ro) == 0)
        e->T1(Ro) = TeacherNo;
    else if (e->T2(Ro) == 0 && e->T1(Ro) != TeacherNo)
        e->T2(Ro) = TeacherNo;
    FillRoomList();
}

void TReTeForm::DelBtnClick()
{
    ExamType* e = ExamList.ByNo(ExamNo);
    if (e == nullptr || Ro < 1 || Ro > e->SlotCount()) return;
    if (e->T2(Ro) != 0)
        e->T2(Ro) = 0;
    else if (e->T1(Ro) != 0)
        e->T1(Ro) = 0;
    FillRoomList();
}

void TReTeForm::PrintBtnClick()
{
    if (OpenWorkbook) OpenWorkbook(ExamNo);
}

void TReTeForm::Edit1Change()
{
    InvigilatorPeriod = StrToIntZero(Edit1->text().toStdString());
    FillTeacherList();
}
