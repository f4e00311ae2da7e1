/*
 * Runs the import when shown and reports its outcome in three student lists. FormActivate clears
 * the previous results and collects the classes that have a workbook path. It reads each
 * workbook's rows into Rows, merges them into StudentList, lists the students that no row names,
 * and shows the lists. Existing students are matched by number and name; those found under another
 * class are moved and recorded in Moved, and the rest are added. While running_ is set, closing
 * and "Sil" do nothing. Only the missing list allows deletion, and it is rebuilt after each
 * deletion.
 */
#include "DataReportForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "BusyCursor.h"
#include "DataTypes.h"
#include "DelObj.h"
#include "DialogSeam.h"
#include "ExcelApplication.h"
#include "Functions.h"
#include "GridBuilder.h"
#include "GridSetup.h"
#include "IOFiles.h"
#include "ImportText.h"
#include "OptionRec.h"
#include "QueryObj.h"
#include "SlotGuard.h"
#include "StudentObj.h"
#include "WarningForm.h"
#include "WinColor.h"

namespace {

QTableView* StudentGrid(QWidget* form, const char* name, TViewObj& view, std::vector<int> widths)
{
    view.Kind = ViewKind::Students;
    view.ColKind = {1, 2, 3, 5}; // the fourth column only in the class-changed list
    return MakeGrid(form, view, {name, QRect(), std::move(widths)});
}

QLabel* MakeLabel(QWidget* form, const char* name, const QString& text)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Fills a view with the first rows the grid can hold; the count label tells the whole number.
void FillView(TViewObj& view, const std::vector<int>& students)
{
    // Copies at most Items.Size() entries, 1-based. Example: students {7, 9} give Items[1]=7,
    // Items[2]=9 and HasRows=2. With more students than the grid holds, only the first ones are
    // shown, while the count labels give the full size.
    const int n = std::min(static_cast<int>(students.size()), view.Items.Size());
    for (int i = 1; i <= n; ++i) view.Items[i] = students.at(static_cast<std::size_t>(i - 1));
    view.HasRows = n;
    view.Refresh();
}

} // namespace

TDataReportForm::TDataReportForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("DataReportForm"));
    setWindowTitle(QStringLiteral("VERİ AL"));
    SetClientSize(788, 567);

    S1Grid = StudentGrid(this, "S1Grid", s1_obj, {40, 140, 45});
    S2Grid = StudentGrid(this, "S2Grid", s2_obj, {40, 140, 45});
    S3Grid = StudentGrid(this, "S3Grid", s3_obj, {40, 120, 40, 40});
    // Only the class-changed grid draws its own cells, to show the former class.
    s3_obj.OnDrawCell = [this](TViewObj& view, QPainter& canvas, int row, int col) {
        DrawMovedCell(view, canvas, row, col);
    };
    // Only the missing list tracks its selection, because it is the only list whose rows can be
    // deleted.
    connect(S2Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guarded(this, [this] { S2GridClick(); }); });

    Label4 = MakeLabel(this, "Label4", QString());
    Label5 = MakeLabel(this, "Label5", QString());
    Label6 = MakeLabel(this, "Label6", QString());
    Label7 = MakeLabel(this, "Label7", QStringLiteral("Lütfen Bekleyin..."));
    Label7->setVisible(false);

    DelBtn = new QPushButton(QStringLiteral("Sil"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Kapat"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QPushButton* b : {DelBtn, CloseBtn}) b->setAutoDefault(false);
    GuardConnect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    GuardConnect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* lists = new QGridLayout;
    const char* titles[] = {"YENİ EKLENEN ÖĞRENCİLER", "YENİ DOSYALARDA KAYDI OLMAYANLAR", "SINIFI DEĞİŞENLER"};
    QTableView* grids[] = {S1Grid, S2Grid, S3Grid};
    QLabel* counts[] = {Label4, Label5, Label6};
    for (int i = 0; i < 3; ++i) {
        lists->addWidget(new QLabel(QString::fromUtf8(titles[i]), this), 0, i);
        lists->addWidget(grids[i], 1, i);
        lists->addWidget(counts[i], 2, i);
        lists->setColumnStretch(i, 1);
    }
    lists->addWidget(DelBtn, 3, 1, Qt::AlignLeft);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Label7);
    foot->addStretch(1);
    foot->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(foot);
}

void TDataReportForm::FormActivate()
{
    for (TViewObj* view : {&s1_obj, &s2_obj, &s3_obj}) view->Headings = StudentHd;
    // The lists are emptied and shown before the long reading starts, so results from an earlier
    // run do not stay on screen.
    Rows.clear();
    NewStudents.clear();
    MissingStudents.clear();
    Moved.clear();
    s2_no = 0;
    ShowLists();
    running_ = true;
    CloseBtn->setEnabled(false);
    DelBtn->setEnabled(false);
    // The destructor runs however FormActivate is left, including when reading or merging throws
    // (a full student list throws in MergeImport). It clears running_, re-enables Close and hides
    // the waiting label.
    struct Done {
        TDataReportForm* f;
        ~Done()
        {
            f->running_ = false;
            f->CloseBtn->setEnabled(true);
            f->Label7->setVisible(false);
        }
    } done{this};
    CollectWorkbookClasses();
    ReadAllWorkbooks();
    MergeImport();
    FillMissingList();
    ShowLists();
    S2GridClick();
}

void TDataReportForm::CollectWorkbookClasses()
{
    ImportClasses.clear();
    // Classes are taken in ClssList order, and only those with a stored workbook path.
    for (const ClssType& c : ClssList)
        if (!c.filepathstr.Empty()) ImportClasses.push_back(c.No);
}

void TDataReportForm::ReadAllWorkbooks()
{
    TBusyCursor busy;
    Label7->setVisible(true);
    // repaint() draws the label at once, before the blocking workbook reads start.
    Label7->repaint();
    Rows.clear();
    for (int clss : ImportClasses) ReadClassWorkbook(clss);
    Label7->setVisible(false);
}

void TDataReportForm::ReadClassWorkbook(int clssNo)
{
    const ClssType* c = ClssList.ByNo(clssNo);
    // An unknown class number adds no rows.
    if (c == nullptr) return;
    const TOptionRec& o = OptionRec;
    TExcelApplication app;
    app.SetVisible(false);
    // Only the rows and columns that the settings name are kept.
    TWorkbookScope scope{1, LastRow, {}};
    // Only the columns set to a positive number are kept. With none set, LastRow becomes 0, so the
    // open keeps no rows.
    for (const int col : {o.ImportNoCol, o.ImportFirstNameCol, o.ImportSurnameCol, o.ImportSexCol})
        if (col > 0) scope.Columns.insert(col);
    if (scope.Columns.empty()) scope.LastRow = 0;
    app.Workbooks().Open(c->filepathstr.Get(), scope);
    TExcelSheet sheet = app.WorkSheets(1);
    // A cell may hold line breaks (Alt+Enter); the name fields hold one line.
    const auto cell = [&sheet](int row, int col) {
        // A column of 0 or less reads as empty. With no number or first-name column set, the first
        // row therefore ends the loop.
        return col > 0 ? OneLineText(sheet.Cells(row, col).Value()) : std::string();
    };
    for (int r = std::max(1, static_cast<int>(o.ImportFirstRow)); r <= LastRow; ++r) {
        const std::string number = cell(r, o.ImportNoCol);
        const std::string first = cell(r, o.ImportFirstNameCol);
        const std::string sex = cell(r, o.ImportSexCol);
        const std::string surname = cell(r, o.ImportSurnameCol);
        // The first row without a number or first name ends this workbook; rows below a blank row
        // are never read.
        if (number.empty() || first.empty()) break;
        // With an empty surname, the name ends in a blank.
        Rows.push_back({number, first + " " + surname, sex, clssNo});
    }
    // Alerts are turned off before Quit, so closing the unsaved workbook raises no prompt.
    app.SetDisplayAlerts(false);
    app.Quit();
}

void TDataReportForm::MergeImport()
{
    NewStudents.clear();
    Moved.clear();
    TStudentObj students;
    for (const Row& row : Rows) {
        const std::string id = AsStored<20>(row.Id);
        const std::string name = AsStored<60>(row.Name);
        // Lists write "Kız"/"Erkek" or "K"/"E" in any case: the first letter counts.
        const std::string sex = SexLetter(row.Sex);
        // The lookup uses the number and name in their stored form, so a student stored by an
        // earlier run is found again.
        const int no = QueryObj.FindStudentByIdName(id, name);
        if (StudentType* s = StudentList.ByNo(no)) {
            // A student in a different class is moved. Example: a student stored in 9/A who
            // appears in the 9/B workbook gets (student, 9/A) in Moved and the class 9/B. If he
            // appears in two workbooks, he is moved twice.
            if (s->Clss == row.Clss) continue;
            if (!sex.empty()) s->Sex.Set(sex); // an empty cell keeps the sex he had
            Moved.emplace_back(s->No, s->Clss);
            s->Clss = row.Clss;
            continue;
        }
        StudentType s{};
        students.InitRec(s);
        // InitRec gives a number of 0 when the list has no free place. The throw also skips
        // SaveAll, so nothing from this merge is saved.
        if (s.No == 0) throw std::runtime_error("Öğrenci listesi dolu: yeni öğrenci eklenemedi.");
        s.Id.Set(id);
        s.Name.Set(name);
        s.Clss = row.Clss;
        s.Sex.Set(sex); // an empty cell or no sex column leaves it empty
        if (!students.Add(s)) throw std::runtime_error("Öğrenci listesi dolu: yeni öğrenci eklenemedi.");
        NewStudents.push_back(s.No);
    }
    if (!Moved.empty()) students.SortByClass();
    IO.SaveAll();
}

void TDataReportForm::FillMissingList()
{
    std::set<std::string> imported;
    // Students are compared by number only, in stored form. Students of classes without a workbook
    // therefore also count as missing, and with no rows read every student does.
    for (const Row& row : Rows) imported.insert(AsStored<20>(row.Id));
    MissingStudents.clear();
    for (const StudentType& s : StudentList)
        if (imported.count(s.Id.Get()) == 0) MissingStudents.push_back(s.No);
}

void TDataReportForm::ShowLists()
{
    FillView(s1_obj, NewStudents);
    FillView(s2_obj, MissingStudents);
    std::vector<int> moved;
    for (const auto& m : Moved) moved.push_back(m.first);
    FillView(s3_obj, moved);
    // Items2 holds each moved student's former class at the same index as Items. This holds
    // because FillView copies Moved in its own order.
    for (int i = 1; i <= s3_obj.HasRows; ++i) s3_obj.Items2[i] = Moved.at(static_cast<std::size_t>(i - 1)).second;
    Label4->setText(QString::number(NewStudents.size()));
    Label5->setText(QString::number(MissingStudents.size()));
    Label6->setText(QString::number(Moved.size()));
}

void TDataReportForm::DrawMovedCell(TViewObj& view, QPainter& canvas, int row, int col)
{
    // The fourth column tells the class the student came from.
    if (row == 0 || col != 3) {
        ViewDrawCell(view, canvas, row, col);
        return;
    }
    if (view.DrawState.Selected)
        SetGridColors(canvas, view.DrawState.Focused ? clBlue : clWhite, view.DrawState.Focused ? clWhite : clBlue);
    else
        SetGridColors(canvas, clSilver, clBlack);
    // Rows past HasRows are drawn blank.
    const QString text = row <= view.HasRows ? QString::fromStdString(QueryObj.ClssName(view.Items2[row])) : QString();
    const QRect& r = view.CellRect;
    GridTextOut(canvas, r, r.left() + 2, r.top() + 2, text);
}

void TDataReportForm::S2GridClick()
{
    const int row = s2_obj.Row();
    // Deletion is allowed only for a real row and only once the import has finished.
    s2_no = (row >= 1 && row <= s2_obj.HasRows) ? s2_obj.Items[row] : 0;
    DelBtn->setEnabled(s2_no != 0 && !running_);
}

void TDataReportForm::DelBtnClick()
{
    if (s2_no == 0 || running_) return;
    if (AskWarning("Bu kayıt silinecek !")) {
        // The row is remembered so the selection stays in place after the list is rebuilt, limited
        // to the new last row. Example: deleting row 5 of 5 leaves row 4 selected.
        const int row = s2_obj.Row();
        DelObj.DelStudent(s2_no);
        FillMissingList();
        ShowLists();
        s2_obj.SetRow(std::min(row, std::max(1, s2_obj.HasRows)));
    }
    S2GridClick();
}

void TDataReportForm::done(int result)
{
    // reject() also goes through done(), so Escape and the window's close button are ignored as
    // well while running_ is set.
    if (!running_) TBaseForm::done(result);
}
