// The Word application of the exam papers over .docx files made in the tests:
// find and replace, the merged room file, printing through LibreOffice (kept
// as PDF without a printer, or handed to "lp" as an argument list), ".doc"
// templates; and the parts of a paper: pairs, template slots, placeholder
// values and the names of the room files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ExamExcel.h"
#include "ExamPapers.h"
#include "FakeLibreOffice.h"
#include "FileUtil.h"
#include "LibreOffice.h"
#include "LoopbackListener.h"
#include "PaperTemplate.h"
#include "RunTemplates.h"
#include "SeatedExamSchool.h"
#include "TempFolder.h"
#include "TestLibreOffice.h"
#include "WordApplication.h"
#include "WordDocument.h"
#include "WordFileStore.h"
#include "XlsConverter.h"

namespace fs = std::filesystem;

namespace {

// The LibreOffice tests run side by side on a busy machine: their conversion
// limit only guards against a hang, far above what any conversion takes.
constexpr int HangGuardSeconds = 600;

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The text of a PDF as pdftotext reads it.
std::string PdfText(const std::string& pdf, const std::string& work)
{
    const std::string out = work + "pdf.txt";
    const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' '" + out + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return ReadAll(out);
}

// PATH set for the scope of a test, restored afterwards.
class TPathScope {
public:
    explicit TPathScope(const std::string& path)
    {
        const char* old = std::getenv("PATH");
        old_ = old != nullptr ? old : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~TPathScope() { setenv("PATH", old_.c_str(), 1); }
    TPathScope(const TPathScope&) = delete;
    TPathScope& operator=(const TPathScope&) = delete;

private:
    std::string old_;
};

// The pictures that a PDF holds, as pdfimages lists them.
int PdfPictures(const std::string& pdf, const std::string& work)
{
    const std::string out = work + "bilder.txt";
    const std::string cmd = "pdfimages -list '" + pdf + "' > '" + out + "'";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::istringstream lines(ReadAll(out));
    std::string line;
    int n = 0;
    for (int i = 0; std::getline(lines, line); ++i)
        if (i >= 2 && !line.empty()) ++n;
    return n;
}

class WordApplicationTest : public ::testing::Test {
protected:
    std::string Template(const std::string& name = "sablon.docx")
    {
        const std::string path = dir_.Str() + name;
        paper_template::Write(path, {{"Sayın X_", "ADI"}, {"X_ADI ile x_adi"}, {"Ders: X_DERS"}});
        return path;
    }
    static void Replace(TWordApplication& word, const std::string& find, const std::string& value, int how,
                        bool matchCase = false)
    {
        auto& f = word.Selection.Find;
        f.ClearFormatting();
        f.Text = find;
        f.Replacement.Text = value;
        f.MatchCase = matchCase;
        f.Execute(how);
    }
    TempFolder dir_;
};

} // namespace

TEST_F(WordApplicationTest, FindReplacesOneOrAllAndCloseWithoutSavingLeavesTheTemplate)
{
    const std::string path = Template();
    const std::string before = ReadAll(path);
    TWordApplication word;
    word.Visible = false;
    word.Documents.Open(path);
    Replace(word, "X_ADI", "ŞÜKRÜ & <ÇAĞ>", wdReplaceOne);
    EXPECT_EQ(word.ActiveDocument().Content().Text(), "Sayın ŞÜKRÜ & <ÇAĞ>\nX_ADI ile x_adi\nDers: X_DERS\n\n");
    Replace(word, "X_ADI", "AY", wdReplaceAll, /*matchCase=*/true);
    EXPECT_EQ(word.ActiveDocument().Content().Text(), "Sayın ŞÜKRÜ & <ÇAĞ>\nAY ile x_adi\nDers: X_DERS\n\n");
    Replace(word, "X_ADI", "BE", wdReplaceAll);
    Replace(word, "X_YOK", "?", wdReplaceAll); // absent: nothing happens
    EXPECT_EQ(word.ActiveDocument().Content().Text(), "Sayın ŞÜKRÜ & <ÇAĞ>\nAY ile BE\nDers: X_DERS\n\n");
    word.ActiveDocument().Close(wdDoNotSaveChanges);
    word.Quit();
    EXPECT_EQ(ReadAll(path), before);

    // Closing with the changes saved writes them to the document's file.
    TWordApplication again;
    again.Documents.Open(path);
    Replace(again, "X_DERS", "FİZİK", wdReplaceAll);
    again.ActiveDocument().Close(wdSaveChanges);
    EXPECT_EQ(again.Documents.Count(), 0);
    EXPECT_NE(TWordDocument::Open(path).Text().find("Ders: FİZİK"), std::string::npos);
}

TEST_F(WordApplicationTest, WhatTheLayerCannotDoIsRefusedWithAMessage)
{
    TWordApplication word;
    EXPECT_THROW(word.ActiveDocument(), EWordError);
    EXPECT_THROW(word.Documents.Open(dir_.Str() + "yok.docx"), EWordError);
    std::ofstream(dir_.Str() + "metin.docx") << "bir metin";
    EXPECT_THROW(word.Documents.Open(dir_.Str() + "metin.docx"), EWordError);
    word.Documents.Open(Template());
    word.Selection.Find.Text = "X_*";
    word.Selection.Find.MatchWildcards = true;
    EXPECT_THROW(word.Selection.Find.Execute(wdReplaceAll), EWordError);
    EXPECT_THROW(word.Selection.GoTo(2, 1), EWordError);
    EXPECT_THROW(word.Selection.InsertBreak(6), EWordError);
    EXPECT_THROW(word.ActiveDocument().SaveAs(dir_.Str() + "x.doc", 0), EWordError);
    word.Quit();
    EXPECT_THROW(word.Documents.Add(), EWordError);
}

TEST_F(WordApplicationTest, ARoomFileIsBuiltAsTheExportBuildsItWithBreaksOnlyBetweenPapers)
{
    const std::string room = dir_.Str() + "oda.docx";
    TWordApplication word;
    word.Documents.Add();
    word.ActiveDocument().SaveAs(room, wdFormatDocumentDefault);
    word.ActiveDocument().Close(true);
    word.Documents.Open(room);
    word.Selection.GoTo(wdGoToPage, wdGoToFirst);
    for (int k = 1; k <= 3; ++k) {
        TWordApplication paper;
        paper.Documents.Open(Template());
        Replace(paper, "X_ADI", "ÖĞRENCİ " + std::to_string(k), wdReplaceAll);
        const std::string tmp = dir_.Str() + "tmp.docx";
        paper.ActiveDocument().SaveAs(tmp, wdFormatDocumentDefault);
        paper.ActiveDocument().Close(wdSaveChanges);
        paper.Quit();
        if (k > 1) word.Selection.InsertBreak(wdPageBreak);
        word.Selection.InsertFile(tmp);
    }
    word.ActiveDocument().SaveAs(room, wdFormatDocumentDefault);
    word.ActiveDocument().Close(true);
    word.Quit();
    const std::string text = TWordDocument::Open(room).Text();
    EXPECT_EQ(Count(text, "\f"), 2);
    const std::size_t firstBreak = text.find('\f');
    const std::size_t secondBreak = text.find('\f', firstBreak + 1);
    EXPECT_LT(text.find("ÖĞRENCİ 1"), firstBreak);
    EXPECT_GT(text.find("ÖĞRENCİ 2"), firstBreak);
    EXPECT_LT(text.find("ÖĞRENCİ 2"), secondBreak);
    EXPECT_GT(text.find("ÖĞRENCİ 3"), secondBreak);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Count(text, "ÖĞRENCİ " + std::to_string(k)), 3) << k;
}

TEST_F(WordApplicationTest, ARunsStoreReadsATemplateOnceAndKeepsPapersOffTheDisk)
{
    const std::string path = Template();
    auto files = std::make_shared<TWordFileStore>();
    const std::string scratch = files->ScratchPath("tmpWord.docx");
    for (int k = 1; k <= 3; ++k) {
        TWordApplication paper;
        paper.Files = files;
        paper.Documents.Open(path);
        Replace(paper, "X_ADI", "ÖĞRENCİ " + std::to_string(k), wdReplaceAll);
        paper.ActiveDocument().SaveAs(scratch, wdFormatDocumentDefault);
        paper.ActiveDocument().Close(wdSaveChanges);
        // The template changed on the disk meanwhile: the run goes on with what it read.
        std::ofstream(path, std::ios::trunc) << "artık bir Word belgesi değil";
        TWordApplication room;
        room.Files = files;
        room.Documents.Add();
        room.Selection.InsertFile(scratch);
        EXPECT_NE(room.ActiveDocument().Content().Text().find("Sayın ÖĞRENCİ " + std::to_string(k)), std::string::npos);
    }
    EXPECT_EQ(files->DiskReads(), 1);
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(dir_.Str() + "tmpWord.docx"));
    // A scratch name that nothing was saved to is not looked for on the disk.
    TWordApplication word;
    word.Files = files;
    EXPECT_THROW(word.Documents.Open(files->ScratchPath("yok.docx")), EWordError);
}

// A run's template: its file read once, what was read checked and held, and
// every paper opened from that, whatever becomes of the file meanwhile.
TEST_F(WordApplicationTest, ARunHoldsATemplateAsItWasReadAndOpensEveryPaperFromIt)
{
    const std::string path = Template();
    TRunTemplates templates(nullptr, {});
    int reads = 0;
    templates.AfterRead = [&](const std::string& read) {
        EXPECT_EQ(read, path);
        ++reads;
    };
    const std::string held = templates.Hold(path);
    EXPECT_TRUE(templates.Holds(path));
    EXPECT_FALSE(fs::exists(held));
    // Replaced by one that reaches outside, then gone.
    paper_template::WriteReaching(path, paper_template::Outside::LinkedPicture, "http://127.0.0.1:9/logo.png");
    EXPECT_EQ(templates.Hold(path), held);
    fs::remove(path);
    for (int k = 1; k <= 2; ++k) {
        TWordApplication word;
        word.Files = templates.Store();
        word.Documents.Open(templates.Hold(path));
        Replace(word, "X_ADI", "ÖĞRENCİ " + std::to_string(k), wdReplaceAll);
        const std::string text = word.ActiveDocument().Content().Text();
        EXPECT_NE(text.find("Sayın ÖĞRENCİ " + std::to_string(k)), std::string::npos) << text;
        EXPECT_EQ(text.find("DOKUZLAR"), std::string::npos) << text;
        // Closed with its changes: what the run holds stays the template.
        word.ActiveDocument().Close(wdSaveChanges);
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(templates.DiskReads(), 1);
    EXPECT_FALSE(fs::exists(path));
}

struct RefusedTemplateCase {
    const char* Name;
    const char* File;
    // Writes the template at path; the run's templates are set up for it.
    void (*Prepare)(const std::string& path, TRunTemplates& templates);
    const char* Said;
    int Reads;
};

void PrintTo(const RefusedTemplateCase& c, std::ostream* os) { *os << c.Name; }

class RunTemplateRefusedTest : public WordApplicationTest, public ::testing::WithParamInterface<RefusedTemplateCase> {};

// A template that a run cannot use is refused at its first paper for what was
// read, and nothing of it is held.
TEST_P(RunTemplateRefusedTest, IsToldAndNotHeld)
{
    const RefusedTemplateCase& c = GetParam();
    const std::string path = dir_.Str() + c.File;
    TRunTemplates templates(nullptr, {});
    c.Prepare(path, templates);
    TPathScope noOffice(dir_.Str() + "bos"); // no LibreOffice on the PATH
    try {
        templates.Hold(path);
        ADD_FAILURE() << "held";
    } catch (const EWordError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Said), std::string::npos) << e.what();
    }
    EXPECT_FALSE(templates.Holds(path));
    EXPECT_EQ(templates.DiskReads(), c.Reads);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, RunTemplateRefusedTest,
    ::testing::Values(
        RefusedTemplateCase{"ReachingOutside", "sablon.docx",
                            [](const std::string& path, TRunTemplates&) {
                                paper_template::WriteReaching(path, paper_template::Outside::LinkedPicture,
                                                              "http://127.0.0.1:9/logo.png");
                            },
                            "\"sablon.docx\" şablonunda dosyanın dışından bağlanmış bir resim var", 1},
        // Put right on the disk once it was read: what was read is what is refused.
        RefusedTemplateCase{"ReachingOutsideAsRead", "sablon.docx",
                            [](const std::string& path, TRunTemplates& templates) {
                                paper_template::WriteReaching(path, paper_template::Outside::LinkedPicture,
                                                              "http://127.0.0.1:9/logo.png");
                                templates.AfterRead = [](const std::string& read) {
                                    paper_template::WriteStandard(read, "DÜZELTİLMİŞ");
                                };
                            },
                            "bağlanmış bir resim var", 1},
        // Longer than a Word file may be: not read at all.
        RefusedTemplateCase{"LargerThanAWordFileMayBe", "sablon.docx",
                            [](const std::string& path, TRunTemplates& templates) {
                                templates.Limits.MaxTotalBytes = 1024 * 1024;
                                std::ofstream(path, std::ios::binary) << std::string(1024 * 1024 + 1, 'x');
                            },
                            "dosya çok büyük (en çok 1 MB)", 0},
        RefusedTemplateCase{"Word97WithoutLibreOffice", "sablon.doc",
                            [](const std::string& path, TRunTemplates&) {
                                std::ofstream(path, std::ios::binary)
                                    << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "eski";
                            },
                            "\"sablon.doc\" eski Word biçiminde (.doc); açmak için LibreOffice gerekir", 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WordApplicationTest, WithoutLibreOfficePrintingSaysItIsNeededAndSavingStillWorks)
{
    TPathScope path(dir_.Str() + "bos");
    TWordApplication word;
    word.PdfFolder = dir_.Str() + "pdf/";
    word.Documents.Open(Template());
    try {
        word.ActiveDocument().PrintOut();
        FAIL() << "printed without LibreOffice";
    } catch (const EWordError& e) {
        EXPECT_NE(std::string(e.what()).find("LibreOffice gerekir"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir_.Str() + "pdf/"));
    word.ActiveDocument().SaveAs(dir_.Str() + "kayit.docx");
    EXPECT_TRUE(fs::is_regular_file(dir_.Str() + "kayit.docx"));
}

// LibreOffice itself: the paper printed without a printer is a PDF in the folder with the replaced text.
TEST_F(WordApplicationTest, WithoutAPrinterAPrintOutIsKeptAsAPdfWithItsReplacedText)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; printing is not checked";
    TWordApplication word;
    word.TimeLimitSeconds = HangGuardSeconds;
    word.PdfFolder = dir_.Str() + "pdf/";
    word.Documents.Open(Template());
    Replace(word, "X_ADI", "İSMAİL ÇAĞLAR & <ŞÜKRÜ>", wdReplaceAll);
    word.ActiveDocument().PrintOut();
    const std::string first = word.LastPrintTarget();
    EXPECT_EQ(fs::path(first).filename(), "sablon.pdf");
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(dir_.Str() + "pdf"));
    const std::string text = PdfText(first, dir_.Str());
    EXPECT_NE(text.find("Sayın İSMAİL ÇAĞLAR & <ŞÜKRÜ>"), std::string::npos) << text;
    EXPECT_EQ(text.find("X_ADI"), std::string::npos) << text;
}

// The program's LibreOffice follows no link of a document it converts: a
// paper holding a picture linked to an address sends no request (a listener
// on the loopback address counts none), and one linked to a local picture
// prints no picture. The same conversion with a profile of LibreOffice's own
// defaults makes the request, so the listener would have seen one.
TEST_F(WordApplicationTest, APaperWithOutsideLinksIsPrintedWithoutFollowingThem)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; printing is not checked";
    TLoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/resim.png";
    // A picture on the disk, linked by its file address.
    const std::string picture = dir_.Str() + "yerel.jpg";
    fs::copy_file(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/../../fuzz/corpus/jpeg/foto.jpg", picture);
    const std::string web = dir_.Str() + "web.docx";
    const std::string local = dir_.Str() + "yerel.docx";
    paper_template::WriteReaching(web, paper_template::Outside::LinkedPicture, url);
    paper_template::WriteReaching(local, paper_template::Outside::LinkedPicture, "file://" + picture);

    TWordApplication word;
    word.TimeLimitSeconds = HangGuardSeconds;
    word.PdfFolder = dir_.Str() + "pdf/";
    for (const std::string& paper : {web, local}) {
        word.Documents.Open(paper);
        word.ActiveDocument().PrintOut();
        EXPECT_NE(PdfText(word.LastPrintTarget(), dir_.Str()).find("DOKUZLAR"), std::string::npos);
        EXPECT_EQ(PdfPictures(word.LastPrintTarget(), dir_.Str()), 0) << paper;
        word.ActiveDocument().Close(wdDoNotSaveChanges);
    }
    EXPECT_EQ(listener.Connections(), 0);

    // LibreOffice's own defaults follow both links.
    const std::string plain = dir_.Str() + "duz/";
    ForceDirs(plain);
    ASSERT_TRUE(RunTestLibreOffice({"--headless", "--norestore", "--nolockcheck",
                                    "-env:UserInstallation=file://" + dir_.Str() + "profil", "--convert-to", "pdf",
                                    "--outdir", plain, web, local}));
    EXPECT_GT(listener.Connections(), 0);
    EXPECT_EQ(PdfPictures(plain + "yerel.pdf", dir_.Str()), 1);
}

// What the template check accepts prints without a request or a local read, also
// under LibreOffice's own defaults: a drawing (SVG) that only points inside
// itself, and links a reader clicks. The drawings it refuses name the listener
// and a local picture; those defaults print the local one: the door the check
// closes is real.
TEST_F(WordApplicationTest, ADrawingTheTemplateCheckAcceptsPrintsWithoutReachingOutside)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; printing is not checked";
    TLoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/";
    const std::string picture = dir_.Str() + "yerel.jpg";
    fs::copy_file(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/../../fuzz/corpus/jpeg/foto.jpg", picture);
    const auto svg = [](const std::string& inside) {
        return R"(<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg" )"
               R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="200" viewBox="0 0 200 200">)" +
               inside + "</svg>";
    };
    const auto write = [&](const std::string& name, const std::string& drawing, bool hyperlink) {
        const std::string path = dir_.Str() + name;
        paper_template::WriteStandard(path, "DOKUZLAR");
        TDocxPackage pkg = TDocxPackage::Read(path);
        paper_template::AddSvgPicture(pkg, svg(drawing));
        if (hyperlink) {
            paper_template::AddRelationship(pkg, "word/document.xml", "rIdSite", "hyperlink", url + "site", true);
            paper_template::AddToBody(
                pkg, R"(<w:p><w:hyperlink r:id="rIdSite"><w:r><w:t>Okulun sitesi</w:t></w:r></w:hyperlink></w:p>)");
        }
        WriteFileAtomic(path, pkg.ToBytes());
        return path;
    };
    // A green square, a gradient and a copy of the square by its id, and a link to the listener on the drawing.
    const std::string inside = write(
        "ic.docx",
        R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#1f8a3b"/><stop offset="1" stop-color="#0b3d91"/>)"
        R"(</linearGradient><rect id="kare" width="80" height="80" fill="#1f8a3b"/></defs>)"
        R"x(<use xlink:href="#kare"/><rect x="100" width="80" height="80" style="fill:url(#g)"/>)x"
        R"(<a href=")" +
            url + R"(cizim"><text x="10" y="150">Okul</text></a>)",
        true);
    const std::string web =
        write("web.docx", R"(<image width="200" height="200" xlink:href=")" + url + R"(resim.png"/>)", false);
    const std::string local =
        write("yerel.docx", R"(<image width="200" height="200" href="file://)" + picture + R"("/>)", false);

    EXPECT_NO_THROW(TWordDocument::CheckTemplate(inside, "ic.docx"));
    for (const std::string& refused : {web, local})
        EXPECT_THROW(TWordDocument::CheckTemplate(refused, fs::path(refused).filename().string()), EWordError);

    TWordApplication word;
    word.TimeLimitSeconds = HangGuardSeconds;
    word.PdfFolder = dir_.Str() + "pdf/";
    word.Documents.Open(inside);
    word.ActiveDocument().PrintOut();
    EXPECT_NE(PdfText(word.LastPrintTarget(), dir_.Str()).find("DOKUZLAR"), std::string::npos);
    word.ActiveDocument().Close(wdDoNotSaveChanges);
    EXPECT_EQ(listener.Connections(), 0);

    // LibreOffice's own defaults: the accepted drawing still reaches nothing; the refused ones do.
    const std::string plain = dir_.Str() + "duz/";
    ForceDirs(plain);
    const auto convert = [&](const std::string& name) {
        const std::string cmd = "cd '" + dir_.Str() + "' && timeout 600 '" + FindLibreOffice() +
                                "' --headless --norestore --nolockcheck -env:UserInstallation=file://" + dir_.Str() +
                                "profil --convert-to pdf --outdir '" + plain + "' " + name + " > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(convert("ic.docx"), 0);
    EXPECT_NE(PdfText(plain + "ic.pdf", dir_.Str()).find("DOKUZLAR"), std::string::npos);
    EXPECT_EQ(listener.Connections(), 0);
    ASSERT_EQ(convert("yerel.docx"), 0);
    EXPECT_EQ(PdfPictures(plain + "yerel.pdf", dir_.Str()), 1);
}

// The profile's settings: Writer's and Calc's links never updated, outside content of untrusted documents blocked.
TEST(LibreOfficeProfile, SaysNeverToUpdateLinksAndBlocksOutsideContent)
{
    TempFolder dir;
    WriteLibreOfficeProfile(dir.Str() + "profil");
    const std::string xcu = ReadAll(dir.Str() + "profil/user/registrymodifications.xcu");
    EXPECT_EQ(xcu, LibreOfficeProfileSettings());
    for (
        const char* item :
        {R"(<item oor:path="/org.openoffice.Office.Writer/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>0</value>)",
         R"(<item oor:path="/org.openoffice.Office.Calc/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>1</value>)",
         R"(<prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value>)"})
        EXPECT_NE(xcu.find(item), std::string::npos) << item;
}

// The names of later PrintOuts do not depend on the converter: a stand-in LibreOffice
// (each start costs seconds of the real one) shows that none overwrites an earlier file.
TEST_F(WordApplicationTest, WithoutAPrinterEachPrintOutIsKeptAsAPdfOfItsOwn)
{
    FakeLibreOffice office;
    TWordApplication word;
    word.PdfFolder = dir_.Str() + "pdf/";
    word.Documents.Open(Template());
    word.ActiveDocument().PrintOut();
    const std::string first = word.LastPrintTarget();
    EXPECT_EQ(fs::path(first).filename(), "sablon.pdf");
    const std::string firstBytes = ReadAll(first);
    word.PdfName = "Kağıt";
    word.ActiveDocument().PrintOut();
    EXPECT_EQ(fs::path(word.LastPrintTarget()).filename(), "Kağıt.pdf");
    word.ActiveDocument().PrintOut();
    EXPECT_EQ(fs::path(word.LastPrintTarget()).filename(), "Kağıt_2.pdf");
    EXPECT_EQ(fs::path(word.LastPrintTarget()).parent_path(), fs::path(dir_.Str() + "pdf"));
    EXPECT_EQ(office.Starts().size(), 3u); // each PrintOut printed at once
    std::vector<std::string> kept;
    for (const auto& f : fs::directory_iterator(dir_.Str() + "pdf/")) kept.push_back(f.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Kağıt.pdf", "Kağıt_2.pdf", "sablon.pdf"}));
    EXPECT_EQ(ReadAll(first), firstBytes);
}

// Starting LibreOffice with a new profile is what takes time: an application's
// conversions (a .doc template opened, each PrintOut) share one profile, which goes with Quit.
TEST_F(WordApplicationTest, OneApplicationsConversionsShareOneLibreOfficeProfile)
{
    FakeLibreOffice office;
    office.SetDocxResult(Template());
    const std::string doc = dir_.Str() + "eski.doc";
    std::ofstream(doc, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "kalan";
    TWordApplication word;
    word.PdfFolder = dir_.Str() + "pdf/";
    word.Documents.Open(doc);
    word.ActiveDocument().PrintOut();
    word.ActiveDocument().PrintOut();
    EXPECT_EQ(office.Starts().size(), 3u);
    const std::vector<std::string> profiles = office.Profiles();
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[1], profiles[0]);
    EXPECT_EQ(profiles[2], profiles[0]);
    const std::string folder = profiles[0].substr(std::string("file://").size());
    EXPECT_EQ(fs::path(word.LastPrintTarget()).filename(), "eski_2.pdf");
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    word.Quit();
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

TEST_F(WordApplicationTest, APrinterGetsThePdfThroughLpAsAnArgumentList)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; printing is not checked";
    // A stand-in "lp" that writes down the arguments it was given, one per line.
    const std::string bin = dir_.Str() + "bin/";
    fs::create_directories(bin);
    const std::string log = dir_.Str() + "lp.txt";
    std::ofstream(bin + "lp") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log << "'; done\n";
    fs::permissions(bin + "lp", fs::perms::owner_all);
    const std::string soffice = fs::path(FindLibreOffice()).parent_path().string();
    TPathScope path(bin + ":" + soffice + ":/usr/bin:/bin");

    TWordApplication word;
    word.TimeLimitSeconds = HangGuardSeconds;
    word.ActivePrinter = "Oda 1; rm -rf $HOME";
    word.Documents.Open(Template());
    word.ActiveDocument().PrintOut();
    std::istringstream lines(ReadAll(log));
    std::vector<std::string> args;
    for (std::string l; std::getline(lines, l);) args.push_back(l);
    // One job of its own, titled with the paper's name, one copy, the printer's own sides.
    ASSERT_EQ(args.size(), 7u) << ReadAll(log);
    EXPECT_EQ(args[0], "-d");
    EXPECT_EQ(args[1], "Oda 1; rm -rf $HOME");
    EXPECT_EQ(args[2], "-t");
    EXPECT_EQ(args[3], fs::path(Template()).stem().string());
    EXPECT_EQ(args[4], "-n");
    EXPECT_EQ(args[5], "1");
    EXPECT_EQ(fs::path(args[6]).extension(), ".pdf");
    EXPECT_EQ(word.LastPrintTarget(), "Oda 1; rm -rf $HOME");
}

TEST_F(WordApplicationTest, AWord97TemplateIsOpenedThroughLibreOfficeAndNeverWrittenBack)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed; .doc templates are not checked";
    std::string failure;
    const std::string doc = LibreOfficeConvert(Template(), dir_.Str(), "doc", HangGuardSeconds, failure);
    ASSERT_FALSE(doc.empty()) << failure;
    ASSERT_TRUE(IsLegacyWordFile(doc));
    const std::string before = ReadAll(doc);
    TWordApplication word;
    word.TimeLimitSeconds = HangGuardSeconds;
    word.Documents.Open(doc);
    Replace(word, "X_ADI", "GÖKHAN", wdReplaceAll);
    EXPECT_NE(word.ActiveDocument().Content().Text().find("Sayın GÖKHAN"), std::string::npos);
    word.ActiveDocument().Close(wdSaveChanges);
    EXPECT_EQ(ReadAll(doc), before);
}

// ---- The parts of a paper --------------------------------------------------

struct FileNameCase {
    const char* name;
    const char* room;
    const char* description;
    const char* hour;
    const char* expected;
};

void PrintTo(const FileNameCase& c, std::ostream* os) { *os << c.name; }

class RoomFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(RoomFileNameTest, NamesTheRoomDescriptionHourAndTime)
{
    std::tm when{};
    when.tm_mday = 5;
    when.tm_mon = 0;
    when.tm_year = 126;
    when.tm_hour = 9;
    when.tm_min = 4;
    when.tm_sec = 7;
    TempFolder dir;
    const FileNameCase& c = GetParam();
    EXPECT_EQ(RoomFileName(dir.Str(), c.room, c.description, c.hour, when), dir.Str() + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, RoomFileNameTest,
                         ::testing::Values(FileNameCase{"Plain", "SALON 1", "1. YAZILI", "10.40",
                                                        "Oda_SALON 1_1. YAZILI_10.40_05012026090407.docx"},
                                           FileNameCase{"SlashesBecomeDashes", "9/A", "2025/2026 1/2 DÖNEM", "10/40",
                                                        "Oda_9-A_2025-2026 1-2 DÖNEM_10-40_05012026090407.docx"},
                                           FileNameCase{"RefusedCharactersAreCleaned", "LAB:1", "A*B?\"C<D>E|F\\G",
                                                        "10:40", "Oda_LAB-1_A-B--C-D-E-F-G_10-40_05012026090407.docx"}),
                         [](const ::testing::TestParamInfo<FileNameCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RoomFileName, TwoRoomsOfOneNameInTheSameSecondGetTwoFiles)
{
    TempFolder dir;
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    const std::string first = RoomFileName(dir.Str(), "SALON", "YAZILI", "10:40", when);
    std::ofstream(first) << "x";
    const std::string second = RoomFileName(dir.Str(), "SALON", "YAZILI", "10:40", when);
    EXPECT_EQ(fs::path(second).filename().string(), "Oda_SALON_YAZILI_10-40_01012026000000_2.docx");
}

TEST(RoomFileName, ALongNameIsCutInItsTextsToTheFileSystemsLimitAndCanBeWritten)
{
    TempFolder dir;
    std::string description;
    for (int k = 0; k < 120; ++k) description += "Ç"; // two bytes each
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    const std::string path = RoomFileName(dir.Str(), "SALON", "X" + description, "10:40", when);
    const std::string name = fs::path(path).filename().string();
    EXPECT_LE(name.size(), FileNameLimit(dir.Str()));
    EXPECT_GE(name.size(), FileNameLimit(dir.Str()) - 1);
    EXPECT_EQ(name.substr(name.size() - 19), "01012026000000.docx");
    // Cut between characters, never inside one: the name is whole UTF-8 and the file can be made.
    const std::string head = name.substr(0, name.size() - 19);
    EXPECT_NE(static_cast<unsigned char>(head.back()), 0xC3);
    std::ofstream(path) << "x";
    EXPECT_TRUE(fs::is_regular_file(path));
}

class PaperPartsTest : public ::testing::Test {
protected:
    void SetUp() override { exam_ = &seated_school::Build(12, 2, 2, 3); }
    ExamType& E() { return *exam_; }
    ExamType* exam_ = nullptr;
};

TEST_F(PaperPartsTest, PairsStandInTheOrderOfTheirFirstEntryAndEachEntryFindsItsPair)
{
    // Students 1-4 are in level 1, 5-8 in level 2, 9-12 in level 3; one lesson per level.
    const std::vector<TPaperPair> pairs = CollectPaperPairs(E());
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].Level, 1);
    EXPECT_EQ(pairs[0].Lesson, 1);
    EXPECT_EQ(pairs[2].Level, 3);
    EXPECT_EQ(pairs[2].Lesson, 5);
    EXPECT_EQ(PaperPairOf(pairs, E(), 6), 2);
    // Another lesson of the same level is a pair of its own.
    E().LN(6) = 4;
    const std::vector<TPaperPair> more = CollectPaperPairs(E());
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(PaperPairOf(more, E(), 6), 3);
    EXPECT_EQ(PaperPairOf(more, E(), 5), 2);
}

TEST_F(PaperPartsTest, APairBeyondTheTwelveSlotsHasNoTemplate)
{
    TempFolder dir;
    const std::string file = dir.Str() + "s.docx";
    paper_template::WriteStandard(file, "S");
    for (int i = 1; i <= 12; ++i) E().LN(i) = 100 + i; // twelve pairs of levels 1-3 ...
    for (int k = 1; k <= MaxPapers; ++k) E().Paper(k).Set(file);
    const std::vector<TPaperPair> pairs = CollectPaperPairs(E());
    ASSERT_EQ(pairs.size(), 12u);
    EXPECT_EQ(PaperTemplateFile(pairs, E(), 12), file);
    // ... and two more pairs, which have no slot.
    std::vector<TPaperPair> many = pairs;
    many.push_back({3, 300});
    many.push_back({3, 301});
    E().LN(11) = 301;
    EXPECT_EQ(PaperPairOf(many, E(), 11), 14);
    EXPECT_EQ(PaperTemplate(E(), 14), "");
    EXPECT_EQ(PaperTemplateFile(many, E(), 11), "");
    // An empty slot or a missing file gives no template either.
    E().Paper(1).Clear();
    E().Paper(2).Set(dir.Str() + "yok.docx");
    EXPECT_EQ(PaperTemplateFile(many, E(), 1), "");
    EXPECT_EQ(PaperTemplateFile(many, E(), 2), "");
}

TEST_F(PaperPartsTest, TheSixValuesOfASeatedStudent)
{
    CurExamNo = 1;
    NumberRoomSeats();
    const int entry = 5; // room slot 1, column 2, row 2
    ASSERT_EQ(E().KR(entry), 1);
    const TPaperValues v = PaperValues(E(), entry, E().KR(entry), E().KX(entry), E().KY(entry));
    const StudentType& s = *StudentList.ByNo(E().SN(entry));
    EXPECT_EQ(v[0], std::make_pair(std::string("X_ADI"), s.Name.Get()));
    EXPECT_EQ(v[1], std::make_pair(std::string("X_NO"), s.Id.Get()));
    EXPECT_EQ(v[2].second, "10. SINIF MATEMATİK");
    EXPECT_EQ(v[3].second, "10-A");
    EXPECT_EQ(v[4].second, "SALON 1");
    EXPECT_EQ(v[5], std::make_pair(std::string("X_SIRA"), std::to_string(SeatNumber(1, E().KY(entry), E().KX(entry)))));
    EXPECT_NE(v[5].second, "0");
    // A seat without a number gives "0".
    EXPECT_EQ(PaperValues(E(), entry, 1, 20, 20)[5].second, "0");
}
