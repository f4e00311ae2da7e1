#include "TranslateForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>

#include "BusyCursor.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "FileUtil.h"
#include "Functions.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "OkCancelRow.h"
#include "SlotGuard.h"
#include "TransObj.h"
#include "WarningForm.h"
#include "WinColor.h"

TTranslateForm* TranslateForm = nullptr;

TTranslateForm::TTranslateForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TranslateForm"));
    setWindowTitle(QStringLiteral("VERİ AL"));
    SetClientSize(250, 300);

    prog_obj.Kind = ViewKind::None;
    prog_obj.ColKind = {0, 1};
    prog_obj.OnDrawCell = [this](TViewObj& view, QPainter& canvas, int row, int col) {
        DrawCell(view, canvas, row, col);
    };
    ProgGrid = MakeGrid(this, prog_obj, {"ProgGrid", QRect(), {30, 200}, 9});
    ProgGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ProgGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { ProgGridClick(); }); });

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded(this, [this] { Timer1Timer(); }); });

    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    for (QPushButton* b : {OkBtn, CancelBtn}) b->setAutoDefault(false);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(ProgGrid, 1);
    layout->addLayout(buttons);
}

void TTranslateForm::FormActivate()
{
    LoadCvtProgList();
    prog_obj.HasRows = CvtProgCount();
    prog_obj.Refresh();
    prog_obj.SetRow(1);
    ProgGrid->setFocus();
    ProgGridClick();
}

void TTranslateForm::LoadCvtProgList()
{
    CvtProgNos.clear();
    CvtProgNames.clear();
    std::string bytes;
    const std::string prog = ResolvePath(WithSlash(CorvantisPath) + "prog.cvt");
    switch (ReadFileBytes(prog, bytes, static_cast<std::uint64_t>(CvtMaxRecords) * CvtProgRecSize)) {
    case ReadResult::Ok: break;
    case ReadResult::TooLarge: ShowWarning(TTransObj::TooLongText(prog, CvtProgRecSize)); return;
    case ReadResult::Missing:
    case ReadResult::Error: return;
    }
    const std::size_t size = CvtProgRecSize;
    for (std::size_t i = 0; i + size <= bytes.size(); i += size) {
        const CvtProgRec p = ParseCvtProg(std::string_view(bytes).substr(i, size));
        CvtProgNos.push_back(p.No);
        CvtProgNames.push_back(p.Name);
    }
}

void TTranslateForm::DrawCell(TViewObj& view, QPainter& canvas, int row, int col)
{
    const QRect& r = view.CellRect;
    QString text;
    if (row == 0) {
        SetGridColors(canvas, clSkyBlue, clBlack);
        text = col == 0 ? QStringLiteral("No") : QStringLiteral("Program");
    } else {
        if (view.DrawState.Selected)
            SetGridColors(canvas, view.DrawState.Focused ? clBlue : clWhite, clBlack);
        else
            SetGridColors(canvas, clSilver, clBlack);
        if (row <= CvtProgCount())
            text = col == 0 ? QString::number(row)
                            : QString::fromStdString(CvtProgNames.at(static_cast<std::size_t>(row - 1)));
    }
    GridTextOut(canvas, r, r.left() + 2, r.top() + 2, text);
}

void TTranslateForm::ProgGridClick()
{
    const int row = prog_obj.Row();
    prog_no = (row >= 1 && row <= CvtProgCount()) ? CvtProgNos.at(static_cast<std::size_t>(row - 1)) : 0;
}

void TTranslateForm::OkBtnClick()
{
    if (running_) return;
    if (DoTransfer()) SetModalResult(mrOk);
}

void TTranslateForm::CancelBtnClick()
{
    if (!running_) SetModalResult(mrCancel);
}

void TTranslateForm::done(int result)
{
    if (!running_) TBaseForm::done(result);
}

void TTranslateForm::Timer1Timer() { Label1->setText(QString::number(StudentList.Count() - TransObj.Count)); }

bool TTranslateForm::DoTransfer()
{
    if (CvtProgCount() == 0 || prog_no < 0) {
        ShowWarning("Ders programı bulunamadı.");
        return false;
    }
    TransObj.Path = WithSlash(ResolvePath(WithSlash(CorvantisPath) + ZeroPad(prog_no, 2)));
    const auto refuse = [](const char* what) {
        ShowWarning(std::string(what) + " listesi boş olmadığından aktarım yapılmadı.");
        return false;
    };
    switch (trans_no) {
    case 1:
        if (!LessonList.Empty()) return refuse("Ders");
        TransObj.TransLessons();
        break;
    case 2:
        TransObj.TransLevels();
        TransObj.TransClasses();
        break;
    case 3:
        if (!TeacherList.Empty()) return refuse("Öğretmen");
        TransObj.TransTeachers();
        break;
    case 4:
        if (!RoomList.Empty()) return refuse("Salon");
        TransObj.TransRooms();
        break;
    case 5: {
        if (!CommonList.Empty()) return refuse("Ders ataması");
        running_ = true;
        OkBtn->setEnabled(false);
        CancelBtn->setEnabled(false);
        QElapsedTimer sinceEvents; // pending events at most about every 20 ms
        TransObj.ProcessMessages = [&sinceEvents] {
            if (sinceEvents.isValid() && sinceEvents.elapsed() < 20) return;
            QCoreApplication::processEvents();
            sinceEvents.start();
        };
        Timer1->start();
        const auto done = [this] {
            Timer1->stop();
            TransObj.ProcessMessages = nullptr;
            running_ = false;
            OkBtn->setEnabled(true);
            CancelBtn->setEnabled(true);
        };
        try {
            TransObj.TransCommons();
            Timer1Timer();
            done();
        } catch (...) {
            done();
            throw;
        }
        break;
    }
    default: return false;
    }
    IO.SaveAll();
    return true;
}
