/*
 * Lays out and draws the four preview documents on the surface Canvas points to, sized in letter
 * widths and heights measured there. Each public page routine first measures the letter, sets X
 * from the kind's left margin and starts Y at 20. The private routines then draw the header,
 * labels, notes, signature and ruled table, all placed from the shared running Y. The column edges
 * X1 to X6, RH and the table's top and bottom rules stay in the object after drawing. Canvas must
 * be set before any page routine runs, and ApplyPrintFont should run first so the font and
 * ver_Ratio match the kind.
 */
#include "PreviewPages.h"

#include <QDate>
#include <QImage>
#include <QImageReader>

#include <cmath>

#include "FileUtil.h"
#include "OptionRec.h"
#include "PageSurface.h"
#include "PrintCollectors.h"
#include "PrintJobs.h"
#include "QueryObj.h"

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Nearest integer, halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace

int TPreviewPages::ItemAt(int row) const
{
    // Rows are counted from 1: with three items, row 3 reads Items[2], while row 0 and row 4 give
    // 0.
    return row >= 1 && row <= ItemCount() ? Items[static_cast<std::size_t>(row - 1)] : 0;
}

void TPreviewPages::ApplyPrintFont(int kind)
{
    // The settings hold percentages: a vertical scale of 120 gives a ratio of 1.2. The ratios are
    // taken even when no Canvas is set; only the font waits for one.
    ver_Ratio = OptionRec.VertScale(kind) / 100.0;
    hor_Ratio = OptionRec.HorzScale(kind) / 100.0;
    if (Canvas != nullptr) Canvas->SetFont(Text(OptionRec.FontName(kind).Get()), OptionRec.FontSize(kind));
}

QString TPreviewPages::DateText(TDate date)
{
    // A TDate counts days from 30.12.1899 as day 0, and floor drops the time of day: 2.75 gives
    // 01.01.1900, and -0.5 gives 29.12.1899.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date))).toString(QStringLiteral("dd.MM.yyyy"));
}

QImage TPreviewPages::LoadPhoto(const StudentType& student, const QSize& box)
{
    const std::string stored = student.photo.Get();
    if (stored.empty()) return {};
    const std::string path = ResolvePath(stored);
    if (!FileExists(path)) return {};
    QImageReader reader(QString::fromStdString(path));
    // Lets the reader apply the orientation stored in the image file, so a rotated camera photo is
    // drawn upright.
    reader.setAutoTransform(true);
    // A large photo is decoded straight to the size it is drawn at.
    const QSize size = reader.size();
    // Only when both sides exceed the box is the photo decoded at the box's size, aspect ratio not
    // kept: 1200x1600 into a 100x140 box decodes as 100x140, while 80x1600 is read whole.
    if (box.isValid() && size.isValid() && size.width() > box.width() && size.height() > box.height())
        reader.setScaledSize(box);
    return reader.read(); // null when the file cannot be read
}

void TPreviewPages::Measure()
{
    TW = Canvas->MeasureLetterWidth();
    TH = Canvas->MeasureLetterHeight();
    // Integer arithmetic: a letter height of 13 gives a line height of 19.
    LH = TH * 3 / 2;
}

void TPreviewPages::CellText(int left, int right, int y, const QString& text)
{
    // A letter in from the left rule, ending a quarter letter before the right one.
    Canvas->TextOutFitted(left + TW, y, right - TW / 4, RH, text);
}

void TPreviewPages::LineText(int x, int y, int step, const QString& text)
{
    // Every line ends one letter width before the paper's right edge, whatever x it starts at.
    Canvas->TextOutFitted(x, y, PageWidth - TW, step, text);
}

void TPreviewPages::DrawDocumentHeader(int step)
{
    Canvas->SetBold(true);
    // The three header lines are centred across the whole page, ignoring the left margin X; Y then
    // moves down three steps, so later parts start below the header.
    Canvas->DrawCentredText(0, Y, PageWidth, Text(OptionRec.Header1.Get()));
    Canvas->DrawCentredText(0, Y + step, PageWidth, Text(OptionRec.Header2.Get()));
    Canvas->DrawCentredText(0, Y + 2 * step, PageWidth, Text(OptionRec.Header3.Get()));
    Canvas->SetBold(false);
    Y += 3 * step;
}

void TPreviewPages::DrawSignatureBlock(int step, int firstLine)
{
    // The signature starts three fifths across the page plus the margin: with a width of 1000 and
    // X of 30, at 630. Y is left unchanged.
    const int x = X + 3 * (PageWidth / 5);
    LineText(x, Y + firstLine * step, step, Text(OptionRec.SignTitle1.Get()));
    LineText(x, Y + (firstLine + 1) * step, step, Text(OptionRec.SignName1.Get()));
}

void TPreviewPages::DrawNotes()
{
    // Note j goes on text row j + 4 under Y, in the RH set by the calling document; an empty note
    // is skipped but keeps its row.
    for (int j = 1; j <= NoteLines; ++j) {
        const QString line = Text(OptionRec.Notes(NoteSet, j).Get());
        if (!line.isEmpty()) LineText(X1 + TW, Y + (j + 4) * RH, RH, line);
    }
}

void TPreviewPages::DrawPhoto(const StudentType& student)
{
    // The photo box in pixels of this surface: an eighth of the page across, a tenth down.
    const QRect box(X, Y, PageWidth / 8, PageHeight / 10);
    const QImage photo = LoadPhoto(student, box.size());
    // Without a readable photo the box stays blank.
    if (photo.isNull()) return;
    Canvas->StretchDraw(box, photo);
}

// ---- Entry cards --------------------------------------------------------------

void TPreviewPages::DrawEntryCardPage(int r)
{
    // Measure has to come first, since the margin below is counted in letter widths.
    Measure();
    const ExamType* exam = ExamList.ByNo(exam_no);
    // When the exam is not found the count is 0 and no card is drawn.
    const int count = exam != nullptr ? exam->EntryCount() : 0;
    const int first = CardPageFirstRow(r);
    Y = 20;
    // At most CardsPerPage cards, and none past the exam's last entry.
    for (int i = first; i < first + CardsPerPage && i <= count; ++i) {
        X = TW * OptionRec.LeftMargin(DocKind::EntryCards);
        // Each card adds a 20-pixel gap above itself; DrawEntryCard then moves Y by three header
        // lines plus eleven lines.
        Y += 20;
        DrawEntryCard(i);
    }
}

void TPreviewPages::DrawEntryCard(int i)
{
    // Reached only from the loop above, which runs only when the exam was found.
    const ExamType& exam = *ExamList.ByNo(exam_no);
    DrawDocumentHeader(LH);
    Canvas->SetBold(true);
    Canvas->DrawCentredText(0, Y + LH / 2, PageWidth, QStringLiteral("SINAVA GİRİŞ KARTI"));
    const int labelX = X + PageWidth / 4;
    const QString labels[] = {QStringLiteral("ADI SOYADI"), QStringLiteral("ÖĞRENCİ NO"), QStringLiteral("SINIFI"),
                              QStringLiteral("DERSİN ADI"), QStringLiteral("SINAV YERİ")};
    for (int k = 0; k < 5; ++k) Canvas->TextOut(labelX, Y + (k + 2) * LH, labels[k]);
    Canvas->SetBold(false);

    const StudentType* s = StudentList.ByNo(exam.SN(i));
    // An entry without a seat has no room: slot 0 names none.
    const int slot = exam.PT(i) ? exam.KR(i) : 0;
    // A slot outside 1 to SlotCount also gives room 0.
    const int room = slot >= 1 && slot <= exam.SlotCount() ? exam.RN(slot) : 0;
    const QString values[] = {
        s != nullptr ? Text(s->Name.Get()) : QString(),
        s != nullptr ? Text(s->Id.Get()) : QString(),
        s != nullptr ? Text(QueryObj.ClssName(s->Clss)) : QString(),
        Text(QueryObj.LessonName(exam.LN(i))),
        Text(QueryObj.RoomName(room)),
    };
    // The values start twelve letters right of the labels.
    const int valueX = labelX + 12 * TW;
    for (int k = 0; k < 5; ++k) LineText(valueX, Y + (k + 2) * LH, LH, QStringLiteral(": ") + values[k]);
    if (s != nullptr) DrawPhoto(*s);
    DrawSignatureBlock(LH, 8);
    Y += 11 * LH;
}

// ---- Student programme ----------------------------------------------------------

void TPreviewPages::DrawStudentProgramPage(int p)
{
    Measure();
    X = TW * OptionRec.LeftMargin(DocKind::StudentProgram);
    Y = 20;
    // A row outside the list gives 0, and nothing but the measuring is done.
    const int studentNo = ItemAt(p);
    if (StudentList.ByNo(studentNo) != nullptr) DrawStudentProgram(studentNo);
}

void TPreviewPages::DrawStudentProgram(int studentNo)
{
    const StudentType& s = *StudentList.ByNo(studentNo);
    // Rows are scaled by the kind's vertical ratio and rounded halves to even: a line height of 19
    // at ratio 1.5 gives 28.5, so 28.
    RH = RoundEven(LH * ver_Ratio);
    DrawDocumentHeader(RH);
    DrawPhoto(s);
    const std::vector<TStudentExam> exams = CollectStudentExams(studentNo);
    const int n = static_cast<int>(exams.size());

    Canvas->SetBold(true);
    Canvas->DrawCentredText(0, Y, PageWidth, QStringLiteral("SINAV PROGRAMI"));
    Canvas->TextOut(X + 24 * TW, Y + RH, QStringLiteral("Öğrenci No"));
    Canvas->TextOut(X + 24 * TW, Y + 2 * RH, QStringLiteral("Adı Soyadı"));
    Canvas->TextOut(X + 24 * TW, Y + 3 * RH, QStringLiteral("Sınıfı"));
    Canvas->SetBold(false);
    LineText(X + 36 * TW, Y + RH, RH, QStringLiteral(": ") + Text(s.Id.Get()));
    LineText(X + 36 * TW, Y + 2 * RH, RH, QStringLiteral(": ") + Text(s.Name.Get()));
    LineText(X + 36 * TW, Y + 3 * RH, RH, QStringLiteral(": ") + Text(QueryObj.ClssName(s.Clss)));

    X1 = X;
    // Column widths in letters: 12 for the date, 12 for the hour, 30 for the lesson, 15 for the
    // room.
    X2 = X1 + 12 * TW;
    X3 = X2 + 12 * TW;
    X4 = X3 + 30 * TW;
    X5 = X4 + 15 * TW;
    DrawNotes();
    DrawSignatureBlock(RH, 9);

    // Headings on text row 11 under Y, one table row per exam below them.
    DrawTableFrame(
        11, n, {X1, X2, X3, X4, X5},
        {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Dersin Adı"), QStringLiteral("Sınav Yeri")});
    for (int e = 1; e <= n; ++e) {
        const TStudentExam& row = exams[static_cast<std::size_t>(e - 1)];
        const ExamType& exam = *ExamList.ByNo(row.Exam);
        // Exam e goes on text row e + 11, so the first exam sits right under the headings on row
        // 11.
        const int y = Y + (e + 11) * RH;
        const int slot = exam.PT(row.Entry) ? exam.KR(row.Entry) : 0;
        const int room = slot >= 1 && slot <= exam.SlotCount() ? exam.RN(slot) : 0;
        CellText(X1, X2, y, DateText(exam.ExDate));
        CellText(X2, X3, y, Text(exam.ExHour.Get()));
        CellText(X3, X4, y, Text(QueryObj.LessonName(exam.LN(row.Entry))));
        CellText(X4, X5, y, Text(QueryObj.RoomName(room)));
    }
}

// The ruled table under a programme or letter: headings on text row `firstRow`
// (in RH below Y), then `rows` rows, each rule a quarter letter above its text.
void TPreviewPages::DrawTableFrame(int firstRow, int rows, const std::vector<int>& edges,
                                   const std::vector<QString>& headings)
{
    // Each rule sits a quarter letter above the text of its row. With Y 100, RH 20, TH 12,
    // firstRow 11 and two rows: top 317, inner rules 337 and 357, bottom 377.
    const int d = TH / 4;
    const int right = edges.back();
    const int top = Y + firstRow * RH - d;
    const int bottom = Y + (rows + firstRow + 1) * RH - d;
    TableTop = top;
    TableBottom = bottom;
    Canvas->DrawLine(X, top, right, top);
    for (int edge : edges) Canvas->DrawLine(edge, top, edge, bottom);
    // Headings go between neighbouring edges; extra edges or extra headings beyond the pairs are
    // left out.
    for (std::size_t c = 0; c + 1 < edges.size() && c < headings.size(); ++c)
        Canvas->DrawCentredText(edges[c], Y + firstRow * RH, edges[c + 1] - edges[c], headings[c]);
    // With zero rows only the heading box is ruled, top and bottom one row apart.
    for (int e = 1; e <= rows; ++e) {
        const int y = Y + (e + firstRow) * RH - d;
        Canvas->DrawLine(edges.front(), y, right, y);
    }
    Canvas->DrawLine(X, bottom, right, bottom);
}

// ---- Letters --------------------------------------------------------------------

// Title, number, subject, addressee, notes and signature of a letter; Y is below the header.
void TPreviewPages::DrawLetterTop(const QString& title, const QString& addressee, const QString& subject)
{
    Canvas->SetBold(true);
    Canvas->DrawCentredText(0, Y, PageWidth, title);
    Canvas->TextOut(X + TW, Y + RH, QStringLiteral("Sayı"));
    Canvas->TextOut(X + TW, Y + 2 * RH, QStringLiteral("Konu"));
    Canvas->DrawCentredText(0, Y + 3 * RH, PageWidth, addressee);
    Canvas->SetBold(false);
    LineText(X + 8 * TW, Y + RH, RH, QStringLiteral(": ") + Number);
    LineText(X + 8 * TW, Y + 2 * RH, RH, subject);
    DrawNotes();
    // Notes fill rows from 5 down and the signature takes rows 9 and 10, both counted from the Y
    // below the header.
    DrawSignatureBlock(RH, 9);
}

void TPreviewPages::DrawDutyLetterPage(int teacherNo)
{
    Measure();
    // An unknown teacher gives an empty page, after the letter is measured.
    if (TeacherList.ByNo(teacherNo) == nullptr) return;
    X = TW * OptionRec.LeftMargin(DocKind::DutyLetters);
    Y = 20;
    DrawDutyLetter(teacherNo);
    if (DoublePrint) {
        X = TW * OptionRec.LeftMargin(DocKind::DutyLetters);
        // The second copy starts 20 pixels below the middle of the page, with its own header.
        Y = PageHeight / 2 + 20;
        DrawDutyLetter(teacherNo);
    }
}

void TPreviewPages::DrawDutyLetter(int teacherNo)
{
    const TeacherType& t = *TeacherList.ByNo(teacherNo);
    // Letter rows are one and a half letters high and take no vertical scale, unlike the student
    // programme.
    RH = TH * 3 / 2;
    DrawDocumentHeader(RH);
    const std::vector<TDutyRow> duties = CollectTeacherDuties(teacherNo);
    const int n = static_cast<int>(duties.size());
    X1 = X;
    X2 = X1 + 10 * TW;
    X3 = X2 + 8 * TW;
    X4 = X3 + 28 * TW;
    X5 = X4 + 12 * TW;
    X6 = X5 + 12 * TW;
    DrawLetterTop(QStringLiteral("SINAV GÖREVİ"), QStringLiteral("Adı Soyadı : ") + Text(t.Name.Get()),
                  QStringLiteral(": Sınav Göreviniz Hk."));
    DrawTableFrame(12, n, {X1, X2, X3, X4, X5, X6},
                   {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Dersin Adı"),
                    QStringLiteral("Sınav Yeri"), QStringLiteral("Sınav Görevi")});
    for (int e = 1; e <= n; ++e) {
        const TDutyRow& row = duties[static_cast<std::size_t>(e - 1)];
        const ExamType& exam = *ExamList.ByNo(row.Exam);
        // Duty e goes on text row e + 12, under the headings on row 12.
        const int y = Y + (e + 12) * RH;
        CellText(X1, X2, y, DateText(exam.ExDate));
        CellText(X2, X3, y, Text(exam.ExHour.Get()));
        // A lesson or room of 0 leaves its cell blank.
        if (row.Lesson != 0) CellText(X3, X4, y, Text(QueryObj.LessonName(row.Lesson)));
        if (row.Room != 0) CellText(X4, X5, y, Text(QueryObj.RoomName(row.Room)));
        CellText(X5, X6, y, QString::fromUtf8(DutyKindName(row.Kind)));
    }
}

void TPreviewPages::DrawClassProgramPage(int clssNo)
{
    Measure();
    if (ClssList.ByNo(clssNo) == nullptr) return;
    X = TW * OptionRec.LeftMargin(DocKind::ClassProgram);
    Y = 20;
    DrawClassProgram(clssNo);
}

void TPreviewPages::DrawClassProgram(int clssNo)
{
    RH = TH * 3 / 2;
    DrawDocumentHeader(RH);
    const std::vector<TClassExam> exams = CollectClassExams(clssNo);
    const int n = static_cast<int>(exams.size());
    // No exams: the title, notes, signature and table are all left out.
    if (n == 0) return; // the header alone
    X1 = X;
    X2 = X1 + 12 * TW;
    X3 = X2 + 12 * TW;
    X4 = X3 + 40 * TW;
    X5 = X4 + 12 * TW;
    DrawLetterTop(QStringLiteral("SINAV PROGRAMI"), QStringLiteral("Sınıfın Adı : ") + Text(QueryObj.ClssName(clssNo)),
                  QStringLiteral(": Sınav Programı"));
    DrawTableFrame(
        12, n, {X1, X2, X3, X4, X5},
        {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Dersin Adı"), QStringLiteral("Açıklama")});
    for (int e = 1; e <= n; ++e) {
        const TClassExam& row = exams[static_cast<std::size_t>(e - 1)];
        const ExamType& exam = *ExamList.ByNo(row.Exam);
        const int y = Y + (e + 12) * RH;
        CellText(X1, X2, y, DateText(exam.ExDate));
        CellText(X2, X3, y, Text(exam.ExHour.Get()));
        CellText(X3, X4, y, Text(QueryObj.LessonName(row.Lesson)));
        // The description runs on past the table's edge, up to the paper's.
        LineText(X4 + TW, y, RH, Text(exam.ExImp.Get()));
    }
}
