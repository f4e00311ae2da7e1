#include "TableForm.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <exception>

#include "ComissionForm.h"
#include "CopyExamForm.h"
#include "DelObj.h"
#include "DialogSeam.h"
#include "ExStUpForm.h"
#include "ExamViews.h"
#include "FormButton.h"
#include "Functions.h"
#include "GenObj.h"
#include "GridBuilder.h"
#include "GridRows.h"
#include "IOFiles.h"
#include "NoPutForm.h"
#include "ProgOptionForm.h"
#include "QueryObj.h"
#include "ReTeForm.h"
#include "SeatObj.h"
#include "SeatTableGrid.h"
#include "SlotGuard.h"
#include "WarningForm.h"
#include "WinColor.h"
#include "WorkbenchRunHost.h"

TTableForm* TableForm = nullptr;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* CountBox(QWidget* parent, const char* name, int x, int y)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, 50, 20);
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, WinColor(clWhite));
    box->setPalette(pal);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

} // namespace

TTableForm::TTableForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("TARNIVEX"));
    SetClientSize(990, 640);
    FillSilver();

    host_ = new TWorkbenchRunHost(this);
    runner_ = std::make_unique<TSeatRunner>(*host_);

    BuildLists();
    BuildSeatGrid();
    BuildCounts();
    BuildButtons();
    BuildMenus();
    ProgOptionForm = new TProgOptionForm(this);
    NoPutForm = new TNoPutForm(this);
    CopyExamForm = new TCopyExamForm(this);
    ReTeForm = new TReTeForm(this);
    ComissionForm = new TComissionForm(this);
    ConnectRunHost();
}

TTableForm::~TTableForm() = default;

// ---- Building the widgets --------------------------------------------------

// The exam, room and entry grids with their captions and the entry search.
void TTableForm::BuildLists()
{
    GridCaption(this, QStringLiteral("SINAVLAR"), 5, 6, 120);
    GridCaption(this, QStringLiteral("SALONLAR"), 300, 6, 110);

    ex_obj.Kind = ViewKind::Exams;
    ex_obj.ColKind = {5, 1, 2, 3, 4};
    re_obj.Kind = ViewKind::Rooms;
    re_obj.ColKind = {1, 3};
    st_obj.Kind = ViewKind::Students;
    st_obj.ColKind = {0, 1, 2, 3, 4, 5};
    ExamGrid = MakeGrid(this, ex_obj, {"ExamGrid", QRect(5, 26, 290, 200), {23, 70, 45, 90, 40}});
    RoomGrid = MakeGrid(this, re_obj, {"RoomGrid", QRect(300, 26, 110, 200), {60, 25}});
    StudentGrid = MakeGrid(this, st_obj, {"StudentGrid", QRect(5, 232, 405, 330), {25, 35, 110, 60, 95, 50}});
    rows_.OnRowChange(this, ExamGrid, &TTableForm::ExamGridClick);
    rows_.OnRowChange(this, RoomGrid, &TTableForm::RoomGridClick);
    rows_.OnRowChange(this, StudentGrid, &TTableForm::StudentGridClick);
    GuardConnect(StudentGrid, &QAbstractItemView::doubleClicked, this, [this] { StudentGridDblClick(); });
    GuardConnect(ExamGrid, &QAbstractItemView::doubleClicked, this, [this] { ExamGridDblClick(); });
    StudentGrid->installEventFilter(this);

    // The search edit lies over the student grid's heading until a key is typed.
    SearchEd = new QLineEdit(this);
    SearchEd->setObjectName(QStringLiteral("SearchEd"));
    SearchEd->setGeometry(StudentGrid->x() + 1, StudentGrid->y() + 1, StudentGrid->width() - 2,
                          StudentGrid->horizontalHeader()->height());
    SearchEd->hide();
    SearchEd->installEventFilter(this);
    GuardConnect(SearchEd, &QLineEdit::textChanged, this, [this] { SearchEdChange(); });
}

void TTableForm::BuildSeatGrid()
{
    Grid1 = new TSeatTableGrid(TSeatTableGrid::Layout::Workbench, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(420, 30, 565, 563);
    // The texts come from the grid's own copy of the table, as its colours do:
    // while a run goes on, the grid shows the map as it was when the views were
    // last brought up to date, never one half way through a repair.
    Grid1->SetSeatTexts([this](int row, int col) {
        TSeatTableGrid::SeatText text;
        const ExamType* e = Exam();
        const auto& shown = Grid1->Table();
        if (e == nullptr || !shown) return text;
        text.Lines = SeatLinesOf(*shown, row, col);
        const int k = shown->Seat(row, col);
        text.Selected = k >= 1 && k <= e->EntryCount() && StudentNo > 0 && e->SN(k) == StudentNo;
        return text;
    });
    connect(Grid1, &TSeatTableGrid::CurrentSeatChanged, this, [this] {
        if (!rows_.Quiet()) Guarded(this, [this] { Grid1Click(); });
    });
    connect(Grid1, &TSeatTableGrid::SeatDoubleClicked, this,
            [this](int row, int col) { Guarded(this, [&] { Grid1DblClick(row, col); }); });
    connect(Grid1, &TSeatTableGrid::ToggleSeatKey, this,
            [this](int row, int col) { Guarded(this, [&] { Grid1KeyF8(row, col); }); });
}

// Count boxes and the depth level at the top, over the seat grid.
void TTableForm::BuildCounts()
{
    struct Box {
        const char* label;
        const char* name;
        int x;
    };
    std::vector<QLabel*> boxes;
    for (const Box& b : {Box{"Toplam", "StaticText30", 420}, Box{"Yerleşen", "StaticText1", 545},
                         Box{"Kalan", "StaticText2", 670}, Box{"", "StaticText3", 935}}) {
        if (*b.label != 0) {
            auto* l = new QLabel(QString::fromUtf8(b.label), this);
            l->setGeometry(b.x, 6, 60, 18);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        boxes.push_back(CountBox(this, b.name, b.x + 65, 5));
    }
    StaticText30 = boxes[0];
    StaticText1 = boxes[1];
    StaticText2 = boxes[2];
    StaticText3 = boxes[3];
    StaticText3->move(935, 5);
}

void TTableForm::BuildButtons()
{
    // Enter never presses a button of the workbench, and the buttons never
    // take the focus from the grids.
    auto makeButton = [this](const char* name, const QString& text, int x, int y, int w) {
        return MakeFormButton(this, name, text, QRect(x, y, w, 28));
    };
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral("Eksik Öğrencileri Ekle"), 5, 566, 150);
    SpeedButton4 = makeButton("SpeedButton4", QStringLiteral("Kalanları Programı Bozmadan Yerleştir"), 160, 566, 250);
    PrintBtn = makeButton("PrintBtn", QStringLiteral("Yazdır"), 5, 604, 80);
    ComBtn = makeButton("ComBtn", QStringLiteral("Komisyon"), 90, 604, 80);
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("Gözcü Ata"), 175, 604, 80);
    OptionBtn = makeButton("OptionBtn", QStringLiteral("Ayarlar"), 260, 604, 80);
    OtoBtn = makeButton("OtoBtn", QStringLiteral("Otomat"), 345, 604, 80);
    SpeedButton3 = makeButton("SpeedButton3", QStringLiteral("Yerleşmeyen Öğrenciler"), 430, 604, 150);
    StopBtn = makeButton("StopBtn", QStringLiteral("Durdur"), 585, 604, 80);
    ClearBtn = makeButton("ClearBtn", QStringLiteral("Temizle"), 670, 604, 80);
    CloseBtn = makeButton("CloseBtn", QStringLiteral("Kapat"), 905, 604, 80);
    StopBtn->setEnabled(false);
    // "Yazdır" is wired by the print menu it opens (documents layer).
    GuardConnect(ComBtn, &QPushButton::clicked, this, [this] { ComBtnClick(); });
    GuardConnect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    GuardConnect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    GuardConnect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    GuardConnect(OptionBtn, &QPushButton::clicked, this, [this] { OptionBtnClick(); });
    GuardConnect(OtoBtn, &QPushButton::clicked, this, [this] { OtoBtnClick(); });
    GuardConnect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    GuardConnect(StopBtn, &QPushButton::clicked, this, [this] { StopBtnClick(); });
    GuardConnect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

// The entry grid's and the exam grid's context menus.
void TTableForm::BuildMenus()
{
    StudentMenu = new QMenu(this);
    StudentMenu->setObjectName(QStringLiteral("StudentMenu"));
    SinavKagidiItem = StudentMenu->addAction(QStringLiteral("SINAV KAĞIDI YAZDIR"));
    StudentMenu->addSeparator();
    EksikOgrencilerItem = StudentMenu->addAction(QStringLiteral("EKSİK ÖĞRENCİLERİ EKLE"));
    StudentMenu->addSeparator();
    OgrenciSilItem = StudentMenu->addAction(QStringLiteral("ÖĞRENCİ SİL"));
    StudentMenu->addSeparator();
    AyniDuzeyItem = StudentMenu->addAction(QStringLiteral("AYNI DÜZEYDEKİ ÖĞRENCİLERİ SİL"));
    SinavKagidiItem->setObjectName(QStringLiteral("SinavKagidiItem"));
    EksikOgrencilerItem->setObjectName(QStringLiteral("EksikOgrencilerItem"));
    OgrenciSilItem->setObjectName(QStringLiteral("OgrenciSilItem"));
    AyniDuzeyItem->setObjectName(QStringLiteral("AyniDuzeyItem"));
    GuardConnect(EksikOgrencilerItem, &QAction::triggered, this, [this] { EKSKRENCLEREKLE1Click(); });
    GuardConnect(OgrenciSilItem, &QAction::triggered, this, [this] { RENCSL1Click(); });
    GuardConnect(AyniDuzeyItem, &QAction::triggered, this, [this] { AYNIDZEYDEKRENCLERSL1Click(); });
    StudentGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StudentGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { StudentMenu->popup(StudentGrid->viewport()->mapToGlobal(pos)); });

    ExamMenu = new QMenu(this);
    ExamMenu->setObjectName(QStringLiteral("ExamMenu"));
    KopyalaItem = ExamMenu->addAction(QStringLiteral("KOPYALA"));
    KopyalaItem->setObjectName(QStringLiteral("KopyalaItem"));
    GuardConnect(KopyalaItem, &QAction::triggered, this, [this] { KOPYALA1Click(); });
    ExamGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ExamGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ExamMenu->popup(ExamGrid->viewport()->mapToGlobal(pos)); });
}

QString TTableForm::ClearInvigilatorsQuestion()
{
    return QStringLiteral("Bu sınavın bütün gözcü öğretmenleri silinecek !");
}

ExamType* TTableForm::Exam() const { return ExamNo >= 1 ? ExamList.ByNo(ExamNo) : nullptr; }

// ---- Filling the four grids -------------------------------------------------

void TTableForm::RefreshKeepRow(TViewObj& view, int oldRows)
{
    const int row = view.Row();
    if (view.HasRows != oldRows) {
        rows_.Quietly([&] { view.Refresh(); });
    } else {
        view.Repaint();
    }
    const int last = view.RowCount() - 1;
    if (view.Row() == 0 || view.Row() > last) rows_.SelectRow(view, std::clamp(row, 1, std::max(last, 1)));
}

void TTableForm::FillExamList()
{
    const int old = ex_obj.HasRows;
    ClearViewItems(ex_obj);
    int n = 0;
    for (const ExamType& e : ExamList) {
        if (n >= MaxViewRows) break;
        ++n;
        ex_obj.Items[n] = e.No;
        ex_obj.Items2[n] = GenObj.OpenEntryCount(e.No);
    }
    ex_obj.HasRows = n;
    RefreshKeepRow(ex_obj, old);
}

void TTableForm::FillRoomList()
{
    const int old = re_obj.HasRows;
    int n = 0;
    if (const ExamType* e = Exam())
        for (int r = 1; r <= e->SlotCount(); ++r) re_obj.Items[++n] = e->RN(r);
    re_obj.HasRows = n;
    RefreshKeepRow(re_obj, old);
}

void TTableForm::FillStudentList()
{
    const int old = st_obj.HasRows;
    int n = 0;
    if (const ExamType* e = Exam())
        for (int i = 1; i <= e->EntryCount() && i <= MaxViewRows; ++i) {
            n = i;
            st_obj.Items[i] = e->SN(i);
            RowVal1[i] = e->LN(i);
            RowMark[i] = e->PT(i);
        }
    st_obj.HasRows = n;
    RefreshKeepRow(st_obj, old);
}

void TTableForm::ShowSeatTable()
{
    const ExamType* e = Exam();
    rows_.Quietly([&] {
        if (RoomNo > 0 && e != nullptr && Ro >= 1 && Ro <= e->SlotCount())
            Grid1->SetTable(e->TB(Ro));
        else
            Grid1->ClearTable(); // the grid keeps its size and paints nothing
    });
    Grid1->viewport()->update();
}

// ---- Opening, closing ------------------------------------------------------

void TTableForm::FormActivate()
{
    // The headings are filled by every load of all data, which may follow the form's creation.
    ex_obj.Headings = ExamHd;
    re_obj.Headings = RoomHd;
    st_obj.Headings = StudentHd;
    SearchEd->hide();
    FillExamList();
    rows_.SelectRow(ex_obj, std::max(ex_obj.HasRows, 1));
    ExamGridClick();
}

int TTableForm::FormClose(int result)
{
    IO.SaveAll();
    return result;
}

void TTableForm::done(int result)
{
    if (running_) {
        // The run stops first; the window closes once the run has ended and unlocked.
        StopKey = StopKeyEscape;
        closePending_ = true;
        return;
    }
    TBaseForm::done(result);
}

// ---- Selection chain -------------------------------------------------------

void TTableForm::ExamGridClick()
{
    const int row = ex_obj.Row();
    ExamNo = (ex_obj.HasRows > 0 && row >= 1 && row <= ex_obj.HasRows) ? ex_obj.Items[row] : 0;
    FillRoomList();
    RoomGridClick();
    FillStudentList();
    StudentGridClick();
    Grid1->viewport()->update();
    Grid1Click();
    UpdateCounts();
}

void TTableForm::RoomGridClick()
{
    const int row = re_obj.Row();
    if (re_obj.HasRows > 0 && row >= 1 && row <= re_obj.HasRows) {
        Ro = row;
        RoomNo = re_obj.Items[row];
    } else {
        Ro = 0;
        RoomNo = 0;
    }
    ShowSeatTable();
    Grid1Click();
}

void TTableForm::Grid1Click()
{
    tX = Grid1->CurrentSeatCol();
    tY = Grid1->CurrentSeatRow();
    const ExamType* e = Exam();
    tTB = (e != nullptr && Ro >= 1 && Ro <= e->SlotCount()) ? e->TB(Ro) : TableType{};
}

void TTableForm::StudentGridClick() { StudentRowChosen(true); }

void TTableForm::StudentRowChosen(bool showSeatedRoom)
{
    const int row = st_obj.Row();
    if (st_obj.HasRows > 0 && row >= 1 && row <= st_obj.HasRows) {
        So = row;
        StudentNo = st_obj.Items[row];
    } else {
        So = 0;
        StudentNo = 0;
    }
    const ExamType* e = Exam();
    if (showSeatedRoom && e != nullptr && So >= 1 && So <= e->EntryCount() && e->PT(So) && e->KR(So) >= 1 &&
        e->KR(So) <= re_obj.HasRows) {
        // The seat grid shows the entry's room.
        rows_.SelectRow(re_obj, e->KR(So));
        re_obj.Repaint();
        RoomGridClick();
    } else if (RoomNo > 0) {
        re_obj.Repaint();
        RoomGridClick();
    }
}

std::array<QString, 3> TTableForm::SeatLines(int row, int col) const
{
    const ExamType* e = Exam();
    if (e == nullptr || Ro < 1 || Ro > e->SlotCount()) return {};
    return SeatLinesOf(e->TB(Ro), row, col);
}

std::array<QString, 3> TTableForm::SeatLinesOf(const TableType& table, int row, int col) const
{
    std::array<QString, 3> lines;
    const ExamType* e = Exam();
    if (e == nullptr) return lines;
    const int k = table.Seat(row, col);
    if (k < 1 || k > e->EntryCount()) return lines;
    const StudentType* s = StudentList.ByNo(e->SN(k));
    if (s == nullptr) return lines;
    lines[0] = (Q(s->Id.Get()) + QStringLiteral("  ")).left(22) + Q(s->Name.Get());
    lines[0] = lines[0].left(82);
    lines[1] = Q(QueryObj.ClssName(s->Clss));
    lines[2] = Q(QueryObj.LessonName(e->LN(k)));
    return lines;
}

void TTableForm::UpdateCounts()
{
    const ExamType* e = Exam();
    const int total = e != nullptr ? e->EntryCount() : 0;
    const int open = GenObj.OpenEntryCount(ExamNo);
    StaticText30->setText(Q(IntToStrBlank(total)));
    StaticText1->setText(QString::number(total - open));
    StaticText2->setText(Q(IntToStrBlank(open)));
}

// ---- Manual seat edits -----------------------------------------------------

void TTableForm::Grid1DblClick(int row, int col)
{
    ExamType* e = Exam();
    if (e == nullptr || RoomNo <= 0 || Ro < 1 || Ro > e->SlotCount() || !e->TB(Ro).InRoom(row, col)) return;
    tY = row;
    tX = col;
    tTB = e->TB(Ro);
    if (tTB.Seat(tY, tX) != 0) {
        SeatObj.ClearSeat(ExamNo, Ro, tY, tX);
    } else if (So >= 1 && So <= e->EntryCount() && SeatObj.CanPlaceAt(ExamNo, Ro, tY, tX, So)) {
        SeatObj.AssignSeat(ExamNo, Ro, tY, tX, So);
    }
    FillStudentList();
    ShowSeatTable();
    Grid1Click();
    UpdateCounts();
}

void TTableForm::Grid1KeyF8(int row, int col)
{
    ExamType* e = Exam();
    if (e == nullptr || RoomNo <= 0 || Ro < 1 || Ro > e->SlotCount() || !e->TB(Ro).InRoom(row, col)) return;
    // The exam's own copy only; the room record keeps its table.
    TableType& tb = e->TB(Ro);
    tb.SetUsable(row, col, !tb.Usable(row, col));
    FillRoomList();
    re_obj.Repaint();
    ShowSeatTable();
    Grid1Click();
}

// ---- Search in the entry list ----------------------------------------------

void TTableForm::StudentGridKeyPress(const QString& typed)
{
    if (typed.isEmpty() || typed == QStringLiteral("\r") || typed == QStringLiteral("\n")) return;
    if (!SearchEd->isHidden()) {
        SearchEd->hide();
        StudentGrid->setFocus();
        return;
    }
    const QList<uint> chars = typed.toUcs4();
    const char32_t up = TurkishUpCase(static_cast<char32_t>(chars.front()));
    SearchEd->show();
    SearchEd->raise();
    SearchEd->setFocus();
    SearchEd->setText(QString::fromUcs4(&up, 1));
    SearchEd->setCursorPosition(static_cast<int>(SearchEd->text().size()));
}

void TTableForm::SearchEdChange()
{
    const int student = QueryObj.FindStudentByPrefix(SearchEd->text().toStdString());
    const ExamType* e = Exam();
    if (student <= 0 || e == nullptr) return;
    for (int i = 1; i <= e->EntryCount() && i <= st_obj.HasRows; ++i)
        if (e->SN(i) == student) {
            rows_.SelectRow(st_obj, i);
            StudentGridClick();
            return;
        }
    // The first student of that name has no entry here: the selection stays.
}

void TTableForm::SearchEdExit()
{
    SearchEd->hide();
    StudentGrid->setFocus();
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StudentGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Characters that can be typed open the search; Esc, Enter and the moving keys keep their work.
        if (!text.isEmpty() && text.at(0).isPrint() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            Guarded(this, [&] { StudentGridKeyPress(text); });
            return true;
        }
    } else if (watched == SearchEd && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            // Leaves the search only: Esc does not close the workbench, Enter presses nothing.
            Guarded(this, [this] {
                StudentGrid->setFocus();
                SearchEdExit();
            });
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            QString up;
            for (const uint ch : text.toUcs4()) {
                const char32_t u = TurkishUpCase(static_cast<char32_t>(ch));
                up += QString::fromUcs4(&u, 1);
            }
            SearchEd->insert(up);
            return true;
        }
    } else if (watched == SearchEd && event->type() == QEvent::FocusOut) {
        if (!SearchEd->isHidden()) Guarded(this, [this] { SearchEdExit(); });
    }
    return TBaseForm::eventFilter(watched, event);
}

// ---- Runs ------------------------------------------------------------------

void TTableForm::OtoBtnClick()
{
    DriveRun(
        [this] {
            runner_->ExamNo = ExamNo;
            runner_->RunOtomat();
        },
        [this] {
            FillStudentList();
            re_obj.Repaint();
            st_obj.Repaint();
            RoomGridClick();
            StudentGridClick();
            FillExamList();
            ex_obj.Repaint();
        });
}

void TTableForm::SpeedButton4Click()
{
    DriveRun(
        [this] {
            runner_->ExamNo = ExamNo;
            runner_->RunRemaining();
        },
        [this] {
            FillExamList();
            ExamGridClick();
        });
}

void TTableForm::StudentGridDblClick()
{
    const ExamType* e = Exam();
    if (e == nullptr || So < 1 || So > e->EntryCount() || e->PT(So)) return;
    const int entry = So;
    DriveRun(
        [this, entry] {
            runner_->ExamNo = ExamNo;
            runner_->PlaceEntry(entry);
        },
        [] {});
}

void TTableForm::StopBtnClick() { TSeatRunner::Stop(); }

// ---- Driving a run: lock, unlock, progress, deferred close ------------------

template <class Run, class After>
void TTableForm::DriveRun(Run run, After after)
{
    if (running_) return;
    running_ = true;
    host_->NewRun();
    runViews_ = {};
    std::exception_ptr error;
    try {
        run();
    } catch (...) {
        error = std::current_exception();
    }
    // The closing steps run however the run ended, on views that show where the run got to.
    try {
        FollowRun();
        after();
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    running_ = false;
    if (closePending_) {
        closePending_ = false;
        close();
    }
    if (error) std::rethrow_exception(error);
}

void TTableForm::ConnectRunHost()
{
    host_->SetCallbacks({
        [this] { LockWorkbench(); },
        [this] { UnlockWorkbench(); },
        [this](int entry) { OnEntryTried(entry); },
        [this](int entry) { OnEntryPlaced(entry); },
        [this](int depth) { StaticText3->setText(QString::number(depth)); },
        [this] { OnMessageRound(); },
    });
}

void TTableForm::SetRunLocked(bool locked)
{
    // Besides the controls that start a run or move the selection, every button
    // that opens a dialog on this exam waits too: the engine owns the seat map
    // until the run ends.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton4, ClearBtn, CloseBtn, OptionBtn, OtoBtn, ExamGrid,
                                                      RoomGrid, StudentGrid, Grid1, SpeedButton2, SpeedButton3,
                                                      PrintBtn, ComBtn, SpeedButton1})
        w->setEnabled(!locked);
    StopBtn->setEnabled(locked);
}

void TTableForm::LockWorkbench()
{
    SetRunLocked(true);
    SearchEd->hide();
}

void TTableForm::UnlockWorkbench() { SetRunLocked(false); }

// While a run goes on, the engine reports every entry it tries and every one
// it seats, thousands a second; a screen shows one picture per frame. So the
// reports only mark what changed, and the views follow when the run host lets
// messages through (at most every 20 ms, where they are painted too) and once
// more when the run ends.

void TTableForm::OnEntryTried(int entry)
{
    // The window follows the entry being tried.
    runViews_.tried = entry;
    if (runViews_.owed) FollowRun();
}

void TTableForm::OnEntryPlaced(int /*entry*/)
{
    runViews_.placed = true;
    if (runViews_.owed) FollowRun();
}

void TTableForm::OnMessageRound()
{
    // Half way through a repair the map holds seats the attempt may still give
    // back: the views then wait for the attempt to end.
    if (SeatMapSettled())
        FollowRun();
    else
        runViews_.owed = true;
}

void TTableForm::FollowRun()
{
    runViews_.owed = false;
    if (runViews_.tried == 0 && !runViews_.placed) return;
    ++runViewUpdates_;
    if (runViews_.tried > 0) {
        rows_.SelectRow(st_obj, runViews_.tried);
        // The click as it came when the entry was tried, unseated: the seat
        // grid stays on its room even if the entry has been seated since.
        StudentRowChosen(false);
    }
    if (runViews_.placed) {
        FillStudentList();
        UpdateCounts();
        ShowSeatTable();
    }
    runViews_.tried = 0;
    runViews_.placed = false;
}

// ---- Buttons and menus -----------------------------------------------------

void TTableForm::OptionBtnClick() { ShowModal(*ProgOptionForm); }

void TTableForm::SpeedButton3Click()
{
    NoPutForm->ExamNo = ExamNo;
    const int result = ShowModal(*NoPutForm);
    // The dialog filled the shared row values with its own rows.
    FillStudentList();
    st_obj.Repaint();
    const ExamType* e = Exam();
    if (result != mrOk || e == nullptr || NoPutForm->StudentNo <= 0) return;
    for (int i = 1; i <= e->EntryCount() && i <= st_obj.HasRows; ++i)
        if (e->SN(i) == NoPutForm->StudentNo) {
            rows_.SelectRow(st_obj, i);
            StudentGridClick();
            return;
        }
}

void TTableForm::ComBtnClick()
{
    IO.SaveAll();
    ComissionForm->exam_no = ExamNo;
    ShowModal(*ComissionForm);
}

void TTableForm::SpeedButton1Click()
{
    ReTeForm->RoomNo = RoomNo;
    ReTeForm->ExamNo = ExamNo;
    ShowModal(*ReTeForm);
    // The invigilators changed in the exam record; the lists show them again.
    FillExamList();
    ExamGridClick();
}

void TTableForm::SetInvigilatorWorkbook(std::function<void(int examNo)> open)
{
    ReTeForm->OpenWorkbook = std::move(open);
}

void TTableForm::SpeedButton2Click()
{
    if (ShowExStUpForm() != mrOk) return;
    FillExamList();
    ExamGridClick();
}

void TTableForm::ClearBtnClick()
{
    if (Exam() == nullptr) return;
    SeatObj.ResetExamSeating(ExamNo);
    // Only this exam's tables are renewed from its rooms: other exams keep their seating.
    if (GenObj.OpenEntryCount(ExamNo) > 0)
        for (const RoomType& room : RoomList) GenObj.RefreshExamRoomTable(ExamNo, room.No);
    GenObj.AddFittingCommonsToExam(ExamNo);
    FillStudentList();
    ShowSeatTable();
    FillExamList();
    ExamGridClick();
}

void TTableForm::CloseBtnClick() { close(); }

void TTableForm::RENCSL1Click()
{
    if (StudentNo <= 0) return;
    DelObj.RemoveStudentFromExam(ExamNo, StudentNo);
    FillExamList();
    ExamGridClick();
}

void TTableForm::AYNIDZEYDEKRENCLERSL1Click()
{
    if (StudentNo <= 0) return;
    const StudentType* s = StudentList.ByNo(StudentNo);
    const ClssType* c = s != nullptr ? ClssList.ByNo(s->Clss) : nullptr;
    SeatObj.RemoveExamLevel(ExamNo, c != nullptr ? c->level : 0);
    FillExamList();
    ExamGridClick();
}

void TTableForm::EKSKRENCLEREKLE1Click()
{
    if (Exam() == nullptr) return;
    GenObj.AddFittingCommonsToExam(ExamNo);
    FillExamList();
    ExamGridClick();
}

void TTableForm::KOPYALA1Click()
{
    CopyExamForm->copy_exam = ExamNo;
    ShowModal(*CopyExamForm);
    FillExamList();
    ExamGridClick();
}

void TTableForm::ExamGridDblClick()
{
    ExamType* e = Exam();
    if (e == nullptr) return;
    // Every invigilator of the exam goes at once: ask first.
    if (!AskWarning(ClearInvigilatorsQuestion())) return;
    for (int s = 1; s <= e->SlotCount(); ++s) {
        e->T1(s) = 0;
        e->T2(s) = 0;
    }
}
