/*
 * Imports a makeup-exam report workbook. Each row gives a student number, a name, a class text and
 * a lesson name. Lessons, levels, classes and students that are not found are created, and each
 * (student, lesson) pair not yet held gets one assignment. Rooms from the first data set's room
 * file are then added under names not yet used, and everything is saved. OkBtnClick sets running_
 * for the whole run, and while it is set the buttons and done() do nothing.
 */
#include "EkLoadForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <set>
#include <utility>

#include "BusyCursor.h"
#include "ClssObj.h"
#include "CommonObj.h"
#include "DataTypes.h"
#include "DialogSeam.h"
#include "ExcelApplication.h"
#include "FileUtil.h"
#include "IOFiles.h"
#include "Functions.h"
#include "ImportText.h"
#include "LessonObj.h"
#include "LevelObj.h"
#include "OkCancelRow.h"
#include "RoomObj.h"
#include "SlotGuard.h"
#include "StudentObj.h"
#include "WarningForm.h"

TEkLoadForm* EkLoadForm = nullptr;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

[[noreturn]] void ListFull(const char* what)
{
    // The exception leaves OkBtnClick before SetModalResult, and the Done guard there restores the
    // buttons.
    throw std::runtime_error(std::string(what) + " listesi dolu: kayıt eklenemedi.");
}

} // namespace

TEkLoadForm::TEkLoadForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("EkLoadForm"));
    setWindowTitle(QStringLiteral("EK SINAV VERİSİ AL"));
    SetClientSize(420, 110);
    // Enter presses the button that has the focus; in the path box it presses nothing.
    SetEnterPressesFocusedButton(true);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    OptionBtn = new QPushButton(QStringLiteral("Bul"), this);
    OptionBtn->setObjectName(QStringLiteral("OptionBtn"));
    OptionBtn->setToolTip(QStringLiteral("Ayarlar"));
    // MakeOkCancelButtons creates both buttons and writes them to OkBtn and CancelBtn.
    MakeOkCancelButtons(this, OkBtn, CancelBtn);
    for (QPushButton* b : {OptionBtn, OkBtn, CancelBtn}) b->setAutoDefault(false);
    GuardConnect(OptionBtn, &QPushButton::clicked, this, [this] { OptionBtnClick(); });
    GuardConnect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    GuardConnect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(OptionBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ek sınav raporunun Excel dosyası"), this));
    layout->addLayout(pathRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

int TEkLoadForm::FirstDotLength(const std::string& text)
{
    // Counted in characters, not bytes. A text without a dot gives 3, so its first three
    // characters are taken as the level.
    const int dot = Q(text).indexOf(u'.');
    return dot < 0 ? 3 : dot;
}

int TEkLoadForm::SlashCharPos(const std::string& text)
{
    const int slash = Q(text).indexOf(u'/');
    // Example: "12.C/ B" has its slash at index 4, giving position 7, which is the "B".
    return slash < 0 ? 3 : slash + 3; // 1-based, two characters after the slash
}

std::string TEkLoadForm::LevelNameFromReport(const std::string& text)
{
    return Q(text).left(FirstDotLength(text)).toStdString();
}

std::string TEkLoadForm::ClassNameFromReport(const std::string& text)
{
    // An empty class text gives an empty name, so the row's student gets no class.
    if (text.empty()) return {};
    const QString t = Q(text);
    const int pos = SlashCharPos(text);
    // When the position lies past the end, the branch is empty. Example: "12.C/ B" gives level
    // "12" and class "12/B".
    const QString branch = pos <= t.size() ? t.mid(pos - 1, 1) : QString();
    return LevelNameFromReport(text) + "/" + branch.toStdString();
}

void TEkLoadForm::ImportMakeupExamExcel(const std::string& path)
{
    TExcelApplication app;
    app.SetVisible(false);
    // Only the report's four columns of its rows are kept.
    app.Workbooks().Open(path, {1, LastRow, {1, 2, 6, 9}});
    TExcelSheet sheet = app.WorkSheets(1);

    TLessonObj lessons;
    TLevelObj levels;
    TClssObj classes;
    TStudentObj students;
    TCommonObj commons;
    std::set<std::pair<int, int>> assigned; // (student, lesson) pairs already held
    // The pairs are seeded from the stored assignments, so neither an existing assignment nor a
    // repeated report row adds a second assignment.
    for (const CommonType& c : CommonList) assigned.emplace(c.st, c.le);

    QElapsedTimer sinceEvents; // pending events at most about every 20 ms
    for (int r = FirstRow; r <= LastRow; ++r) {
        // processEvents keeps the window responsive during the long loop. Without a limit it would
        // run on every row.
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 20) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        // A cell may hold line breaks (Alt+Enter); the record fields hold one line.
        const auto cell = [&sheet, r](int col) { return OneLineText(sheet.Cells(r, col).Value()); };
        const std::string number = AsStored<20>(cell(1));
        // A row without a number is skipped, and the rows after it are still read.
        if (number.empty()) continue;
        const std::string name = AsStored<60>(cell(2));
        const std::string clssText = cell(6);
        const std::string lessonName = cell(9);

        // An empty lesson cell names no lesson: a nameless lesson (which the lessons
        // dialog never allows) and assignments to it would only show as blank rows.
        int lessonNo = 0;
        const std::string lesson = AsStored<60>(lessonName);
        if (!lesson.empty()) {
            lessonNo = lessons.FindByName(lesson);
            if (lessonNo == 0) {
                LessonType l{};
                lessons.InitRec(l);
                l.Lesson.Set(lessonName);
                l.SLesson.Set(lessonName);
                if (l.No == 0 || !lessons.Add(l)) ListFull("Ders");
                lessonNo = l.No;
                lessons.SortByName();
            }
        }

        int clssNo = 0;
        const std::string levelName = AsStored<60>(LevelNameFromReport(clssText));
        const std::string clssName = AsStored<60>(ClassNameFromReport(clssText));
        if (!clssName.empty()) {
            // The level is looked up or created only when a class name exists, and a new class is
            // linked to that level.
            int levelNo = levels.FindByName(levelName);
            if (levelNo == 0) {
                LevelType v{};
                v.Level.Set(levelName);
                levels.InitRec(v);
                if (v.No == 0 || !levels.Add(v)) ListFull("Düzey");
                levelNo = v.No;
                levels.SortByName();
            }
            clssNo = classes.FindByName(clssName);
            if (clssNo == 0) {
                ClssType c{};
                classes.InitRec(c);
                c.Clss.Set(clssName);
                c.level = levelNo;
                if (c.No == 0 || !classes.Add(c)) ListFull("Sınıf");
                clssNo = c.No;
                classes.SortByName();
            }
        }

        // An existing student keeps his stored class even when the report names another one. Only
        // a new student gets this row's class, which may be 0.
        int studentNo = students.FindByIdName(number, name);
        if (studentNo == 0) {
            StudentType s{};
            students.InitRec(s);
            s.Id.Set(number);
            s.Name.Set(name);
            s.Clss = clssNo;
            if (s.No == 0 || !students.Add(s)) ListFull("Öğrenci");
            studentNo = s.No;
        }

        // emplace reports true only for a pair not seen before, so only a new pair adds an
        // assignment.
        if (lessonNo != 0 && assigned.emplace(studentNo, lessonNo).second) {
            CommonType c{};
            commons.InitRec(c);
            c.st = studentNo;
            c.le = lessonNo;
            if (c.No == 0 || !commons.Add(c)) ListFull("Ders ataması");
        }
    }
    students.SortByClass();
    app.SetDisplayAlerts(false);
    app.Quit();
}

void TEkLoadForm::LoadDefaultRooms()
{
    std::string bytes;
    TRoomObj rooms;
    // The rooms of the first data set, read only when that file is of a size a room list can have.
    if (ReadFileBytes(ResolvePath(BasePath + "01/room.plr2"), bytes, rooms.MaxFileBytes()) != ReadResult::Ok) return;
    std::set<std::string> names;
    for (const RoomType& r : RoomList) names.insert(r.Room.Get());
    // The bytes are read as whole RoomType records, and trailing bytes shorter than one record are
    // ignored.
    for (std::size_t i = 0; i + sizeof(RoomType) <= bytes.size(); i += sizeof(RoomType)) {
        RoomType r{};
        std::memcpy(&r, bytes.data() + i, sizeof(RoomType));
        // Names already in RoomList, or already taken from this file, are skipped.
        if (!names.insert(r.Room.Get()).second) continue;
        const int no = rooms.FreeNo();
        if (no == 0) break;
        r.No = no;
        // Each copied room gets a free number, with RecNo placing it after the current rooms.
        // Copying stops at the first room that gets no number or cannot be added.
        r.RecNo = RoomList.Count() + 1;
        r.MaxNo = no;
        if (!rooms.Add(r)) break;
    }
    // The room list is saved even when no room was added.
    rooms.Save();
}

void TEkLoadForm::OkBtnClick()
{
    if (running_) return;
    const std::string path = Edit1->text().trimmed().toStdString();
    if (path.empty()) {
        ShowWarning("Lütfen ek sınav raporunun Excel dosyasını seçin.");
        return;
    }
    running_ = true;
    OkBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    struct Done {
        TEkLoadForm* f;
        ~Done()
        {
            f->running_ = false;
            f->OkBtn->setEnabled(true);
            f->CancelBtn->setEnabled(true);
        }
    };
    {
        Done done{this};
        TBusyCursor busy;
        ImportMakeupExamExcel(path);
        LoadDefaultRooms();
        IO.SaveAll();
    }
    SetModalResult(mrOk);
}

void TEkLoadForm::CancelBtnClick()
{
    if (!running_) SetModalResult(mrCancel);
}

void TEkLoadForm::OptionBtnClick()
{
    if (running_) return;
    // The chosen path replaces whatever the box held.
    const QString file = ChooseOpenFile(this, QStringLiteral("Aç"), QString(), QStringLiteral("Excel|*.xls*"));
    if (!file.isEmpty()) Edit1->setText(file);
}

void TEkLoadForm::done(int result)
{
    if (!running_) TBaseForm::done(result);
}
