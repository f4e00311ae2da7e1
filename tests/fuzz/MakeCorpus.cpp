// Writes the seed corpus of the fuzzing harnesses (tests/fuzz/corpus/<reader>/)
// with the program's own writers: a small school's data files, its archive and
// old-format files, timetable files, workbooks, a Word paper and a photo.
// Run by hand when a reader's format changes:  fuzz_make_corpus tests/fuzz/corpus

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CvtFiles.h"
#include "DataArchive.h"
#include "DataTypes.h"
#include "ExcelWorkbook.h"
#include "FileUtil.h"
#include "FuzzParts.h"
#include "IOFiles.h"
#include "OldFormat.h"
#include "PaperTemplate.h"
#include "ProgramLocale.h"
#include "SmallSchool.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path)
{
    std::string bytes;
    if (ReadFileBytes(path, bytes) != ReadResult::Ok) bytes.clear();
    return bytes;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) out += (k == 0 ? "" : std::string(FuzzPartSeparator)) + parts[k];
    return out;
}

void Seed(const std::string& root, const std::string& reader, const std::string& name, const std::string& bytes)
{
    fs::create_directories(root + "/" + reader);
    WriteFileAtomic(root + "/" + reader + "/" + name, bytes);
}

// The small school saved as a data set under base; returns the data folder.
std::string SaveSmallSchool(const std::string& base, bool withExams)
{
    ClearDataLists();
    ProgList.Clear();
    IO.Reset();
    BasePath = base;
    DataPath = base + "01/";
    IO.LoadAll();
    BuildSmallSchool();
    if (!withExams) ExamList.Clear();
    IO.SaveAll();
    return DataPath;
}

void DataSeeds(const std::string& root)
{
    for (const bool exams : {false, true}) {
        TempFolder dir;
        const std::string data = SaveSmallSchool(dir.Str(), exams);
        std::vector<std::string> parts = {Read(dir.Str() + "prog.plr2"), Read(data + "option.plr2"), ""};
        for (const char* f : {"lesson", "clss", "level", "student", "common", "exam", "room", "teacher"})
            parts.push_back(Read(data + f + ".plr2"));
        Seed(root, "datafiles", exams ? "okul-sinavli" : "okul", Join(parts));

        SetBackupFileNames(data);
        WriteSizesFile(data);
        PackDataFiles(dir.Str() + "yedek.zip");
        Seed(root, "archive", exams ? "yedek-sinavli.zip" : "yedek.zip", Read(dir.Str() + "yedek.zip"));

        // The previous generation's files hold the same records; its exam lacks the commission.
        std::vector<std::string> old;
        for (const char* f : {"lesson", "level", "clss", "student", "room", "teacher", "common"})
            old.push_back(Read(data + f + ".plr2"));
        std::string examOld;
        for (const ExamType& e : ExamList) examOld.append(reinterpret_cast<const char*>(&e), OldExamSize);
        old.push_back(examOld);
        Seed(root, "oldformat", exams ? "eski-sinavli" : "eski", Join(old));
    }
    // One commit record left by a cut-off save, naming two files.
    TempFolder dir;
    const std::string data = SaveSmallSchool(dir.Str(), false);
    std::vector<std::string> parts = {Read(dir.Str() + "prog.plr2"), Read(data + "option.plr2"),
                                      "PELORIN-COMMIT 1\n2\nlesson.plr2\nroom.plr2\nEND 00000000\n"};
    Seed(root, "datafiles", "yarim-kayit", Join(parts));
    ClearDataLists();
    ProgList.Clear();
}

void TimetableSeeds(const std::string& root)
{
    CvtRecord teacher = CvtTeacher(1, "AYŞE KAYA", "KAYA");
    teacher.Int(CvtScheduleOffset(0, 0), 1).Int(CvtScheduleOffset(2, 5), 2);
    const std::vector<std::vector<CvtRecord>> files = {
        {CvtProg(0, "2026 GÜZ", true), CvtProg(1, "2026 BAHAR", false)},
        {CvtLesson(1, "MATEMATİK", "MAT"), CvtLesson(2, "FİZİK", "FİZ")},
        {CvtClss(1, "9/A"), CvtClss(2, "10/B")},
        {teacher},
        {CvtCommon(1, 1, {1, 2}), CvtCommon(2, 2, {2})},
    };
    std::vector<std::string> parts;
    for (const auto& recs : files) {
        std::string bytes;
        for (const CvtRecord& r : recs) bytes += r.Bytes();
        parts.push_back(bytes);
    }
    Seed(root, "transobj", "program", Join(parts));
    Seed(root, "transobj", "yalniz-prog", parts[0]);
}

void WorkbookSeeds(const std::string& root, const std::string& fixtures)
{
    TempFolder dir;
    TExcelWorkbook list;
    list.AddSheet();
    auto& s = list.SheetAt(1);
    s.Cells[{1, 1}].Text = "No";
    s.Cells[{1, 2}].Text = "Adı";
    s.Cells[{1, 3}].Text = "Soyadı";
    s.Cells[{1, 4}].Text = "Cinsiyeti";
    const char* names[][3] = {{"Ahmet", "Yılmaz", "E"}, {"Ayşe", "Kaya", "K"}, {"Ahmet", "Çağlar", "E"}};
    for (int r = 0; r < 3; ++r) {
        s.Cells[{r + 2, 1}].IsNumber = true;
        s.Cells[{r + 2, 1}].Number = 100 + r;
        s.Cells[{r + 2, 1}].Text = std::to_string(100 + r);
        for (int c = 0; c < 3; ++c) s.Cells[{r + 2, c + 2}].Text = names[r][c];
    }
    list.SaveAs(dir.Str() + "liste.xlsx");
    Seed(root, "xlsx", "liste.xlsx", Read(dir.Str() + "liste.xlsx"));

    TExcelWorkbook plan;
    plan.AddSheet();
    plan.AddSheet();
    auto& p = plan.SheetAt(1);
    p.Cells[{1, 1}].Text = "SALON A101";
    p.Cells[{1, 1}].Format.HAlign = xlCenter;
    p.Cells[{1, 1}].Format.FontSize = 14;
    p.Merges.push_back({1, 1, 1, 5});
    p.Cells[{3, 2}].Text = "İMZA\n1234 9-A";
    p.Cells[{3, 2}].Format.LineStyle = xlContinuous;
    p.Cells[{3, 2}].Format.Wrap = true;
    p.RowHeights[3] = 65;
    p.ColumnWidths[2] = 20;
    p.PageBreaks.insert(10);
    p.LeftMargin = 20;
    plan.SaveAs(dir.Str() + "oturma.xlsx");
    Seed(root, "xlsx", "oturma.xlsx", Read(dir.Str() + "oturma.xlsx"));

    Seed(root, "xls", "cells.xls", Read(fixtures + "/cells.xls"));
}

void WordSeeds(const std::string& root)
{
    TempFolder dir;
    paper_template::WriteStandard(dir.Str() + "sablon.docx", "YAZILI SINAV");
    Seed(root, "docx", "sablon.docx", Read(dir.Str() + "sablon.docx"));
    TWordDocument::New().SaveAs(dir.Str() + "bos.docx");
    Seed(root, "docx", "bos.docx", Read(dir.Str() + "bos.docx"));
    // Templates whose check reads embedded parts: a drawing, a Word object, an OLE equation.
    paper_template::WriteReaching(dir.Str() + "cizim.docx", paper_template::Outside::SvgPicture, "#kare");
    Seed(root, "docx", "cizim.docx", Read(dir.Str() + "cizim.docx"));
    paper_template::WriteReaching(dir.Str() + "nesne.docx", paper_template::Outside::WordObject,
                                  "https://okul.example/");
    Seed(root, "docx", "nesne.docx", Read(dir.Str() + "nesne.docx"));
    {
        paper_template::WriteStandard(dir.Str() + "ole.docx", "YAZILI SINAV");
        TDocxPackage pkg = TDocxPackage::Read(dir.Str() + "ole.docx");
        paper_template::AddEmbeddedObject(
            pkg, "word/embeddings/oleObject1.bin",
            paper_template::OleObject({{"\x01Ole", 20}, {"\x01CompObj", 102}, {"Equation Native", 180}}), "Equation.3");
        Seed(root, "docx", "ole.docx", pkg.ToBytes());
    }
}

void PhotoSeeds(const std::string& root)
{
    TempFolder dir;
    QImage photo(24, 32, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 10, y * 8, 128));
    for (const auto& [name, quality] : {std::pair{"foto.jpg", 75}, std::pair{"foto-dusuk.jpg", 10}}) {
        const std::string path = dir.Str() + name;
        if (!photo.save(QString::fromStdString(path), "JPG", quality)) std::fprintf(stderr, "JPEG yazılamadı\n");
        Seed(root, "jpeg", name, Read(path));
    }
    QImage gray = photo.convertToFormat(QImage::Format_Grayscale8);
    gray.save(QString::fromStdString(dir.Str() + "gri.jpg"), "JPG");
    Seed(root, "jpeg", "gri.jpg", Read(dir.Str() + "gri.jpg"));
}

} // namespace

int main(int argc, char** argv)
{
    UseProgramLocale(); // as the program whose writers make the seeds
    if (argc != 3) {
        std::fprintf(stderr, "kullanım: fuzz_make_corpus <corpus klasörü> <tests/documents/fixtures>\n");
        return 2;
    }
    const std::string root = argv[1];
    DataSeeds(root);
    TimetableSeeds(root);
    WorkbookSeeds(root, argv[2]);
    WordSeeds(root);
    PhotoSeeds(root);
    return 0;
}
