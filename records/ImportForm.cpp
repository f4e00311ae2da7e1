/*
 * Replaces the six global lists of lessons, levels, classes, students, rooms and teachers with the
 * contents of four chosen workbooks. Each "Bul" button fills its own path field. OkBtnClick
 * requires all four paths, refuses while CommonList or ExamList hold entries, and reads every
 * first sheet through ReadFirstSheet before touching a list. It then snapshots the lists, clears
 * them and runs the readers in an order where levels come before classes and classes before
 * students, since later readers look up earlier records by name. A failing reader restores every
 * snapshot and rethrows; success saves everything and closes with mrOk.
 */
#include "ImportForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <type_traits>
#include <vector>

#include "BusyCursor.h"
#include "ClssObj.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "ExamExcel.h"
#include "IOFiles.h"
#include "Functions.h"
#include "ImportText.h"
#include "LessonObj.h"
#include "LevelObj.h"
#include "QueryObj.h"
#include "RoomObj.h"
#include "ShownValue.h"
#include "SlotGuard.h"
#include "StudentObj.h"
#include "TeacherObj.h"
#include "WarningForm.h"

TImportForm* ImportForm = nullptr;

namespace {

// Thrown, not returned, so the import unwinds straight to OkBtnClick's catch, which puts the old
// lists back.
[[noreturn]] void ListFull(const char* what)
{
    throw std::runtime_error(std::string(what) + " listesi dolu: kayıt eklenemedi.");
}

// The last row that holds a cell; the readers go no further, and no nearer.
int LastUsedRow(const TExcelWorkbook::Sheet& sheet)
{
    // Gives 0 for an empty sheet, so no reader loop runs. Otherwise this is the row of the last
    // key in Cells' order.
    return sheet.Cells.empty() ? 0 : sheet.Cells.rbegin()->first.first;
}

template <class Obj, class Rec>
void Append(Obj& obj, const Rec& rec, const char* what)
{
    // A record whose No stayed 0 after InitRec is treated like one that Add refuses. Both end the
    // whole import through ListFull.
    if (rec.No == 0 || !obj.Add(rec)) ListFull(what);
}

} // namespace

TImportForm::TImportForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("ImportForm"));
    SetClientSize(365, 308);
    FillSilver();

    auto* grid = new QGridLayout;
    const struct {
        QLineEdit** edit;
        const char* editName;
        const char* label;
        QPushButton** button;
        const char* buttonName;
    } rows[] = {{&Edit1, "Edit1", "Dersler", &OpenBtn, "OpenBtn"},
                {&Edit2, "Edit2", "Öğrenci", &SpeedButton1, "SpeedButton1"},
                {&Edit3, "Edit3", "Salonlar", &SpeedButton2, "SpeedButton2"},
                {&Edit4, "Edit4", "Öğretmenler", &SpeedButton3, "SpeedButton3"}};
    // Each table entry takes two grid rows: the label spanning both columns, then the edit beside
    // its button. Entry i uses rows 2i and 2i+1, e.g. the teachers edit sits on row 7.
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), r++, 0, 1, 2);
        *row.edit = new QLineEdit(this);
        (*row.edit)->setObjectName(QString::fromLatin1(row.editName));
        ShowValueOnly(**row.edit, QStringLiteral("Dosya, yanındaki \"Bul\" düğmesiyle seçilir."));
        *row.button = new QPushButton(QStringLiteral("Bul"), this);
        (*row.button)->setObjectName(QString::fromLatin1(row.buttonName));
        (*row.button)->setAutoDefault(false);
        QLineEdit* edit = *row.edit;
        // The edit pointer is captured by value so that each button fills its own field, not the
        // last one in the loop.
        GuardConnect(*row.button, &QPushButton::clicked, this, [this, edit] { Choose(edit); });
        grid->addWidget(edit, r, 0);
        grid->addWidget(*row.button, r++, 1);
    }
    OkBtn = new QPushButton(QStringLiteral("Tamam"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setAutoDefault(false);
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(OkBtn, 0, Qt::AlignRight);
}

void TImportForm::Choose(QLineEdit* edit)
{
    // Ignored while an import runs. A cancelled file dialog returns an empty name and leaves the
    // field unchanged.
    if (running_) return;
    const QString file = ChooseOpenFile(this, QStringLiteral("Aç"), QString(),
                                        QStringLiteral("Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx"));
    if (!file.isEmpty()) edit->setText(file);
}

TExcelWorkbook::Sheet TImportForm::ReadFirstSheet(const std::string& path, const TWorkbookScope& scope)
{
    OpenExcelWorkbook();
    // The destructor calls CloseExcel on every exit, including when Open or SheetAt throws, so a
    // failed read never leaves the workbook application open.
    struct Close {
        ~Close() { CloseExcel(); }
    } close;
    ExcelApp->SetVisible(false);
    ExcelApp->Workbooks().Open(path, scope);
    const int index = ExcelApp->WorkSheets(1).Index();
    TExcelWorkbook::Sheet sheet = ExcelApp->ActiveWorkBook().SheetAt(index);
    // A cell may hold line breaks (Alt+Enter); the record fields hold one line.
    for (auto& [at, cell] : sheet.Cells) cell.Text = OneLineText(cell.Text.Get());
    return sheet;
}

void TImportForm::ImportLessonsFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TLessonObj obj;
    // Lessons start at row 1 with no header. Unlike the other readers, the first empty cell in
    // column 1 stops the loop, so rows after a gap are ignored.
    for (int r = 1, last = LastUsedRow(sheet); r <= last; ++r) {
        const std::string text = sheet.Text(r, 1);
        if (text.empty()) break;
        LessonType l{};
        obj.InitRec(l);
        l.Lesson.Set(text);
        l.SLesson.Set(text);
        Append(obj, l, "Ders");
    }
}

void TImportForm::ImportLevelsFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TLevelObj obj;
    for (int r = 2, last = LastUsedRow(sheet); r <= last; ++r) {
        // The name is cut with AsStored to the field size so that the lookup compares the same
        // text the record will hold. Names FindLevelByName already finds are skipped.
        const std::string name = AsStored<60>(sheet.Text(r, 5));
        if (name.empty() || QueryObj.FindLevelByName(name) != 0) continue;
        LevelType v{};
        v.Level.Set(name);
        obj.InitRec(v);
        Append(obj, v, "Düzey");
    }
}

void TImportForm::ImportClassesFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TClssObj obj;
    for (int r = 2, last = LastUsedRow(sheet); r <= last; ++r) {
        const std::string name = AsStored<60>(sheet.Text(r, 4));
        if (name.empty() || QueryObj.FindClssByName(name) != 0) continue;
        ClssType c{};
        obj.InitRec(c);
        c.Clss.Set(name);
        // Looks up the level from column 5 of the same row, which works only because
        // ImportLevelsFromExcel has already run. An unmatched name leaves the value
        // FindLevelByName returns for no match.
        c.level = QueryObj.FindLevelByName(AsStored<60>(sheet.Text(r, 5)));
        Append(obj, c, "Sınıf");
    }
}

void TImportForm::ImportStudentsFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TStudentObj obj;
    for (int r = 2, last = LastUsedRow(sheet); r <= last; ++r) {
        const std::string id = sheet.Text(r, 1);
        // A row without an id in column 1 is skipped. The name is column 2 and column 3 joined by
        // a space.
        if (id.empty()) continue;
        StudentType s{};
        obj.InitRec(s);
        s.Id.Set(id);
        s.Name.Set(sheet.Text(r, 2) + " " + sheet.Text(r, 3));
        // The class comes from column 4, so ImportClassesFromExcel must have run first.
        s.Clss = QueryObj.FindClssByName(AsStored<60>(sheet.Text(r, 4)));
        Append(obj, s, "Öğrenci");
    }
}

void TImportForm::ImportRoomsFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TRoomObj obj;
    for (int r = 2, last = LastUsedRow(sheet); r <= last; ++r) {
        const std::string name = sheet.Text(r, 1);
        if (name.empty()) continue;
        RoomType room{};
        obj.InitRec(room);
        room.Room.Set(name);
        room.Build.Set(sheet.Text(r, 2));
        room.nci.Set(sheet.Text(r, 3));
        Append(obj, room, "Salon");
    }
}

void TImportForm::ImportTeachersFromExcel(const TExcelWorkbook::Sheet& sheet)
{
    TTeacherObj obj;
    for (int r = 2, last = LastUsedRow(sheet); r <= last; ++r) {
        // Column 1 is neither read nor kept in the scope. A row counts only when its first name in
        // column 2 is present, and the short name starts equal to the full name.
        const std::string first = sheet.Text(r, 2);
        if (first.empty()) continue;
        TeacherType t{};
        obj.InitRec(t);
        t.Name.Set(first + " " + sheet.Text(r, 3));
        t.SName.Set(t.Name.Get());
        Append(obj, t, "Öğretmen");
    }
}

void TImportForm::OkBtnClick()
{
    if (running_) return;
    const std::string paths[] = {Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
                                 Edit4->text().toStdString()};
    for (const std::string& p : paths)
        if (p.empty()) {
            ShowWarning("Lütfen dört Excel dosyasını da seçin.");
            return;
        }
    if (!CommonList.Empty() || !ExamList.Empty()) {
        ShowWarning("Ders atamaları ya da sınavlar varken listeler değiştirilemez.");
        return;
    }
    // Set before any work so that Choose, a repeated click and done() are all refused until Done's
    // destructor resets it.
    running_ = true;
    OkBtn->setEnabled(false);
    struct Done {
        TImportForm* f;
        // Runs on normal exit and when the rethrown exception leaves the block, so the button
        // always comes back enabled.
        ~Done()
        {
            f->running_ = false;
            f->OkBtn->setEnabled(true);
        }
    };
    {
        Done done{this};
        TBusyCursor busy;
        // Every workbook is read before any list changes, each only in the
        // columns its readers use; the rows go to the last one that holds a cell.
        const TExcelWorkbook::Sheet lessons = ReadFirstSheet(paths[0], {1, ExcelMaxRows, {1}});
        const TExcelWorkbook::Sheet students = ReadFirstSheet(paths[1], {1, ExcelMaxRows, {1, 2, 3, 4, 5}});
        const TExcelWorkbook::Sheet rooms = ReadFirstSheet(paths[2], {1, ExcelMaxRows, {1, 2, 3}});
        const TExcelWorkbook::Sheet teachers = ReadFirstSheet(paths[3], {1, ExcelMaxRows, {2, 3}});
        // Replaced as a whole, or (a list full) put back as they were.
        const auto keep = [](auto& list) {
            std::vector<std::remove_reference_t<decltype(list.At(0))>> copy;
            for (const auto& rec : list) copy.push_back(rec);
            return copy;
        };
        // Snapshots of all six lists are taken before clearAll, since the readers append only into
        // emptied lists.
        const auto oldLessons = keep(LessonList);
        const auto oldLevels = keep(LevelList);
        const auto oldClasses = keep(ClssList);
        const auto oldStudents = keep(StudentList);
        const auto oldRooms = keep(RoomList);
        const auto oldTeachers = keep(TeacherList);
        const auto restore = [](auto& list, const auto& copy) {
            list.Clear();
            for (const auto& rec : copy) list.Append(rec);
            // Rebuilt with Append, not Add, so each record keeps its old number. Reindex follows
            // once the whole list is back.
            list.Reindex();
        };
        const auto clearAll = [] {
            LessonList.Clear();
            LevelList.Clear();
            ClssList.Clear();
            StudentList.Clear();
            RoomList.Clear();
            TeacherList.Clear();
        };
        try {
            clearAll();
            ImportLessonsFromExcel(lessons);
            ImportLevelsFromExcel(students);
            ImportClassesFromExcel(students);
            ImportStudentsFromExcel(students);
            ImportRoomsFromExcel(rooms);
            ImportTeachersFromExcel(teachers);
        } catch (...) {
            restore(LessonList, oldLessons);
            restore(LevelList, oldLevels);
            restore(ClssList, oldClasses);
            restore(StudentList, oldStudents);
            restore(RoomList, oldRooms);
            restore(TeacherList, oldTeachers);
            // The exception propagates, so neither SaveAll nor SetModalResult runs and the dialog
            // stays open.
            throw;
        }
        // Saving happens only after all six readers finished without throwing.
        IO.SaveAll();
    }
    SetModalResult(mrOk);
}

void TImportForm::done(int result)
{
    // A close request during an import is dropped, not deferred.
    if (!running_) TBaseForm::done(result);
}
