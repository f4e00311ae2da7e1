// The four page routines drawn on a recording surface with fixed letter
// metrics (TW 10, TH 20, so LH 30 and d 5), checked against the layouts'
// formulas, and the print ranges.

#include "DataSetFixture.h"
#include "SmallSchool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "IOFiles.h"
#include "OptionRec.h"
#include "PreviewPages.h"
#include "PrintCollectors.h"
#include "PrintJobs.h"
#include "RecordingSurface.h"

namespace {

// Checks the preview page routines against layouts worked out by hand. A fixture builds a small
// school with known headers, a signer and exam times, then points a TPreviewPages at a
// TRecordingSurface whose letters are TW wide and TH tall. Each test calls one Draw…Page routine
// and compares the recorded texts, rules and pictures with positions derived from X, LH, D and the
// column widths. The collectors that choose which exams, duties and lessons reach a page, the
// surface's text fitting and PrintJobRows are checked on their own. Every expected coordinate is
// an integer pixel, so changing these constants moves every test.
constexpr int TW = 10, TH = 20, LH = 30, D = 5;
// This is the page size given to every TPreviewPages. Half of PH is where a doubled letter's
// second copy starts, and PW/14 is how many bold letters fit across the page.
constexpr int PW = 800, PH = 1200;
constexpr int X = 10 * TW; // default left margin of every kind: 10 letters

// Gives the X of a bold line centred across the page, where bold letters are 14 pixels wide. For
// example, "T.C." gives (800 - 4*14)/2 = 372, and integer division drops a half pixel when the
// remainder is odd.
int Centred(const QString& boldText) { return (PW - static_cast<int>(boldText.size()) * 14) / 2; }

class PreviewPagesTest : public DataSetFixture {
protected:
    // Every test starts from default options, the small school, three header lines, one signer and
    // two timed exams. The page is bound to the recording surface and paper size here, so each
    // later Draw call is recorded with these dimensions.
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll(); // default options
        BuildSmallSchool();
        OptionRec.Header1.Set("T.C.");
        OptionRec.Header2.Set("KADIKÖY KAYMAKAMLIĞI");
        OptionRec.Header3.Set("DENEME LİSESİ");
        OptionRec.SignTitle1.Set("Okul Müdürü");
        OptionRec.SignName1.Set("AHMET YILMAZ");
        small_school::Exam(1).ExDate = 46000; // 09.12.2025
        small_school::Exam(1).ExHour.Set("09:00");
        small_school::Exam(2).ExDate = 46001;
        small_school::Exam(2).ExHour.Set("10:40");
        pages.Canvas = &surface;
        pages.PageWidth = PW;
        pages.PageHeight = PH;
    }

    void ListStudents()
    {
        // Clears the list first so that repeated calls do not append the students twice; the rows
        // are the student numbers in list order.
        pages.Items.clear();
        for (const StudentType& s : StudentList) pages.Items.push_back(s.No);
    }

    void ExpectText(const QString& text, int x, int y, bool bold = false)
    {
        // Checks only the first recorded text equal to text. A failed ASSERT returns from this
        // helper, not from the test, so the checks that follow in the test still run.
        const TRecordedText* t = surface.Find(text);
        ASSERT_NE(t, nullptr) << text.toStdString();
        EXPECT_EQ(t->X, x) << text.toStdString();
        EXPECT_EQ(t->Y, y) << text.toStdString();
        EXPECT_EQ(t->Bold, bold) << text.toStdString();
    }

    // Rules of a table whose headings stand `first` rows below y0, with n rows and these column edges.
    static std::vector<TRecordedLine> TableLines(int y0, int rh, int first, int n, const std::vector<int>& edges)
    {
        std::vector<TRecordedLine> v;
        // Top sits D above the heading row, and bottom sits D above the row after the last one.
        // With y0 110, rh 30, first 11 and n 2, this gives 435 and 525.
        const int top = y0 + first * rh - D, bottom = y0 + (n + first + 1) * rh - D;
        // Order matters because the tests compare whole vectors: first the top rule from X, then
        // one vertical per edge, then one rule above each of the n rows, then the bottom rule.
        v.push_back({X, top, edges.back(), top});
        for (int e : edges) v.push_back({e, top, e, bottom});
        for (int e = 1; e <= n; ++e)
            v.push_back({edges.front(), y0 + (e + first) * rh - D, edges.back(), y0 + (e + first) * rh - D});
        v.push_back({X, bottom, edges.back(), bottom});
        return v;
    }

    TRecordingSurface surface;
    TPreviewPages pages;
};

// ---- Entry cards ------------------------------------------------------------------

TEST_F(PreviewPagesTest, EntryCardPageDrawsTheCardsOfTheRowsPageAndStopsAtTheListEnd)
{
    pages.exam_no = 1;
    // The items are the exam's entries by their SN, giving six rows.
    for (int i = 1; i <= 6; ++i) pages.Items.push_back(small_school::Exam(1).SN(i));
    pages.DrawEntryCardPage(6); // the page of rows 5..8; the exam has 6 entries

    // Only two titles appear, so rows 7 and 8, which lie on this page but past the list, draw no
    // card.
    EXPECT_EQ(surface.All(QStringLiteral("SINAVA GİRİŞ KARTI")).size(), 2u);
    // Card k: a gap of 20 below the running top, 3 header lines, 11 body lines.
    const struct {
        int entry;
        QString name, id, clss, room;
    } cards[] = {
        {5, QStringLiteral("EMRE ERDEM"), QStringLiteral("105"), QStringLiteral("10-A"), QStringLiteral("A102")},
        {6, QStringLiteral("FATMA GÜNEŞ"), QStringLiteral("106"), QStringLiteral("10-A"), QString()},
    };
    const auto titles = surface.All(QStringLiteral("SINAVA GİRİŞ KARTI"));
    const auto headers = surface.All(QStringLiteral("DENEME LİSESİ"));
    const auto rooms = surface.All(QStringLiteral(": ") + QStringLiteral("A102"));
    ASSERT_EQ(headers.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Each card takes 14 lines plus a 20-pixel gap. Card 0 starts at 20+20 = 40 and card 1 at
        // 20+40+420 = 480.
        const int top = 20 + (k + 1) * 20 + k * 14 * LH;
        // For card 0, y = 130, so the title sits half a line lower at 145 and label m at
        // y+(m+2)*LH; the name is at 190.
        const int y = top + 3 * LH;
        EXPECT_EQ(headers[static_cast<std::size_t>(k)].Y, top + 2 * LH);
        EXPECT_EQ(headers[static_cast<std::size_t>(k)].X, Centred(QStringLiteral("DENEME LİSESİ")));
        EXPECT_EQ(titles[static_cast<std::size_t>(k)].Y, y + LH / 2);
        const QString values[] = {cards[k].name, cards[k].id, cards[k].clss, QStringLiteral("MATEMATİK"),
                                  cards[k].room};
        const QString labels[] = {QStringLiteral("ADI SOYADI"), QStringLiteral("ÖĞRENCİ NO"), QStringLiteral("SINIFI"),
                                  QStringLiteral("DERSİN ADI"), QStringLiteral("SINAV YERİ")};
        for (int m = 0; m < 5; ++m) {
            const auto l = surface.All(labels[m]);
            ASSERT_EQ(l.size(), 2u);
            // Labels start a quarter page in, at 300, and values start 12 letters further, at 420.
            EXPECT_EQ(l[static_cast<std::size_t>(k)].X, X + PW / 4);
            EXPECT_EQ(l[static_cast<std::size_t>(k)].Y, y + (m + 2) * LH);
            EXPECT_TRUE(l[static_cast<std::size_t>(k)].Bold);
            bool found = false;
            // Values are matched by both text and Y because the same value, such as the class, can
            // appear on both cards.
            for (const auto& t : surface.Texts)
                if (t.Text == QStringLiteral(": ") + values[m] && t.Y == y + (m + 2) * LH) {
                    found = true;
                    EXPECT_EQ(t.X, X + PW / 4 + 12 * TW);
                    EXPECT_FALSE(t.Bold);
                }
            EXPECT_TRUE(found) << values[m].toStdString();
        }
        const auto signs = surface.All(QStringLiteral("Okul Müdürü"));
        // The sign block sits at X plus three fifths of the page, which is 580, with the name one
        // line under the title.
        EXPECT_EQ(signs[static_cast<std::size_t>(k)].X, X + 3 * (PW / 5));
        EXPECT_EQ(signs[static_cast<std::size_t>(k)].Y, y + 8 * LH);
        EXPECT_EQ(surface.All(QStringLiteral("AHMET YILMAZ"))[static_cast<std::size_t>(k)].Y, y + 9 * LH);
    }
    EXPECT_EQ(rooms.size(), 1u); // the unseated entry 6 shows an empty room
    // Cards are drawn as text only: there are no rules, and these students get no photo.
    EXPECT_TRUE(surface.Lines.empty());
    EXPECT_TRUE(surface.Pictures.empty());
}

TEST_F(PreviewPagesTest, EntryCardsIgnoreTheVerticalScaleAndAnEmptyExamDrawsNothing)
{
    // A vertical scale of 200 must leave the card step at LH.
    OptionRec.VertScale(1) = 200;
    pages.ApplyPrintFont(1);
    pages.exam_no = 1;
    pages.DrawEntryCardPage(1);
    // Card 4 (k = 3) has top 20+80+1260 = 1360, so its title is at 1360+90+15 = 1465, the same
    // formula as at scale 100.
    EXPECT_EQ(surface.All(QStringLiteral("SINAVA GİRİŞ KARTI"))[3].Y, 20 + 4 * 20 + 3 * 14 * LH + 3 * LH + LH / 2);

    // An exam without entries yields no card and not even the header text.
    surface.Clear();
    small_school::AddExam(9, "BOŞ");
    pages.exam_no = 9;
    pages.DrawEntryCardPage(1);
    EXPECT_TRUE(surface.Texts.empty());
}

TEST_F(PreviewPagesTest, APhotoIsDrawnInThePhotoBoxOnlyWhenItLoadsAndThePathIsNeverChanged)
{
    // The good file is a real 30x40 image saved by Qt; the broken one has a picture's extension
    // but not a picture's bytes; the third file does not exist.
    const std::string good = root_.Str() + "foto1.png";
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(good)));
    const std::string broken = root_.Str() + "foto2.jpg";
    {
        QFile f(QString::fromStdString(broken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    StudentList.ByNo(1)->photo.Set(good);
    StudentList.ByNo(2)->photo.Set(broken);
    StudentList.ByNo(3)->photo.Set(root_.Str() + "yok.jpg");
    pages.exam_no = 1;
    pages.DrawEntryCardPage(1); // entries 1..4: students 1..4

    ASSERT_EQ(surface.Pictures.size(), 1u);
    // The box is a fixed eighth of the page width by a tenth of the page height at the card body's
    // top, giving (100, 130, 100, 120), whatever the image's own size.
    EXPECT_EQ(surface.Pictures[0], QRect(X, 20 + 20 + 3 * LH, PW / 8, PH / 10));
    // A failed load leaves the stored paths untouched.
    EXPECT_EQ(StudentList.ByNo(2)->photo.Get(), broken);
    EXPECT_EQ(StudentList.ByNo(3)->photo.Get(), root_.Str() + "yok.jpg");

    // The programme draws the same box on its own surface and keeps the paths too.
    surface.Clear();
    ListStudents();
    // Student 2's broken photo draws nothing on the programme either, while student 1 gets a box
    // of the card's size.
    pages.DrawStudentProgramPage(2);
    EXPECT_TRUE(surface.Pictures.empty());
    EXPECT_EQ(StudentList.ByNo(2)->photo.Get(), broken);
    pages.DrawStudentProgramPage(1);
    ASSERT_EQ(surface.Pictures.size(), 1u);
    EXPECT_EQ(surface.Pictures[0].size(), QSize(PW / 8, PH / 10));
}

// ---- Student programme ----------------------------------------------------------------

struct ScaleCase {
    int Percent;
    int RowHeight;
};

// Names each parameterised run by its percent in the gtest output.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.Percent << " %"; }

class ProgrammeScaleTest : public PreviewPagesTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ProgrammeScaleTest, RowsHeaderAndTableFollowTheVerticalScale)
{
    OptionRec.VertScale(2) = GetParam().Percent;
    // ApplyPrintFont reads kind 2's VertScale into RH, scaling LH by the percent: 100 gives 30 and
    // 150 gives 45.
    pages.ApplyPrintFont(2);
    ListStudents();
    pages.DrawStudentProgramPage(1); // student 1: exams 1 and 2
    const int rh = GetParam().RowHeight;
    EXPECT_EQ(pages.RH, rh);

    ExpectText(QStringLiteral("T.C."), Centred(QStringLiteral("T.C.")), 20, true);
    ExpectText(QStringLiteral("KADIKÖY KAYMAKAMLIĞI"), Centred(QStringLiteral("KADIKÖY KAYMAKAMLIĞI")), 20 + rh, true);
    // Two header lines step by rh, then one blank row, then the title: y is 110 at 100 % and 155
    // at 150 %.
    const int y = 20 + 3 * rh;
    ExpectText(QStringLiteral("SINAV PROGRAMI"), Centred(QStringLiteral("SINAV PROGRAMI")), y, true);
    // Labels sit 24 letters in (340) and their values 12 letters further (460), one row each under
    // the title.
    ExpectText(QStringLiteral("Öğrenci No"), X + 24 * TW, y + rh, true);
    ExpectText(QStringLiteral("Sınıfı"), X + 24 * TW, y + 3 * rh, true);
    ExpectText(QStringLiteral(": 101"), X + 36 * TW, y + rh);
    ExpectText(QStringLiteral(": ALİ ARSLAN"), X + 36 * TW, y + 2 * rh);
    ExpectText(QStringLiteral(": 9-A"), X + 36 * TW, y + 3 * rh);
    ExpectText(QStringLiteral("Okul Müdürü"), X + 3 * (PW / 5), y + 9 * rh);
    ExpectText(QStringLiteral("AHMET YILMAZ"), X + 3 * (PW / 5), y + 10 * rh);

    // Column widths of 12, 12, 30 and 15 letters give edges at 100, 220, 340, 640 and 790.
    const int x2 = X + 12 * TW, x3 = x2 + 12 * TW, x4 = x3 + 30 * TW, x5 = x4 + 15 * TW;
    // The heading row sits 11 rows under the title, followed by two data rows for exams 1 and 2.
    EXPECT_EQ(surface.Lines, TableLines(y, rh, 11, 2, {X, x2, x3, x4, x5}));
    // Headings are centred in their column with 10-pixel letters, so (120 - 50)/2 = 35; cell texts
    // start one letter in.
    ExpectText(QStringLiteral("Tarih"), X + (12 * TW - 5 * TW) / 2, y + 11 * rh);
    ExpectText(QStringLiteral("09.12.2025"), X + TW, y + 12 * rh);
    ExpectText(QStringLiteral("09:00"), x2 + TW, y + 12 * rh);
    ExpectText(QStringLiteral("MATEMATİK"), x3 + TW, y + 12 * rh);
    ExpectText(QStringLiteral("A101"), x4 + TW, y + 12 * rh);
    ExpectText(QStringLiteral("10.12.2025"), X + TW, y + 13 * rh);
    ExpectText(QStringLiteral("FİZİK"), x3 + TW, y + 13 * rh);
}

INSTANTIATE_TEST_SUITE_P(Scales, ProgrammeScaleTest, ::testing::Values(ScaleCase{100, 30}, ScaleCase{150, 45}),
                         [](const auto& info) { return "Percent" + std::to_string(info.param.Percent); });

TEST_F(PreviewPagesTest, AStudentWithoutExamsGetsTheHeadingRowOnly)
{
    small_school::AddStudent(7, 1, "GÜL IŞIK");
    small_school::Finish();
    ListStudents();
    pages.DrawStudentProgramPage(7);
    const int y = 20 + 3 * LH;
    const int x5 = X + (12 + 12 + 30 + 15) * TW;
    std::vector<TRecordedLine> expected{{X, y + 11 * LH - D, x5, y + 11 * LH - D}};
    // With no exam the table is the heading row alone: a top rule, five verticals one row tall,
    // and the bottom rule directly beneath. This is the same as TableLines with n = 0.
    for (int e : {X, X + 120, X + 240, X + 540, x5}) expected.push_back({e, y + 11 * LH - D, e, y + 12 * LH - D});
    expected.push_back({X, y + 12 * LH - D, x5, y + 12 * LH - D});
    EXPECT_EQ(surface.Lines, expected);
    ExpectText(QStringLiteral(": GÜL IŞIK"), X + 36 * TW, y + 2 * LH);
}

TEST_F(PreviewPagesTest, NotesOfTheChosenSetAreWrittenAndEmptyLinesSkipped)
{
    // Note k of the chosen set goes at y+(4+k)*LH, so note 1 lands at y+5LH and note 3 at y+7LH;
    // note 2 of set 1 stays empty.
    OptionRec.Notes(1, 1).Set("Sınava kimlik kartınızla geliniz.");
    OptionRec.Notes(1, 3).Set(std::string(150, 'A'));
    OptionRec.Notes(2, 2).Set("Başka set");
    pages.NoteSet = 1;
    ListStudents();
    pages.DrawStudentProgramPage(1);
    const int y = 20 + 3 * LH;
    ExpectText(QStringLiteral("Sınava kimlik kartınızla geliniz."), X + TW, y + 5 * LH);
    // A note longer than the line keeps every letter: two lines of smaller
    // letters inside its row, ending a letter before the paper's edge.
    const auto half = surface.All(QString(75, QLatin1Char('A')));
    ASSERT_EQ(half.size(), 2u);
    for (const TRecordedText& t : half) {
        EXPECT_EQ(t.X, X + TW);
        // 75 letters starting at 110 must end by 790, so ScaleX is at most 680/750, about 0.91.
        EXPECT_LE(t.X + 75 * TW * t.ScaleX, PW - TW);
        EXPECT_GE(t.Y, y + 7 * LH - D);
        // Both halves share the 30-pixel row that starts at y+7LH-D.
        EXPECT_LE(t.Y + TH * t.ScaleY, y + 8 * LH - D);
    }
    EXPECT_EQ(surface.Find(QStringLiteral("Başka set")), nullptr);
    // The empty second note must not produce an empty draw call.
    for (const auto& t : surface.Texts) EXPECT_FALSE(t.Text.isEmpty());
}

// ---- Collectors -------------------------------------------------------------------------

TEST_F(PreviewPagesTest, CollectorsListEachExamDutyAndLessonOnce)
{
    using namespace small_school;
    // A second entry of student 1 in exam 1 is not listed again.
    AddEntry(Exam(1), 1, 3);
    // There is one row per exam even with two entries, and the entry kept is number 1.
    const auto st = CollectStudentExams(1);
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].Exam, 1);
    EXPECT_EQ(st[0].Entry, 1);
    EXPECT_EQ(st[1].Exam, 2);

    // Teacher 1: exam 1 slots 1 and 3, its commission seat, then exam 2.
    const auto duties = CollectTeacherDuties(1);
    ASSERT_EQ(duties.size(), 5u);
    // Columns are Exam, Lesson, Room and Kind. Kind 1 rows carry a room slot with lesson 0; kind 2
    // rows carry a lesson with room 0.
    const int expected[][4] = {{1, 0, 1, 1}, {1, 0, 3, 1}, {1, 1, 0, 2}, {2, 0, 3, 1}, {2, 2, 0, 2}};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(duties[k].Exam, expected[k][0]) << k;
        EXPECT_EQ(duties[k].Lesson, expected[k][1]) << k;
        EXPECT_EQ(duties[k].Room, expected[k][2]) << k;
        EXPECT_EQ(duties[k].Kind, expected[k][3]) << k;
    }
    // Both invigilators of one slot: one row.
    Exam(2).T2(2) = 1;
    EXPECT_EQ(CollectTeacherDuties(1).size(), 5u);
    AddTeacher(5, "YENİ ÖĞRETMEN");
    Finish();
    // A teacher added after the school is built, and given nothing, has no duty.
    EXPECT_FALSE(TeacherHasDuty(5));
    EXPECT_TRUE(TeacherHasDuty(3));
}

// ---- Duty letter --------------------------------------------------------------------------

TEST_F(PreviewPagesTest, DutyLetterPlacesLetterPartsAndOneRowPerDuty)
{
    pages.NoteSet = 2;
    // The letter number and the note set are page fields, set before the draw.
    pages.Number = QStringLiteral("2025/41");
    OptionRec.Notes(2, 1).Set("Görev yerinizde 15 dakika önce bulununuz.");
    pages.DrawDutyLetterPage(1);
    // Letters use the unscaled row height LH.
    EXPECT_EQ(pages.RH, LH);
    const int y = 20 + 3 * LH;
    ExpectText(QStringLiteral("SINAV GÖREVİ"), Centred(QStringLiteral("SINAV GÖREVİ")), y, true);
    // Labels sit one letter in, at 110; their values sit eight letters in, at 180.
    ExpectText(QStringLiteral("Sayı"), X + TW, y + LH, true);
    ExpectText(QStringLiteral("Konu"), X + TW, y + 2 * LH, true);
    ExpectText(QStringLiteral("Adı Soyadı : HASAN KAYA"), Centred(QStringLiteral("Adı Soyadı : HASAN KAYA")),
               y + 3 * LH, true);
    ExpectText(QStringLiteral(": 2025/41"), X + 8 * TW, y + LH);
    ExpectText(QStringLiteral(": Sınav Göreviniz Hk."), X + 8 * TW, y + 2 * LH);
    ExpectText(QStringLiteral("Görev yerinizde 15 dakika önce bulununuz."), X + TW, y + 5 * LH);
    ExpectText(QStringLiteral("Okul Müdürü"), X + 3 * (PW / 5), y + 9 * LH);

    // Widths of 10, 8, 28, 12 and 12 letters give edges at 100, 200, 280, 560, 680 and 800, the
    // last on the page edge.
    const int x2 = X + 10 * TW, x3 = x2 + 8 * TW, x4 = x3 + 28 * TW, x5 = x4 + 12 * TW, x6 = x5 + 12 * TW;
    // The heading row is 12 rows under the title, followed by the five rows of
    // CollectTeacherDuties(1).
    EXPECT_EQ(surface.Lines, TableLines(y, LH, 12, 5, {X, x2, x3, x4, x5, x6}));
    // A 12-letter heading in a 12-letter column has offset 0, so it starts at x5.
    ExpectText(QStringLiteral("Sınav Görevi"), x5 + (12 * TW - 12 * TW) / 2, y + 12 * LH);
    // Rows: A101 and A103 invigilations, MATEMATİK commission, A103, FİZİK.
    const struct {
        int e;
        QString date, lesson, room, kind;
    } rows[] = {
        {1, QStringLiteral("09.12.2025"), QString(), QStringLiteral("A101"), QStringLiteral("Gözetmen")},
        {3, QStringLiteral("09.12.2025"), QStringLiteral("MATEMATİK"), QString(), QStringLiteral("Komisyon")},
        {5, QStringLiteral("10.12.2025"), QStringLiteral("FİZİK"), QString(), QStringLiteral("Komisyon")},
    };
    for (const auto& r : rows) {
        // Duty row e sits at y+(e+12)*LH, one row per duty in the collector's order.
        const int ry = y + (r.e + 12) * LH;
        // The texts on one row are listed in drawing order as "X:text", so both position and order
        // are compared.
        std::vector<QString> at;
        for (const auto& t : surface.Texts)
            if (t.Y == ry) at.push_back(QString::number(t.X) + QLatin1Char(':') + t.Text);
        // Every letter of this surface is as wide as "O", so a ten-letter date is wider than its
        // column: it is drawn whole in narrower letters (a font's digits are narrower and fit).
        std::vector<QString> want{QString::number(X + TW) + QLatin1Char(':') + r.date,
                                  QString::number(x2 + TW) + QLatin1Char(':') +
                                      (r.e == 5 ? QStringLiteral("10:40") : QStringLiteral("09:00"))};
        // Each of these rows fills either the lesson or the room, never both.
        if (!r.lesson.isEmpty()) want.push_back(QString::number(x3 + TW) + QLatin1Char(':') + r.lesson);
        if (!r.room.isEmpty()) want.push_back(QString::number(x4 + TW) + QLatin1Char(':') + r.room);
        want.push_back(QString::number(x5 + TW) + QLatin1Char(':') + r.kind);
        EXPECT_EQ(at, want) << r.e;
    }
    // Without DoublePrint the letter is drawn only once.
    EXPECT_EQ(surface.All(QStringLiteral("SINAV GÖREVİ")).size(), 1u);
}

TEST_F(PreviewPagesTest, ALongTextKeepsEveryLetterInsideItsCellAndThePaper)
{
    // The renamed room has 18 letters, 180 pixels, in a 120-pixel column.
    for (RoomType& r : RoomList)
        if (r.Room.Get() == "A101") r.Room.Set("FİZİK LABORATUVARI");
    OptionRec.Header2.Set(std::string(100, 'K')); // wider than the page
    pages.NoteSet = 2;
    OptionRec.Notes(2, 1).Set(std::string(150, 'N'));
    pages.DrawDutyLetterPage(1);
    const int y = 20 + 3 * LH;
    const int x2 = X + 10 * TW, x3 = x2 + 8 * TW, x4 = x3 + 28 * TW, x5 = x4 + 12 * TW, x6 = x5 + 12 * TW;
    // The room is drawn whole in narrower letters, ending before the rule of "Sınav Görevi".
    const TRecordedText* room = surface.Find(QStringLiteral("FİZİK LABORATUVARI"));
    ASSERT_NE(room, nullptr);
    // The room starts at 570 and must end by 678 (x5 minus TW/4, which is 2 in integer pixels), so
    // ScaleX can be at most about 0.6 while staying at or above MinScale.
    EXPECT_EQ(room->X, x4 + TW);
    EXPECT_EQ(room->Y, y + 13 * LH);
    EXPECT_LT(room->ScaleX, 1.0);
    EXPECT_GE(room->ScaleX, TPageSurface::MinScale);
    // A full letter height means the room stays on one line.
    EXPECT_EQ(room->ScaleY, 1.0);
    ExpectText(QStringLiteral("Gözetmen"), x5 + TW, y + 13 * LH);
    // Every text of the table ends before its column's right rule.
    const std::vector<int> edges{X, x2, x3, x4, x5, x6};
    for (const TRecordedText& t : surface.Texts) {
        // Skips the header, title and heading row, so only table cells are checked.
        if (t.Y <= y + 12 * LH) continue;
        // upper_bound finds the first edge right of the text's X, which is the rule closing its
        // column.
        const auto right = std::upper_bound(edges.begin(), edges.end(), t.X);
        ASSERT_NE(right, edges.end()) << t.Text.toStdString();
        EXPECT_LE(t.X + static_cast<int>(t.Text.size()) * TW * t.ScaleX, *right - TW / 4) << t.Text.toStdString();
    }
    // A header line wider than the page starts at its left edge, cut to the page.
    const TRecordedText* header = nullptr;
    for (const TRecordedText& t : surface.Texts)
        if (t.Text.startsWith(QLatin1Char('K')) && t.Text.count(QLatin1Char('K')) == t.Text.size()) header = &t;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->X, 0);
    // It is cut to the bold letters that fit across the page: 800/14 = 57.
    EXPECT_EQ(header->Text.size(), PW / 14);
    // A note runs on two lines to a letter before the paper's edge, every letter kept.
    QString note;
    for (const TRecordedText& t : surface.Texts)
        if (t.Text.startsWith(QLatin1Char('N'))) {
            EXPECT_EQ(t.X, X + TW);
            EXPECT_LE(t.X + t.Text.size() * TW * t.ScaleX, PW - TW);
            note += t.Text;
        }
    // Joined in drawing order, the pieces must give back all 150 letters.
    EXPECT_EQ(note, QString(150, QLatin1Char('N')));
}

// ---- Fitting a text to its span ------------------------------------------------------

struct FitCase {
    const char* Name;
    const char* Text;
    int Span;      // pixels from the text's left edge to where it must end
    int Lines;     // lines drawn
    bool Narrowed; // letters narrower than their own width
    bool Cut;      // the second line ends with "…"
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.Name; }

class PageTextFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PageTextFitTest, DrawsEveryLetterInsideTheSpanAndTheRow)
{
    const FitCase& c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    TRecordingSurface surface;
    // The row begins D above Top, so here it spans 195 to 225.
    constexpr int Left = 100, Top = 200, Step = 30;
    surface.TextOutFitted(Left, Top, Left + c.Span, Step, text);
    ASSERT_EQ(static_cast<int>(surface.Texts.size()), c.Lines);
    QString drawn;
    for (const TRecordedText& t : surface.Texts) {
        EXPECT_EQ(t.X, Left);
        EXPECT_LE(Left + t.Text.size() * TW * t.ScaleX, Left + c.Span) << t.Text.toStdString();
        EXPECT_EQ(t.ScaleX < 1.0, c.Narrowed) << t.ScaleX;
        // Not narrower than readable, for the letters' height.
        EXPECT_GE(t.ScaleX, TPageSurface::MinScale * t.ScaleY - 1e-9);
        // Inside the row, which begins a quarter letter above the text's top.
        EXPECT_GE(t.Y, Top - D);
        // The tolerance of 1e-9 absorbs floating-point rounding of the scaled height.
        EXPECT_LE(t.Y + TH * t.ScaleY, Top - D + Step + 1e-9);
        drawn += t.Text;
    }
    if (c.Lines == 1) {
        // A single line keeps both its text and its Top unchanged.
        EXPECT_EQ(surface.Texts[0].Y, Top);
        EXPECT_EQ(surface.Texts[0].Text, text);
    } else {
        EXPECT_LT(surface.Texts[0].Y, surface.Texts[1].Y);
    }
    const QString more = QStringLiteral("\u2026");
    EXPECT_EQ(drawn.endsWith(more), c.Cut);
    // Every letter is there, apart from the spaces where the lines break, up to the "…".
    QString letters = text;
    // Spaces are dropped on both sides because a break at a space removes that space.
    letters.remove(QLatin1Char(' '));
    QString got = drawn;
    got.remove(QLatin1Char(' '));
    if (c.Cut) {
        // After the ellipsis is chopped, the rest must be a strict prefix of the letters.
        got.chop(1);
        EXPECT_TRUE(letters.startsWith(got)) << got.toStdString();
        EXPECT_LT(got.size(), letters.size());
    } else {
        EXPECT_EQ(got, letters);
    }
}

// At 10 pixels a letter, 11 letters fill 110 exactly. 21 letters (210) and 10 letters (100) narrow
// onto one line in 170 and 80. 34 and 36 letters in 120 need two lines, the second case breaking
// inside a word. 79 letters in 60 do not fit even on two narrowed lines, so they end with the
// ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextFitTest,
    ::testing::Values(FitCase{"FitsAsItIs", "09:40-10:20", 110, 1, false, false},
                      FitCase{"NarrowedOnOneLine", "FİZİK LABORATUVARI 12", 170, 1, true, false},
                      FitCase{"HourNarrowed", "ÖĞLE 10:00", 80, 1, true, false},
                      FitCase{"TwoLinesAtASpace", "ÜST KAT ÇALIŞMA ŞUBESİ ODASI 12 İĞ", 120, 2, true, false},
                      FitCase{"TwoLinesInOneWord", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", 120, 2, true, false},
                      FitCase{"CutPastTwoLines",
                              "ÇOK ÇOK UZUN BİR AD ÇOK ÇOK UZUN BİR AD ÇOK ÇOK UZUN BİR AD ÇOK ÇOK UZUN BİR AD", 60, 2,
                              true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PreviewPagesTest, FitTextKeepsALetterAndItsAccentTogether)
{
    // "İ" written as I and a combining dot: one character, never split.
    const QString text = QStringLiteral("AI\u0307B");
    EXPECT_EQ(surface.FitText(text, 30), QStringLiteral("AI\u0307")); // 3 code units of 10 pixels
    EXPECT_EQ(surface.FitText(text, 25), QStringLiteral("A"));
    EXPECT_EQ(surface.FitText(text, 0), QString());
    EXPECT_EQ(surface.FitText(text, 40), text);
}

TEST_F(PreviewPagesTest, DoublePrintDrawsTheSameLetterAgainFromHalfThePage)
{
    pages.DoublePrint = true;
    pages.DrawDutyLetterPage(3);
    const auto titles = surface.All(QStringLiteral("SINAV GÖREVİ"));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].Y, 20 + 3 * LH);
    EXPECT_EQ(titles[1].Y, PH / 2 + 20 + 3 * LH);
    // The second half of the recorded texts repeats the first half at the same X, shifted down by
    // PH/2 = 600.
    const std::size_t half = surface.Texts.size() / 2;
    ASSERT_EQ(surface.Texts.size(), 2 * half);
    for (std::size_t k = 0; k < half; ++k) {
        EXPECT_EQ(surface.Texts[k].Text, surface.Texts[k + half].Text);
        EXPECT_EQ(surface.Texts[k].X, surface.Texts[k + half].X);
        EXPECT_EQ(surface.Texts[k + half].Y - surface.Texts[k].Y, PH / 2);
    }
    EXPECT_EQ(surface.Lines.size() % 2, 0u);
}

// ---- Class programme ---------------------------------------------------------------------

TEST_F(PreviewPagesTest, ClassProgrammeListsEachLessonAndDateOnce)
{
    using namespace small_school;
    ExamType& e3 = AddExam(3, "2. YAZILI");
    e3.ExDate = 46000; // the date of exam 1
    e3.ExHour.Set("13:00");
    AddEntry(e3, 2, 1); // lesson 1 again on that date: no new row
    ExamType& e4 = AddExam(4, "TELAFİ SINAVI ÇOK UZUN BİR AÇIKLAMA METNİ");
    e4.ExDate = 46010;
    e4.ExHour.Set("11:00");
    AddEntry(e4, 1, 1); // lesson 1 on another date: a row
    Finish();

    // Exam 3 folds into exam 1's row because it has the same lesson and date; exam 4 adds a row of
    // its own.
    const auto rows = CollectClassExams(1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Exam, 1);
    EXPECT_EQ(rows[1].Exam, 2);
    EXPECT_EQ(rows[2].Exam, 4);

    pages.Number = QStringLiteral("12");
    pages.DrawClassProgramPage(1);
    const int y = 20 + 3 * LH;
    // Widths of 12, 12, 40 and 12 letters give edges at 100, 220, 340, 740 and 860, past the
    // 800-pixel page.
    const int x2 = X + 12 * TW, x3 = x2 + 12 * TW, x4 = x3 + 40 * TW, x5 = x4 + 12 * TW;
    EXPECT_EQ(surface.Lines, TableLines(y, LH, 12, 3, {X, x2, x3, x4, x5}));
    ExpectText(QStringLiteral("SINAV PROGRAMI"), Centred(QStringLiteral("SINAV PROGRAMI")), y, true);
    ExpectText(QStringLiteral("Sınıfın Adı : 9-A"), Centred(QStringLiteral("Sınıfın Adı : 9-A")), y + 3 * LH, true);
    ExpectText(QStringLiteral(": Sınav Programı"), X + 8 * TW, y + 2 * LH);
    // An 8-letter heading centred in a 12-letter column has offset 20.
    ExpectText(QStringLiteral("Açıklama"), x4 + (12 * TW - 8 * TW) / 2, y + 12 * LH);
    // A description runs on past the table's edge whole, narrowed only to end
    // before the paper's edge.
    pages.PageWidth = x5 + 20 * TW;
    surface.Clear();
    pages.DrawClassProgramPage(1);
    ExpectText(QStringLiteral("1. YAZILI MATEMATİK"), x4 + TW, y + 13 * LH);
    // The merged row shows exam 1's hour, not exam 3's.
    ExpectText(QStringLiteral("09:00"), x2 + TW, y + 13 * LH); // the first exam's hour
    const TRecordedText* long_ = surface.Find(QStringLiteral("TELAFİ SINAVI ÇOK UZUN BİR AÇIKLAMA METNİ"));
    ASSERT_NE(long_, nullptr);
    // Exam 4 is the third data row, at y+15LH.
    EXPECT_EQ(long_->Y, y + 15 * LH);
    EXPECT_LT(long_->ScaleX, 1.0);
    // It must end by 1050, one letter before the widened edge.
    EXPECT_LE(long_->X + long_->Text.size() * TW * long_->ScaleX, pages.PageWidth - TW);
    EXPECT_EQ(surface.Find(QStringLiteral("2. YAZILI")), nullptr);
}

TEST_F(PreviewPagesTest, AClassWithoutEntriesGetsTheHeaderLinesOnly)
{
    small_school::AddClss(4, 1, "9-C");
    small_school::Finish();
    // Class 4 has no entries, so only the three bold header lines are drawn, at 20, 50 and 80,
    // with no title, table or rules.
    pages.DrawClassProgramPage(4);
    ASSERT_EQ(surface.Texts.size(), 3u);
    EXPECT_EQ(surface.Texts[0].Text, QStringLiteral("T.C."));
    EXPECT_EQ(surface.Texts[2].Y, 20 + 2 * LH);
    for (const auto& t : surface.Texts) EXPECT_TRUE(t.Bold);
    EXPECT_TRUE(surface.Lines.empty());
}

// ---- Print ranges ------------------------------------------------------------------------------

struct RangeCase {
    const char* Name;
    int Kind, Range, Selected, Count;
    std::vector<int> Rows;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }

class PrintRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PrintRangeTest, GivesOneJobPerPageOrItem)
{
    const RangeCase& c = GetParam();
    // The expected rows are the starting row of each print job, in print order.
    EXPECT_EQ(PrintJobRows(c.Kind, c.Range, c.Selected, c.Count), c.Rows);
}

// Kind 1 prints four cards a page, so each job starts a page: 1, 5, 9, 13. Starting from row 6
// begins at the next page, 9, while starting from row 5 includes its own page. The other kinds
// give one job per row. No range, an empty list, or a selection past Count gives no jobs.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintRangeTest,
    ::testing::Values(RangeCase{"CardsSelectionRow7", 1, PrintRange::Selection, 7, 13, {7}},
                      RangeCase{"CardsFromRow6SkipsItsOwnPage", 1, PrintRange::FromSelection, 6, 13, {9, 13}},
                      RangeCase{"CardsFromRow5", 1, PrintRange::FromSelection, 5, 13, {5, 9, 13}},
                      RangeCase{"CardsAllOf9", 1, PrintRange::All, 3, 9, {1, 5, 9}},
                      RangeCase{"Cards3000EntriesAre750Jobs", 1, PrintRange::All, 1, 3000,
                                [] {
                                    std::vector<int> v;
                                    // This yields 3000/4 = 750 page starts: 1, 5, …, 2997.
                                    for (int r = 1; r <= 3000; r += 4) v.push_back(r);
                                    return v;
                                }()},
                      RangeCase{"ProgrammeSelection", 2, PrintRange::Selection, 3, 5, {3}},
                      RangeCase{"ProgrammeFromRow3", 2, PrintRange::FromSelection, 3, 5, {3, 4, 5}},
                      RangeCase{"ClassesAll", 3, PrintRange::All, 2, 3, {1, 2, 3}},
                      RangeCase{"LettersFromTheLastRow", 4, PrintRange::FromSelection, 4, 4, {4}},
                      RangeCase{"NoRangeChosen", 2, PrintRange::None, 1, 5, {}},
                      RangeCase{"EmptyList", 1, PrintRange::All, 1, 0, {}},
                      RangeCase{"SelectionOutsideTheList", 4, PrintRange::Selection, 7, 4, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
