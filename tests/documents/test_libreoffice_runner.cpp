// The LibreOffice runner and the paper queue, with a stand-in "soffice" and
// "lp" on the PATH: many files through one process (a long list in several),
// outputs in the order of the inputs, a process that converts nothing, papers
// sent to the printer in one "lp" job per paper (title, copies, sides) or kept
// as PDF files, a refused job stopping the papers after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeLibreOffice.h"
#include "LibreOffice.h"
#include "PaperPrinter.h"
#include "PaperTemplate.h"
#include "TempFolder.h"
#include "WordDocument.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> MakeFiles(const TempFolder& dir, int n)
{
    std::vector<std::string> files;
    for (int i = 1; i <= n; ++i) {
        files.push_back(dir.Str() + "dosya" + std::to_string(i) + ".docx");
        std::ofstream(files.back()) << "içerik " << i;
    }
    return files;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

} // namespace

TEST(LibreOfficeRunner, ALongListGoesThroughAsFewProcessesAsTheBatchSizeAllows)
{
    FakeLibreOffice office;
    TempFolder in, out;
    const std::vector<std::string> files = MakeFiles(in, 7);
    TLibreOffice lo;
    lo.FilesPerProcess = 3;
    const TLibreOffice::TResult r = lo.Convert(files, out.Str(), "pdf");
    ASSERT_TRUE(r.Ok()) << r.Failure;
    EXPECT_EQ(office.Starts().size(), 3u); // 3 + 3 + 1
    EXPECT_EQ(office.Files(), files);
    ASSERT_EQ(r.Files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(r.Files[i], out.Str() + "dosya" + std::to_string(i + 1) + ".pdf");
}

TEST(LibreOfficeRunner, TwoInputsOfOneNameAreRefusedBeforeAnythingStarts)
{
    FakeLibreOffice office;
    TempFolder a, b, out;
    const std::vector<std::string> files = {MakeFiles(a, 1).front(), MakeFiles(b, 1).front()};
    TLibreOffice lo;
    const TLibreOffice::TResult r = lo.Convert(files, out.Str(), "pdf");
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(office.Starts().empty());
}

TEST(LibreOfficeRunner, WithoutLibreOfficeNothingIsWrittenAndWhyIsSaid)
{
    TempFolder in, out, empty;
    const char* old = std::getenv("PATH");
    const std::string saved = old != nullptr ? old : "";
    setenv("PATH", empty.Str().c_str(), 1);
    TLibreOffice lo;
    const TLibreOffice::TResult r = lo.Convert(MakeFiles(in, 2), out.Str(), "pdf");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_NE(r.Failure.find("LibreOffice"), std::string::npos);
    EXPECT_EQ(r.Files, std::vector<std::string>(2));
}

TEST(PaperPrinter, EveryPaperIsAnLpJobOfItsOwnInOrderAndPdfFilesAreKept)
{
    FakeLibreOffice office; // its "PDF" of a paper is the paper's .docx, so it can be read back
    TempFolder tpl, pdfs;
    paper_template::WriteStandard(tpl.Str() + "sablon.docx", "KAĞIT");
    TLibreOffice lo;
    TPaperPrinter printer(lo);
    const auto paper = [&](const std::string& name) {
        TWordDocument d = TWordDocument::Open(tpl.Str() + "sablon.docx");
        d.ReplaceAll("X_ADI", name, false);
        return d;
    };
    printer.Add(paper("BİR"), "Oda 1", "", "Kağıt 1 BİR");
    printer.Add(paper("İKİ"), "Oda 1", "", "Kağıt 2 İKİ");
    printer.Add(paper("ÜÇ"), "", pdfs.Str(), "Sınav Kağıdı 3");
    printer.Add(paper("DÖRT"), "", pdfs.Str(), "Sınav Kağıdı 3"); // the same name: "_2" is added
    printer.Add(paper("BEŞ"), "Oda 2", "", "Kağıt 5 BEŞ");
    EXPECT_EQ(printer.Pending(), 5u);
    ASSERT_TRUE(printer.Flush());
    EXPECT_EQ(printer.Pending(), 0u);
    EXPECT_EQ(office.Starts().size(), 1u);
    const std::vector<std::string> lp = office.LpCalls();
    ASSERT_EQ(lp.size(), 3u);
    const std::vector<std::string> heads = {"-d Oda 1 -t Kağıt 1 BİR -n 1 ", "-d Oda 1 -t Kağıt 2 İKİ -n 1 ",
                                            "-d Oda 2 -t Kağıt 5 BEŞ -n 1 "};
    const std::vector<std::string> files = {"kagit00001.pdf", "kagit00002.pdf", "kagit00005.pdf"};
    for (std::size_t i = 0; i < lp.size(); ++i) {
        EXPECT_EQ(lp[i].rfind(heads[i], 0), 0u) << lp[i];
        EXPECT_EQ(Count(lp[i], ".pdf"), 1) << lp[i];
        EXPECT_NE(lp[i].find(files[i]), std::string::npos) << lp[i];
    }
    const std::vector<std::string> targets = {"Oda 1", "Oda 1", pdfs.Str() + "Sınav Kağıdı 3.pdf",
                                              pdfs.Str() + "Sınav Kağıdı 3_2.pdf", "Oda 2"};
    EXPECT_EQ(printer.Targets(), targets);
    EXPECT_NE(TWordDocument::Open(targets[2]).Text().find("ÜÇ"), std::string::npos);
    EXPECT_NE(TWordDocument::Open(targets[3]).Text().find("DÖRT"), std::string::npos);
}

TEST(PaperPrinter, CopiesAndSidesGoWithEveryJob)
{
    FakeLibreOffice office;
    TLibreOffice lo;
    TPaperPrinter printer(lo);
    printer.Copies = 2;
    printer.Sides = "two-sided-long-edge";
    printer.Add(TWordDocument::New(), "Oda 1", "", "Kağıt 1");
    printer.Add(TWordDocument::New(), "Oda 1", "", "Kağıt 2");
    ASSERT_TRUE(printer.Flush());
    const std::vector<std::string> lp = office.LpCalls();
    ASSERT_EQ(lp.size(), 2u);
    for (const std::string& call : lp)
        EXPECT_NE(call.find("-n 2 -o sides=two-sided-long-edge "), std::string::npos) << call;
}

TEST(PaperPrinter, ARefusedJobStopsThePapersAfterItAndSaysWhich)
{
    FakeLibreOffice office;
    office.LpRefusesFrom(3);
    TLibreOffice lo;
    TPaperPrinter printer(lo);
    for (int i = 1; i <= 5; ++i) printer.Add(TWordDocument::New(), "Oda 1", "", "Kağıt " + std::to_string(i));
    try {
        printer.Flush();
        FAIL() << "a refused job must stop the papers";
    } catch (const EWordError& e) {
        EXPECT_NE(std::string(e.what()).find("\"Kağıt 3\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(office.LpCalls().size(), 3u); // nothing is tried after the refused one
    EXPECT_EQ(printer.Targets().size(), 2u);
}

TEST(PaperPrinter, APaperWithoutPrinterOrFolderIsRefusedAndDiscardSendsNothing)
{
    FakeLibreOffice office;
    TLibreOffice lo;
    TPaperPrinter printer(lo);
    EXPECT_THROW(printer.Add(TWordDocument::New(), "", "", "x"), EWordError);
    printer.Add(TWordDocument::New(), "Oda 1", "", "x");
    printer.Discard();
    EXPECT_TRUE(printer.Flush());
    EXPECT_TRUE(office.Starts().empty());
    EXPECT_TRUE(office.LpCalls().empty());
}

TEST(PaperPrinter, AUsersFileNamedLikeAPdfsTemporaryFileStaysByteForByte)
{
    FakeLibreOffice office;
    TempFolder tpl, pdfs;
    paper_template::WriteStandard(tpl.Str() + "sablon.docx", "KAĞIT");
    const std::string users = "kullanıcının yarım kalmış PDF dosyası";
    const std::string tmp = pdfs.Str() + "Sınav Kağıdı 3.pdf.tmp";
    std::ofstream(tmp, std::ios::binary) << users;
    TLibreOffice lo;
    TPaperPrinter printer(lo);
    printer.Add(TWordDocument::Open(tpl.Str() + "sablon.docx"), "", pdfs.Str(), "Sınav Kağıdı 3");
    ASSERT_TRUE(printer.Flush());
    const std::string target = pdfs.Str() + "Sınav Kağıdı 3.pdf";
    ASSERT_EQ(printer.Targets(), std::vector<std::string>{target});
    std::ifstream in(tmp, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, users);
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    EXPECT_FALSE(std::filesystem::exists(target + ".pelorin.tmp"));
}
