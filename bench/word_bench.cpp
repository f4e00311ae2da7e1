// Speed of the merged Word export: one room of 30 papers made from a template
// that carries a large picture, and a whole export of 1,000 papers whose
// template has a header and a page count in its footer, the way "Word'e Aktar"
// makes them (each paper opened from the run's store, filled in, saved under a
// scratch name and inserted into the room's document, which is written once
// and read back). Counters: the template's and the room files' size, and the
// peak resident memory of the runs.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "FileUtil.h"
#include "TempFolder.h"
#include "WordApplication.h"
#include "WordFileStore.h"

namespace {

const char* const W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                      R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
                      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                      R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

// A paper with a picture of megabytes MB (random bytes, as a photograph packs) and the placeholders.
void WriteTemplate(const std::string& path, int megabytes)
{
    TDocxPackage pkg = TWordDocument::New().Package();
    std::mt19937_64 random(42);
    std::string picture("\x89PNG\r\n\x1a\n", 8);
    picture.resize(static_cast<std::size_t>(megabytes) * 1024u * 1024u);
    for (std::size_t i = 8; i + 8 <= picture.size(); i += 8) {
        const std::uint64_t v = random();
        std::memcpy(&picture[i], &v, 8);
    }
    pkg.SetPart("word/media/image1.png", std::move(picture));
    std::string types = pkg.Part("[Content_Types].xml");
    types.insert(types.find("<Default"), R"(<Default Extension="png" ContentType="image/png"/>)");
    pkg.SetPart("[Content_Types].xml", types);
    std::string rels = pkg.Part("word/_rels/document.xml.rels");
    rels.insert(
        rels.find("</Relationships>"),
        R"(<Relationship Id="rIdImg" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)");
    pkg.SetPart("word/_rels/document.xml.rels", rels);
    std::string body =
        R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="5400000" cy="1800000"/><wp:docPr id="1" name="Logo"/>)"
        R"(<a:graphic><a:graphicData><pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="Logo"/></pic:nvPicPr>)"
        R"(<pic:blipFill><a:blip r:embed="rIdImg"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>)"
        R"(</wp:inline></w:drawing></w:r></w:p>)";
    for (const char* line :
         {"Adı Soyadı: X_ADI", "No: X_NO  Sınıf: X_SINIF", "Ders: X_DERS", "Salon: X_SALON  Sıra: X_SIRA"})
        body += std::string("<w:p><w:r><w:t xml:space=\"preserve\">") + line + "</w:t></w:r></w:p>";
    for (int q = 1; q <= 20; ++q)
        body += "<w:p><w:r><w:t>Soru " + std::to_string(q) + ": ....................................</w:t></w:r></w:p>";
    pkg.SetPart("word/document.xml",
                std::string(R"(<?xml version="1.0"?><w:document )") + W + "><w:body>" + body +
                    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>)");
    WriteFileAtomic(path, pkg.ToBytes());
}

void Replace(TWordApplication& word, const std::string& find, const std::string& value)
{
    auto& f = word.Selection.Find;
    f.ClearFormatting();
    f.Text = find;
    f.Replacement.Text = value;
    f.Execute(wdReplaceAll);
}

// The peak resident memory since the last ResetPeakMemory, in MB (VmHWM).
double PeakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return static_cast<double>(std::stoll(line.substr(6))) / 1024.0;
    return 0;
}

// Forgets the peak so far (the template's making), so the counter shows the export's own.
void ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One room file of count papers from the template, as "Word'e Aktar" makes it:
// each paper opened, its placeholders replaced, saved and inserted after a page
// break; the students are numbered from first + 1.
void WriteRoom(const std::shared_ptr<TWordFileStore>& files, const std::string& tpl, const std::string& room, int first,
               int count)
{
    TWordApplication word;
    word.Files = files;
    word.Documents.Add();
    word.Selection.GoTo(wdGoToPage, wdGoToFirst);
    for (int k = 1; k <= count; ++k) {
        TWordApplication paper;
        paper.Files = files;
        paper.Documents.Open(tpl);
        Replace(paper, "X_ADI", "ÖĞRENCİ " + std::to_string(first + k));
        Replace(paper, "X_NO", std::to_string(1000 + k));
        Replace(paper, "X_SIRA", std::to_string(k));
        const std::string scratch = files->ScratchPath("tmpWord.docx");
        paper.ActiveDocument().SaveAs(scratch, wdFormatDocumentDefault);
        paper.ActiveDocument().Close(wdSaveChanges);
        paper.Quit();
        if (k > 1) word.Selection.InsertBreak(wdPageBreak);
        word.Selection.InsertFile(scratch);
    }
    word.ActiveDocument().SaveAs(room, wdFormatDocumentDefault);
    word.ActiveDocument().Close(wdDoNotSaveChanges);
    word.Quit();
}

void BM_WordRoomOf30Papers(benchmark::State& state)
{
    TempFolder dir;
    const std::string tpl = dir.Str() + "sablon.docx";
    WriteTemplate(tpl, static_cast<int>(state.range(0)));
    ResetPeakMemory();
    const std::string room = dir.Str() + "Oda_SALON 1.docx";
    for (auto _ : state) {
        auto files = std::make_shared<TWordFileStore>();
        WriteRoom(files, tpl, room, 0, 30);
    }
    state.counters["template_MB"] = static_cast<double>(std::filesystem::file_size(tpl)) / (1024.0 * 1024.0);
    state.counters["room_MB"] = static_cast<double>(std::filesystem::file_size(room)) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_WordRoomOf30Papers)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// A one-page paper as schools make them: the student in the header, "Sayfa {PAGE} / {NUMPAGES}" in
// the footer, the placeholders and twenty questions in the text.
void WriteNumberedTemplate(const std::string& path)
{
    TDocxPackage pkg = TWordDocument::New().Package();
    std::string types = pkg.Part("[Content_Types].xml");
    const std::string base = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    types.insert(types.find("</Types>"), R"(<Override PartName="/word/header1.xml" ContentType=")" + base +
                                             R"(header+xml"/><Override PartName="/word/footer1.xml" ContentType=")" +
                                             base + R"(footer+xml"/>)");
    pkg.SetPart("[Content_Types].xml", types);
    std::string rels = pkg.Part("word/_rels/document.xml.rels");
    rels.insert(
        rels.find("</Relationships>"),
        R"(<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)"
        R"(<Relationship Id="rIdF" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>)");
    pkg.SetPart("word/_rels/document.xml.rels", rels);
    const auto run = [](const std::string& text) {
        return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
    };
    const auto field = [&](const std::string& code, const std::string& shown) {
        return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">)" + code +
               R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" + run(shown) +
               R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    };
    pkg.SetPart("word/header1.xml", std::string(R"(<?xml version="1.0"?><w:hdr )") + W + "><w:p>" +
                                        run("Öğrenci: X_ADI  No: X_NO") + "</w:p></w:hdr>");
    pkg.SetPart("word/footer1.xml", std::string(R"(<?xml version="1.0"?><w:ftr )") + W + "><w:p>" + run("Sayfa ") +
                                        field(" PAGE ", "1") + run(" / ") + field(" NUMPAGES ", "1") +
                                        "</w:p></w:ftr>");
    std::string body;
    for (const char* line :
         {"Adı Soyadı: X_ADI", "No: X_NO  Sınıf: X_SINIF", "Ders: X_DERS", "Salon: X_SALON  Sıra: X_SIRA"})
        body += "<w:p>" + run(line) + "</w:p>";
    for (int q = 1; q <= 20; ++q)
        body += "<w:p>" + run("Soru " + std::to_string(q) + ": ....................................") + "</w:p>";
    pkg.SetPart("word/document.xml",
                std::string(R"(<?xml version="1.0"?><w:document )") + W + "><w:body>" + body +
                    R"(<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/>)"
                    R"(<w:footerReference w:type="default" r:id="rIdF"/><w:pgSz w:w="11906" w:h="16838"/>)"
                    R"(</w:sectPr></w:body></w:document>)");
    WriteFileAtomic(path, pkg.ToBytes());
}

// The whole export of 1,000 papers: 40 rooms of 25, each paper with its own header and page count.
void BM_WordExportOf1000Papers(benchmark::State& state)
{
    TempFolder dir;
    const std::string tpl = dir.Str() + "sablon.docx";
    WriteNumberedTemplate(tpl);
    ResetPeakMemory();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        auto files = std::make_shared<TWordFileStore>();
        for (int room = 1; room <= 40; ++room) {
            const std::string path = dir.Str() + "Oda_SALON " + std::to_string(room) + ".docx";
            WriteRoom(files, tpl, path, room * 100, 25);
            bytes += std::filesystem::file_size(path);
        }
    }
    state.counters["rooms_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_WordExportOf1000Papers)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
