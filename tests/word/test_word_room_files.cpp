// Room files as outside readers see them: every id unique in the package,
// footnotes, endnotes and comments numbered in ranges of their own, header
// parts following the style renaming, and, opened with LibreOffice, each page
// holding its own student's footnote, lists starting again on every paper and
// no blank page after the last paper.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DocxPackage.h"
#include "FileUtil.h"
#include "TempFolder.h"
#include "TestLibreOffice.h"
#include "WordDocument.h"
#include "WordFields.h"

namespace {

const char* const Ns = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                       R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
                       R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                       R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";
const char* const RelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char* const TypeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

std::string TextRun(const std::string& text) { return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>"; }

std::string Picture(int id)
{
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"95250\" cy=\"95250\"/><wp:docPr id=\"" + std::to_string(id) +
           "\" name=\"Resim\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"" +
           std::to_string(id) +
           "\" name=\"Resim\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"95250\" cy=\"95250\"/></a:xfrm><a:prstGeom "
           "prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

const std::string
    OnePixelPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                "\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf"
                "\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                69);

// One more part of a template: its name under word/, the last words of its
// relationship type and content type, and its root element with what it holds.
struct TExtraPart {
    std::string file;    // "footnotes.xml"
    std::string relType; // "footnotes"
    std::string type;    // "footnotes+xml"
    std::string xml;     // the whole part without the XML declaration
};

// A template: the body's blocks, the children of its final w:sectPr, the styles' children and more parts.
std::string MakeTemplate(const std::string& body, const std::string& section, const std::string& styles,
                         const std::vector<TExtraPart>& parts, bool picture = false)
{
    TDocxPackage pkg;
    std::string types =
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)";
    std::string rels =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    for (const TExtraPart& p : parts) {
        pkg.SetPart("word/" + p.file, R"(<?xml version="1.0" encoding="UTF-8"?>)" + p.xml);
        // "rIdheader" for "header1.xml", "rIdcift" for "cift.xml".
        const std::string id = p.file.rfind(p.relType, 0) == 0 ? p.relType : p.file.substr(0, p.file.find('.'));
        rels += "<Relationship Id=\"rId" + id + "\" Type=\"" + RelBase + p.relType + "\" Target=\"" + p.file + "\"/>";
        types += "<Override PartName=\"/word/" + p.file + "\" ContentType=\"" + TypeBase + p.type + "\"/>";
        if (picture && (p.relType == "header" || p.relType == "footer")) {
            const std::string own = "word/_rels/" + p.file + ".rels";
            pkg.SetPart(
                own,
                R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rIdImg" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/></Relationships>)");
        }
    }
    if (picture) {
        pkg.SetPart("word/media/image1.png", OnePixelPng);
        rels += std::string("<Relationship Id=\"rIdImg\" Type=\"") + RelBase + "image\" Target=\"media/image1.png\"/>";
    }
    pkg.SetPart("word/styles.xml",
                std::string(R"(<?xml version="1.0" encoding="UTF-8"?><w:styles )") + Ns + ">" + styles + "</w:styles>");
    pkg.SetPart("[Content_Types].xml", types + "</Types>");
    pkg.SetPart(
        "_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)");
    pkg.SetPart("word/_rels/document.xml.rels", rels + "</Relationships>");
    pkg.SetPart("word/document.xml", std::string(R"(<?xml version="1.0" encoding="UTF-8"?><w:document )") + Ns +
                                         "><w:body>" + body + "<w:sectPr>" + section +
                                         "</w:sectPr></w:body></w:document>");
    return pkg.ToBytes();
}

std::string Notes(const char* root, const char* entry, const std::string& entries)
{
    return std::string("<w:") + root + " " + Ns + "><w:" + entry +
           R"( w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:)" + entry + "><w:" + entry +
           R"( w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:)" + entry +
           ">" + entries + "</w:" + root + ">";
}

const char* const A4 =
    R"(<w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1417" w:right="1417" w:bottom="1417" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)";
const char* const PlainStyles =
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)";

// A paper's footnote, endnote and comment, each naming the student, with bookmarks in all of them.
std::string NotesTemplate(bool headerPicture)
{
    const std::string body =
        "<w:p>" + TextRun("KAĞIT X_ADI") + R"(<w:r><w:footnoteReference w:id="1"/></w:r></w:p>)" +
        R"(<w:p><w:bookmarkStart w:id="0" w:name="soru1"/><w:commentRangeStart w:id="0"/>)" + TextRun("Soru bir") +
        R"(<w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r><w:bookmarkEnd w:id="0"/>)" +
        R"(<w:r><w:endnoteReference w:id="1"/></w:r></w:p>)" + "<w:p>" + Picture(1) + "</w:p>";
    const std::string footnotes =
        Notes("footnotes", "footnote",
              R"(<w:footnote w:id="1"><w:p><w:bookmarkStart w:id="0" w:name="dipnot"/>)" + TextRun("DİPNOT: X_ADI") +
                  R"(<w:bookmarkEnd w:id="0"/></w:p></w:footnote>)");
    const std::string endnotes =
        Notes("endnotes", "endnote",
              R"(<w:endnote w:id="1"><w:p><w:bookmarkStart w:id="1" w:name="sonnot"/>)" + TextRun("SON NOT: X_ADI") +
                  R"(<w:bookmarkEnd w:id="1"/></w:p></w:endnote>)");
    const std::string comments =
        std::string("<w:comments ") + Ns +
        R"(><w:comment w:id="0" w:author="Öğretmen"><w:p><w:bookmarkStart w:id="0" w:name="ac"/>)" +
        TextRun("AÇIKLAMA: X_ADI") + R"(<w:bookmarkEnd w:id="0"/></w:p></w:comment></w:comments>)";
    const std::string header = std::string("<w:hdr ") + Ns + R"(><w:p><w:bookmarkStart w:id="0" w:name="bas"/>)" +
                               TextRun("OKUL") + R"(<w:bookmarkEnd w:id="0"/>)" + (headerPicture ? Picture(1) : "") +
                               "</w:p></w:hdr>";
    return MakeTemplate(body, std::string(R"(<w:headerReference w:type="default" r:id="rIdheader"/>)") + A4,
                        PlainStyles,
                        {{"footnotes.xml", "footnotes", "footnotes+xml", footnotes},
                         {"endnotes.xml", "endnotes", "endnotes+xml", endnotes},
                         {"comments.xml", "comments", "comments+xml", comments},
                         {"header1.xml", "header", "header+xml", header}},
                        true);
}

// A field as Word writes it (begin, instruction, separate, shown result, end).
std::string Field(const std::string& instruction, const std::string& shown)
{
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">)" + instruction +
           R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" + TextRun(shown) +
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// A field whose code Word stored over several runs, as it does for a code edited in parts.
std::string FieldOverRuns(const std::vector<std::string>& pieces, const std::string& shown)
{
    std::string out = R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)";
    for (const std::string& piece : pieces)
        out += R"(<w:r><w:instrText xml:space="preserve">)" + piece + "</w:instrText></w:r>";
    return out + R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)" + TextRun(shown) +
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// The codes of a part's fields as the papers' own field reader takes them.
std::vector<std::string> FieldCodesOf(const pugi::xml_document& doc)
{
    std::vector<std::string> codes;
    for (const docx::TFieldCode& field : docx::FieldCodes({doc.document_element()})) codes.push_back(field.code);
    return codes;
}

// The codes with the name of the bookmark at a paper's end ("_PaperEnd12") as "@"; the names go to names.
std::vector<std::string> WithPaperEnd(const std::vector<std::string>& codes, std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (std::string code : codes) {
        const std::size_t at = code.find("_PaperEnd");
        if (at != std::string::npos) {
            std::size_t end = at + 9;
            while (end < code.size() && code[end] >= '0' && code[end] <= '9') ++end;
            names.push_back(code.substr(at, end - at));
            code.replace(at, end - at, "@");
        }
        out.push_back(code);
    }
    return out;
}

// A two-page paper whose footer reads "Sayfa {PAGE} / {NUMPAGES}", saved by Word as a paper of two
// pages (the shown results); pageCount is the page-count field in the form under test, as a whole
// footer paragraph's content after "Sayfa {PAGE} / ". With bodyCount, the first page also says
// "toplam {bodyCount} sayfa" in its text.
std::string NumberedTemplate(const std::string& pageCount, const std::string& bodyCount = "",
                             const std::string& lastMark = "")
{
    const std::string body = "<w:p>" + TextRun("KAĞIT X_ADI BİRİNCİ YAPRAK") +
                             (bodyCount.empty() ? "" : TextRun(" toplam ") + bodyCount + TextRun(" sayfa")) + "</w:p>" +
                             R"(<w:p><w:r><w:br w:type="page"/></w:r>)" + TextRun("KAĞIT X_ADI İKİNCİ YAPRAK") +
                             lastMark + "</w:p>";
    const std::string footer = std::string("<w:ftr ") + Ns + "><w:p>" + TextRun("Sayfa ") + Field(" PAGE ", "1") +
                               TextRun(" / ") + pageCount + "</w:p></w:ftr>";
    return MakeTemplate(body, std::string(R"(<w:footerReference w:type="default" r:id="rIdfooter"/>)") + A4,
                        PlainStyles, {{"footer1.xml", "footer", "footer+xml", footer}});
}

// A two-page paper in two sections, as Word makes a new section: the first section holds the
// header "Öğrenci: X_ADI" and the footer "X_ADI Sayfa {PAGE}" + pageCount; the second has
// none of its own ("same as previous"), on upright or landscape paper.
std::string TwoSectionTemplate(bool landscape, const std::string& pageCount)
{
    const std::string body = "<w:p>" + TextRun("KAĞIT X_ADI BİRİNCİ YAPRAK") + "</w:p>" +
                             R"(<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="rIdheader"/>)"
                             R"(<w:footerReference w:type="default" r:id="rIdfooter"/>)" +
                             A4 + "</w:sectPr></w:pPr></w:p><w:p>" + TextRun("KAĞIT X_ADI İKİNCİ YAPRAK") + "</w:p>";
    const std::string last =
        landscape
            ? R"(<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)"
              R"(<w:pgMar w:top="1417" w:right="1417" w:bottom="1417" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)"
            : A4;
    const std::string header = std::string("<w:hdr ") + Ns + "><w:p>" + TextRun("Öğrenci: X_ADI") + "</w:p></w:hdr>";
    const std::string footer = std::string("<w:ftr ") + Ns + "><w:p>" + TextRun("X_ADI Sayfa ") + Field(" PAGE ", "1") +
                               pageCount + "</w:p></w:ftr>";
    return MakeTemplate(
        body, last, PlainStyles,
        {{"header1.xml", "header", "header+xml", header}, {"footer1.xml", "footer", "footer+xml", footer}});
}

const std::vector<std::string> Students = {"ALİ KAYA",     "AYŞE DEMİR", "CEM ÖZTÜRK",
                                           "DENİZ ARSLAN", "EMRE ŞAHİN", "FATMA YILDIZ"};

// The room file of these students from one template, made as the export makes it.
TWordDocument MakeRoom(const std::string& templateBytes, const std::vector<std::string>& students)
{
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    bool first = true;
    for (const std::string& s : students) {
        TWordDocument paper = TWordDocument::FromBytes(templateBytes, "sablon.docx");
        paper.ReplaceAll("X_ADI", s, false);
        if (!first) room.InsertPageBreak();
        first = false;
        room.InsertDocument(paper);
    }
    return room;
}

pugi::xml_document Xml(const TDocxPackage& pkg, const std::string& part)
{
    pugi::xml_document doc;
    const std::string& bytes = pkg.Part(part);
    EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size())) << part;
    return doc;
}

bool IsXml(const std::string& part)
{
    return part.size() > 4 && (part.compare(part.size() - 4, 4, ".xml") == 0) && part.rfind("word/", 0) == 0;
}

// The values of an attribute of every element of that name in every XML part of word/.
std::vector<std::string> AllIds(const TDocxPackage& pkg, const char* element, const char* attribute)
{
    std::vector<std::string> ids;
    for (const std::string& part : pkg.Names()) {
        if (!IsXml(part)) continue;
        const pugi::xml_document doc = Xml(pkg, part);
        for (const auto& n : doc.select_nodes((std::string("//") + element).c_str()))
            ids.push_back(n.node().attribute(attribute).value());
    }
    return ids;
}

std::string Duplicates(const std::vector<std::string>& ids)
{
    std::map<std::string, int> seen;
    for (const auto& id : ids) ++seen[id];
    std::string out;
    for (const auto& [id, n] : seen)
        if (n > 1) out += id + "×" + std::to_string(n) + " ";
    return out;
}

bool HaveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadText(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Files converted by LibreOffice in one run with a profile of its own: the PDFs, in the files'
// order; empty when it could not convert them all.
std::vector<std::string> LibreOfficePdfs(const std::vector<std::string>& files, const std::string& work)
{
    // Run as the program runs it, so the conversion ends with this test program.
    std::vector<std::string> arguments{
        "--headless",   "--norestore", "--nolockcheck", "-env:UserInstallation=file://" + work + "lo-profile",
        "--convert-to", "pdf",         "--outdir",      work};
    arguments.insert(arguments.end(), files.begin(), files.end());
    if (!RunTestLibreOffice(arguments)) return {};
    std::vector<std::string> pdfs;
    for (const std::string& docx : files) {
        const std::string stem = docx.substr(docx.rfind('/') + 1);
        const std::string pdf = work + stem.substr(0, stem.rfind('.')) + ".pdf";
        if (!FileExists(pdf)) return {};
        pdfs.push_back(pdf);
    }
    return pdfs;
}

// The room file converted by LibreOffice with a profile of its own; empty when it could not.
std::string LibreOfficePdf(const std::string& docx, const std::string& work)
{
    const std::vector<std::string> pdfs = LibreOfficePdfs({docx}, work);
    return pdfs.empty() ? std::string() : pdfs.front();
}

int PageCount(const std::string& pdf)
{
    const std::string out = pdf + ".info";
    if (std::system(("pdfinfo '" + pdf + "' > '" + out + "'").c_str()) != 0) return -1;
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);) {
        int n = 0;
        if (std::sscanf(line.c_str(), "Pages: %d", &n) == 1) return n;
    }
    return -1;
}

std::string PageText(const std::string& pdf, int page)
{
    const std::string out = pdf + "." + std::to_string(page) + ".txt";
    const std::string p = std::to_string(page);
    if (std::system(("pdftotext -layout -enc UTF-8 -f " + p + " -l " + p + " '" + pdf + "' '" + out + "'").c_str()) !=
        0)
        return {};
    return ReadText(out);
}

// Whether each page of the PDF is wider than high, page by page from the first.
std::vector<bool> Landscape(const std::string& pdf, int pages)
{
    const std::string out = pdf + ".sizes";
    if (std::system(("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + pdf + "' > '" + out + "'").c_str()) != 0)
        return {};
    std::vector<bool> wide;
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);) {
        int page = 0;
        double w = 0, h = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3) wide.push_back(w > h);
    }
    return wide;
}

// A page's text as a reader takes it: each line with its runs of spaces as one, blank lines left out.
std::string Reading(const std::string& text)
{
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::string words;
        std::istringstream in(line);
        for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
        if (!words.empty()) out += words + "\n";
    }
    return out;
}

// One paper of a room: the template's bytes and the student.
struct TPaper {
    const std::string* tpl;
    std::string student;
};

TWordDocument MakePaper(const std::string& templateBytes, const std::string& student)
{
    TWordDocument paper = TWordDocument::FromBytes(templateBytes, "sablon.docx");
    paper.ReplaceAll("X_ADI", student, false);
    return paper;
}

// The room file of these papers, each from its own template, made as the export makes it.
TWordDocument MakeRoomOf(const std::vector<TPaper>& papers)
{
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    for (std::size_t k = 0; k < papers.size(); ++k) {
        if (k > 0) room.InsertPageBreak();
        room.InsertDocument(MakePaper(*papers[k].tpl, papers[k].student));
    }
    return room;
}

// The pages of a room file and of each of its papers printed alone, as LibreOffice shows them.
struct TRoomReading {
    std::vector<std::string> room;
    std::vector<std::vector<std::string>> papers;
};

class RoomFileTest : public ::testing::Test {
protected:
    // The room file of the papers and each paper alone, converted in one LibreOffice run and read
    // page by page; false when LibreOffice or poppler is missing.
    bool ReadRoomAndPapers(const TWordDocument& room, const std::vector<TPaper>& papers, TRoomReading& out)
    {
        std::vector<std::string> files{dir_.Str() + "oda.docx"};
        room.SaveAs(files[0]);
        TWordDocument::CheckFile(files[0], "oda.docx");
        for (std::size_t k = 0; k < papers.size(); ++k) {
            files.push_back(dir_.Str() + "kagit" + std::to_string(k + 1) + ".docx");
            MakePaper(*papers[k].tpl, papers[k].student).SaveAs(files.back());
        }
        if (!HaveProgram("soffice") || !HaveProgram("pdftotext") || !HaveProgram("pdfinfo")) return false;
        const std::vector<std::string> pdfs = LibreOfficePdfs(files, dir_.Str());
        EXPECT_EQ(pdfs.size(), files.size()) << "LibreOffice could not convert the files";
        if (pdfs.size() != files.size()) return true;
        const auto pages = [](const std::string& pdf) {
            std::vector<std::string> texts;
            for (int page = 1; page <= PageCount(pdf); ++page) texts.push_back(Reading(PageText(pdf, page)));
            return texts;
        };
        out.room = pages(pdfs[0]);
        for (std::size_t k = 1; k < pdfs.size(); ++k) out.papers.push_back(pages(pdfs[k]));
        return true;
    }

    // Every page of the room file reads as the same page of its paper printed alone.
    static void ExpectRoomReadsLikeThePapers(const TRoomReading& r)
    {
        std::vector<std::string> printed;
        for (const auto& paper : r.papers) printed.insert(printed.end(), paper.begin(), paper.end());
        EXPECT_EQ(r.room.size(), printed.size()) << "pages of the room file and of the printed papers";
        for (std::size_t k = 0; k < std::min(r.room.size(), printed.size()); ++k) {
            // The first line that differs, so a long page does not hide it.
            std::istringstream a(r.room[k]), b(printed[k]);
            std::string roomLine, printedLine;
            while (std::getline(a, roomLine) && std::getline(b, printedLine) && roomLine == printedLine) {}
            EXPECT_TRUE(r.room[k] == printed[k]) << "page " << k + 1 << " of the room file reads \"" << roomLine
                                                 << "\" where the printed paper reads \"" << printedLine << "\"";
        }
    }

    // The room file written and converted; skips when LibreOffice or poppler is missing.
    std::string Pdf(const TWordDocument& room, const std::string& name)
    {
        const std::string docx = dir_.Str() + name;
        room.SaveAs(docx);
        TWordDocument::CheckFile(docx, name);
        if (!HaveProgram("soffice") || !HaveProgram("pdftotext") || !HaveProgram("pdfinfo")) return {};
        return LibreOfficePdf(docx, dir_.Str());
    }
    TempFolder dir_;
};

} // namespace

// ---- Ids -------------------------------------------------------------------

TEST_F(RoomFileTest, EveryKindOfIdIsUniqueInThePackage)
{
    const TWordDocument room = MakeRoom(NotesTemplate(true), {Students[0], Students[1], Students[2]});
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");

    const std::vector<std::string> drawings = AllIds(pkg, "wp:docPr", "id");
    EXPECT_EQ(drawings.size(), 6u); // a picture in the body and one in the header of each paper
    EXPECT_EQ(Duplicates(drawings), "");
    const std::vector<std::string> bookmarks = AllIds(pkg, "w:bookmarkStart", "w:id");
    EXPECT_EQ(bookmarks.size(), 15u); // body, footnote, endnote, comment and header of each paper
    EXPECT_EQ(Duplicates(bookmarks), "");
    // Every bookmark's end carries its start's number in the same part.
    for (const std::string& part : pkg.Names()) {
        if (!IsXml(part)) continue;
        const pugi::xml_document doc = Xml(pkg, part);
        std::multiset<std::string> starts, ends;
        for (const auto& n : doc.select_nodes("//w:bookmarkStart")) starts.insert(n.node().attribute("w:id").value());
        for (const auto& n : doc.select_nodes("//w:bookmarkEnd")) ends.insert(n.node().attribute("w:id").value());
        EXPECT_EQ(starts, ends) << part;
    }

    // Footnotes, endnotes and comments share no number, nor with any separator.
    std::vector<std::string> notes = AllIds(pkg, "w:comment", "w:id");
    for (const char* e : {"w:footnote", "w:endnote"}) {
        const pugi::xml_document doc = Xml(pkg, std::string("word/") + (e + 2) + "s.xml");
        for (const auto& n : doc.select_nodes((std::string("//") + e + "[not(@w:type)]").c_str()))
            notes.push_back(n.node().attribute("w:id").value());
    }
    EXPECT_EQ(notes.size(), 9u);
    EXPECT_EQ(Duplicates(notes), "");
    std::set<std::string> separators;
    for (const char* e : {"w:footnote", "w:endnote"}) {
        const pugi::xml_document doc = Xml(pkg, std::string("word/") + (e + 2) + "s.xml");
        for (const auto& n : doc.select_nodes((std::string("//") + e + "[@w:type]").c_str()))
            separators.insert(n.node().attribute("w:id").value());
    }
    for (const std::string& id : notes) EXPECT_EQ(separators.count(id), 0u) << id;
}

// ---- Styles in headers and footers ------------------------------------------

TEST_F(RoomFileTest, AHeaderOfALaterTemplateTakesItsOwnRenamedStyles)
{
    const auto tpl = [](const std::string& font, const std::string& text) {
        const std::string styles =
            R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:rFonts w:ascii=")" +
            font + R"("/></w:rPr></w:style>)" +
            R"(<w:style w:type="paragraph" w:styleId="stBilgi"><w:name w:val="header"/><w:basedOn w:val="Normal"/><w:rPr><w:rFonts w:ascii=")" +
            font + R"("/><w:b/></w:rPr></w:style>)";
        const std::string header = std::string("<w:hdr ") + Ns + "><w:p>" + TextRun(text + " DÜZ") +
                                   R"(</w:p><w:p><w:pPr><w:pStyle w:val="stBilgi"/></w:pPr>)" +
                                   TextRun(text + " BAŞLIK") + "</w:p></w:hdr>";
        const std::string footer = std::string("<w:ftr ") + Ns + R"(><w:p><w:pPr><w:pStyle w:val="stBilgi"/></w:pPr>)" +
                                   TextRun(text + " ALT") + "</w:p></w:ftr>";
        return MakeTemplate(
            "<w:p>" + TextRun(text + " X_ADI") + "</w:p>",
            std::string(R"(<w:headerReference w:type="default" r:id="rIdheader"/>)") +
                R"(<w:footerReference w:type="default" r:id="rIdfooter"/>)" + A4,
            styles, {{"header1.xml", "header", "header+xml", header}, {"footer1.xml", "footer", "footer+xml", footer}});
    };
    const std::string a = tpl("Arial", "A"), b = tpl("Courier New", "B");
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    room.InsertDocument(TWordDocument::FromBytes(a, "a.docx"));
    room.InsertPageBreak();
    room.InsertDocument(TWordDocument::FromBytes(b, "b.docx"));
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");

    // The font that a paragraph of a part ends up with, through its style or the default paragraph style.
    const pugi::xml_document styles = Xml(pkg, "word/styles.xml");
    const auto fontOf = [&](const std::string& styleId) {
        std::string id = styleId;
        for (int depth = 0; depth < 10 && !id.empty(); ++depth) {
            const pugi::xml_node s = styles.select_node(("//w:style[@w:styleId='" + id + "']").c_str()).node();
            if (!s) return std::string("yok:") + id;
            const pugi::xml_attribute f = s.child("w:rPr").child("w:rFonts").attribute("w:ascii");
            if (f) return std::string(f.value());
            id = s.child("w:basedOn").attribute("w:val").value();
        }
        return std::string();
    };
    const std::string defaultStyle =
        styles.select_node("//w:style[@w:type='paragraph' and @w:default='1']").node().attribute("w:styleId").value();
    int checked = 0;
    for (const std::string& part : pkg.Names()) {
        if (!IsXml(part)) continue;
        const pugi::xml_document doc = Xml(pkg, part);
        const pugi::xml_node root = doc.document_element();
        if (std::string(root.name()) != "w:hdr" && std::string(root.name()) != "w:ftr") continue;
        for (const auto& n : doc.select_nodes("//w:p")) {
            const pugi::xml_node p = n.node();
            const std::string text = p.select_node(".//w:t").node().text().get();
            const pugi::xml_attribute style = p.child("w:pPr").child("w:pStyle").attribute("w:val");
            const std::string font = fontOf(style ? style.value() : defaultStyle);
            EXPECT_EQ(font, text[0] == 'A' ? "Arial" : "Courier New") << part << ": " << text;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
}

// ---- Page numbers -------------------------------------------------------------

struct TPageCountCase {
    const char* name;
    std::string field;    // the footer's page-count field
    std::string expected; // its instruction (or fldSimple's) in the room file
};

void PrintTo(const TPageCountCase& c, std::ostream* os) { *os << c.name; }

class RoomFilePageCountTest : public RoomFileTest, public ::testing::WithParamInterface<TPageCountCase> {};

TEST_P(RoomFilePageCountTest, EveryPaperCountsItsOwnPagesFromOne)
{
    const TPageCountCase& c = GetParam();
    const TWordDocument room = MakeRoom(NumberedTemplate(c.field), {Students[0], Students[1], Students[2]});
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");
    int footers = 0;
    std::vector<std::string> names; // the bookmarks that the page counts name, paper by paper
    for (const std::string& part : pkg.Names()) {
        if (!IsXml(part)) continue;
        const pugi::xml_document doc = Xml(pkg, part);
        if (std::string(doc.document_element().name()) != "w:ftr") continue;
        ++footers;
        EXPECT_EQ(WithPaperEnd(FieldCodesOf(doc), names), (std::vector<std::string>{" PAGE ", c.expected})) << part;
        EXPECT_NE(doc.select_node("//w:t[text()='2']"), nullptr) << part << ": the shown count is kept";
        EXPECT_EQ(doc.select_node("//*[@w:dirty]"), nullptr) << part << ": a footer's fields are worked out anyway";
    }
    EXPECT_EQ(footers, 3);
    const pugi::xml_document doc = Xml(pkg, "word/document.xml");
    // Each paper's page count names the bookmark of its own end: between its last paragraph and what
    // follows it.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const pugi::xml_node mark = doc.select_node(("//w:bookmarkStart[@w:name='" + names[k] + "']").c_str()).node();
        ASSERT_TRUE(mark) << names[k];
        EXPECT_STREQ(mark.parent().name(), "w:body");
        const std::string last = mark.previous_sibling("w:p").select_node(".//w:t").node().text().get();
        EXPECT_NE(last.find("İKİNCİ YAPRAK"), std::string::npos) << names[k] << ": " << last;
    }
    // Each paper's section starts its numbers again at 1.
    const auto sections = doc.select_nodes("//w:sectPr");
    ASSERT_EQ(sections.size(), 3u);
    for (const auto& n : sections) {
        EXPECT_STREQ(n.node().child("w:pgNumType").attribute("w:start").value(), "1");
        // In its place, before the columns and grid that follow it in Word's order.
        for (pugi::xml_node after = n.node().child("w:pgNumType"); after; after = after.next_sibling())
            EXPECT_STRNE(after.name(), "w:pgSz");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RoomFilePageCountTest,
    ::testing::Values(
        TPageCountCase{"ComplexField", Field(" NUMPAGES ", "2"), " PAGEREF @ "},
        TPageCountCase{"LowerCaseWithSwitch", Field(" numpages \\* Arabic ", "2"), " PAGEREF @ \\* Arabic "},
        TPageCountCase{"CodeOverThreeRuns", FieldOverRuns({" NUM", "PAGES", " \\* MERGEFORMAT "}, "2"),
                       " PAGEREF @ \\* MERGEFORMAT "},
        TPageCountCase{"SimpleField",
                       R"(<w:fldSimple w:instr=" NUMPAGES  \* MERGEFORMAT ">)" + TextRun("2") + "</w:fldSimple>",
                       " PAGEREF @  \\* MERGEFORMAT "}),
    [](const ::testing::TestParamInfo<TPageCountCase>& info) { return std::string(info.param.name); });

TEST_F(RoomFileTest, APageCountFieldInsideAnotherOrWithoutAResultIsFound)
{
    // { IF { NUM|PAGES } > 1 "çok" "tek" } and a field saved without a result, its code in two runs.
    const std::string inner = R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
                              R"(<w:r><w:instrText xml:space="preserve"> NUM</w:instrText></w:r>)"
                              R"(<w:r><w:instrText xml:space="preserve">PAGES </w:instrText></w:r>)"
                              R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    const std::string outer = R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
                              R"(<w:r><w:instrText xml:space="preserve"> IF </w:instrText></w:r>)" +
                              inner +
                              R"(<w:r><w:instrText xml:space="preserve"> &gt; 1 "çok" "tek" </w:instrText></w:r>)"
                              R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
                              TextRun("çok") + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    const TWordDocument room = MakeRoom(NumberedTemplate(outer + TextRun(" ") + inner), {Students[0], Students[1]});
    const TDocxPackage pkg = room.Package();
    int footers = 0;
    for (const std::string& part : pkg.Names()) {
        if (!IsXml(part)) continue;
        const pugi::xml_document doc = Xml(pkg, part);
        if (std::string(doc.document_element().name()) != "w:ftr") continue;
        ++footers;
        std::vector<std::string> names;
        EXPECT_EQ(WithPaperEnd(FieldCodesOf(doc), names),
                  (std::vector<std::string>{" PAGE ", " PAGEREF @ ", " IF  > 1 \"çok\" \"tek\" ", " PAGEREF @ "}))
            << part;
    }
    EXPECT_EQ(footers, 2);
}

// ---- Opened with LibreOffice -------------------------------------------------

TEST_F(RoomFileTest, LibreOfficeShowsEveryPaperItsOwnStudentsFootnote)
{
    const TWordDocument room = MakeRoom(NotesTemplate(false), Students);
    const std::string pdf = Pdf(room, "oda.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    ASSERT_GE(PageCount(pdf), static_cast<int>(Students.size()));
    for (std::size_t i = 0; i < Students.size(); ++i) {
        const std::string text = PageText(pdf, static_cast<int>(i) + 1);
        EXPECT_NE(text.find("KAĞIT " + Students[i]), std::string::npos) << text;
        EXPECT_NE(text.find("DİPNOT: " + Students[i]), std::string::npos) << "page " << i + 1 << ":\n" << text;
        for (std::size_t j = 0; j < Students.size(); ++j)
            if (j != i) {
                EXPECT_EQ(text.find(Students[j]), std::string::npos) << "page " << i + 1 << ":\n" << text;
            }
    }
}

TEST_F(RoomFileTest, ATemplateThatFillsItsPageGivesOnePagePerPaper)
{
    // Lines of an exact height that leave less than one line free at the page's foot.
    std::string body = "<w:p>" + TextRun("KAĞIT X_ADI") + "</w:p>";
    for (int i = 2; i <= 50; ++i) body += "<w:p>" + TextRun("Satır " + std::to_string(i)) + "</w:p>";
    const std::string styles =
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:before="0" w:after="0" w:line="280" w:lineRule="exact"/></w:pPr></w:pPrDefault></w:docDefaults>)" +
        std::string(PlainStyles);
    const std::string section =
        R"(<w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1369" w:right="1417" w:bottom="1369" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)";
    const std::string tpl = MakeTemplate(body, section, styles, {});
    std::vector<std::string> room30;
    for (int i = 1; i <= 30; ++i) room30.push_back("ÖĞRENCİ " + std::to_string(i));
    const TWordDocument room = MakeRoom(tpl, room30);
    const std::string text = room.Text();
    EXPECT_EQ(text.substr(text.size() - 10), "Satır 50\n") << "something stands after the last paper";
    const std::string pdf = Pdf(room, "dolu.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    EXPECT_EQ(PageCount(pdf), 30);
    EXPECT_NE(PageText(pdf, 30).find("ÖĞRENCİ 30"), std::string::npos);
}

enum class TListKind { ParagraphStyle, Direct, NumberingStyle };

struct TListCase {
    const char* name;
    TListKind kind;
};

void PrintTo(const TListCase& c, std::ostream* os) { *os << c.name; }

class RoomFileListTest : public RoomFileTest, public ::testing::WithParamInterface<TListCase> {};

TEST_P(RoomFileListTest, EveryPapersQuestionsAreNumberedFromOne)
{
    const TListKind kind = GetParam().kind;
    const std::string levels =
        R"x(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1)"/><w:lvlJc w:val="left"/>)x"
        R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl>)";
    // Through a numbering style ("list style"): the paragraphs' list 8 takes its levels from the
    // style's list 7.
    const std::string numbering =
        std::string("<w:numbering ") + Ns +
        R"(><w:abstractNum w:abstractNumId="3"><w:multiLevelType w:val="singleLevel"/>)" +
        (kind == TListKind::NumberingStyle ? R"(<w:styleLink w:val="SoruListesi"/>)" : "") + levels +
        "</w:abstractNum>" +
        (kind == TListKind::NumberingStyle
             ? R"(<w:abstractNum w:abstractNumId="4"><w:numStyleLink w:val="SoruListesi"/></w:abstractNum>)"
             : "") +
        R"(<w:num w:numId="7"><w:abstractNumId w:val="3"/></w:num>)" +
        (kind == TListKind::NumberingStyle ? R"(<w:num w:numId="8"><w:abstractNumId w:val="4"/></w:num>)" : "") +
        "</w:numbering>";
    const std::string styles =
        std::string(PlainStyles) +
        R"(<w:style w:type="paragraph" w:styleId="Soru"><w:name w:val="Soru"/><w:basedOn w:val="Normal"/>)" +
        (kind == TListKind::ParagraphStyle ? R"(<w:pPr><w:numPr><w:numId w:val="7"/></w:numPr></w:pPr>)" : "") +
        "</w:style>" +
        (kind == TListKind::NumberingStyle
             ? R"(<w:style w:type="numbering" w:styleId="SoruListesi"><w:name w:val="Soru Listesi"/><w:pPr><w:numPr><w:numId w:val="7"/></w:numPr></w:pPr></w:style>)"
             : "");
    const char* own = kind == TListKind::Direct ? R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="7"/></w:numPr>)"
                      : kind == TListKind::NumberingStyle
                          ? R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="8"/></w:numPr>)"
                          : "";
    std::string body = "<w:p>" + TextRun("KAĞIT X_ADI") + "</w:p>";
    for (int q = 1; q <= 10; ++q)
        body += R"(<w:p><w:pPr><w:pStyle w:val="Soru"/>)" + std::string(own) + "</w:pPr>" +
                TextRun("Sorunun metni " + std::string(1, static_cast<char>('A' + q - 1))) + "</w:p>";
    const std::string tpl =
        MakeTemplate(body, A4, styles, {{"numbering.xml", "numbering", "numbering+xml", numbering}});
    const TWordDocument room = MakeRoom(tpl, {Students[0], Students[1], Students[2]});
    const std::string pdf = Pdf(room, "liste.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    ASSERT_EQ(PageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const std::string text = PageText(pdf, page);
        EXPECT_NE(text.find("1) Sorunun metni A"), std::string::npos) << "page " << page << ":\n" << text;
        EXPECT_NE(text.find("10) Sorunun metni J"), std::string::npos) << "page " << page << ":\n" << text;
        EXPECT_EQ(text.find("11)"), std::string::npos) << "page " << page << ":\n" << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, RoomFileListTest,
                         ::testing::Values(TListCase{"ThroughTheParagraphStyle", TListKind::ParagraphStyle},
                                           TListCase{"GivenDirectly", TListKind::Direct},
                                           TListCase{"ThroughANumberingStyle", TListKind::NumberingStyle}),
                         [](const ::testing::TestParamInfo<TListCase>& info) { return std::string(info.param.name); });

// ---- A template with sections of its own -------------------------------------

struct TSectionCase {
    const char* name;
    bool landscape; // the second section's paper
};

void PrintTo(const TSectionCase& c, std::ostream* os) { *os << c.name; }

class RoomFileLibreOfficeTest : public RoomFileTest, public ::testing::WithParamInterface<TSectionCase> {};

TEST_P(RoomFileLibreOfficeTest, ASecondSectionShowsItsOwnPapersHeaderAndFooter)
{
    const bool landscape = GetParam().landscape;
    const TWordDocument room =
        MakeRoom(TwoSectionTemplate(landscape, TextRun(" / ") + Field(" NUMPAGES ", "2")), Students);
    // In the file: each paper's first section names its own header and footer, its second none
    // (it follows the first); no section names an empty one.
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");
    const pugi::xml_document doc = Xml(pkg, "word/document.xml");
    const pugi::xml_document rels = Xml(pkg, "word/_rels/document.xml.rels");
    const auto sections = doc.select_nodes("//w:sectPr");
    ASSERT_EQ(sections.size(), 2 * Students.size());
    for (std::size_t k = 0; k < sections.size(); ++k) {
        std::string shown; // the parts named, by their text
        for (const char* ref : {"w:headerReference", "w:footerReference"})
            for (pugi::xml_node r : sections[k].node().children(ref)) {
                const pugi::xml_node rel =
                    rels.document_element().find_child_by_attribute("Relationship", "Id", r.attribute("r:id").value());
                const pugi::xml_document part = Xml(pkg, "word/" + std::string(rel.attribute("Target").value()));
                std::string text;
                for (const auto& t : part.select_nodes("//w:t")) text += t.node().text().get();
                shown += "[" + text + "]";
            }
        const std::string& student = Students[k / 2];
        EXPECT_EQ(shown, k % 2 == 0 ? "[Öğrenci: " + student + "][" + student + " Sayfa 1 / 2]" : "")
            << "section " << k + 1;
    }

    const std::string pdf = Pdf(room, landscape ? "yatay.docx" : "dikey.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    const int pages = PageCount(pdf);
    ASSERT_EQ(pages, 2 * static_cast<int>(Students.size()));
    const std::vector<bool> wide = Landscape(pdf, pages);
    ASSERT_EQ(wide.size(), static_cast<std::size_t>(pages));
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PageText(pdf, page);
        const std::size_t paper = static_cast<std::size_t>((page - 1) / 2);
        const bool first = page % 2 == 1;
        EXPECT_NE(text.find("KAĞIT " + Students[paper] + (first ? " BİRİNCİ" : " İKİNCİ")), std::string::npos)
            << "page " << page << ":\n"
            << text;
        EXPECT_NE(text.find("Öğrenci: " + Students[paper]), std::string::npos) << "page " << page << ":\n" << text;
        EXPECT_NE(text.find(Students[paper] + " Sayfa " + (first ? "1" : "2") + " / 2"), std::string::npos)
            << "page " << page << ":\n"
            << text;
        for (std::size_t other = 0; other < Students.size(); ++other)
            if (other != paper) {
                EXPECT_EQ(text.find(Students[other]), std::string::npos) << "page " << page << ":\n" << text;
            }
        EXPECT_EQ(wide[static_cast<std::size_t>(page - 1)], landscape && !first) << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, RoomFileLibreOfficeTest,
                         ::testing::Values(TSectionCase{"SecondSectionUpright", false},
                                           TSectionCase{"SecondSectionLandscape", true}),
                         [](const ::testing::TestParamInfo<TSectionCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Page totals in LibreOffice ------------------------------------------------

struct TTotalCase {
    const char* name;
    std::string field; // the template's page-count field
    bool inBody;       // also in the text of the first page
    // Bookmarks that end the template's last paragraph, as Word leaves "_GoBack" where it was last edited.
    std::string lastMark = "";
};

void PrintTo(const TTotalCase& c, std::ostream* os) { *os << c.name; }

class RoomFilePageTotalTest : public RoomFileTest, public ::testing::WithParamInterface<TTotalCase> {};

// LibreOffice shows the result saved with a section's page count (SECTIONPAGES); each paper's count
// names the page of its own end instead, which LibreOffice works out, whatever the template was saved with.
TEST_P(RoomFilePageTotalTest, LibreOfficeShowsEveryPaperItsOwnPageTotal)
{
    const TTotalCase& c = GetParam();
    const TWordDocument room = MakeRoom(NumberedTemplate(c.field, c.inBody ? c.field : "", c.lastMark), Students);
    const std::string pdf = Pdf(room, "sayfalar.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    ASSERT_EQ(PageCount(pdf), 2 * static_cast<int>(Students.size()));
    for (int page = 1; page <= PageCount(pdf); ++page) {
        const std::string text = PageText(pdf, page);
        const std::string& student = Students[static_cast<std::size_t>((page - 1) / 2)];
        const bool first = page % 2 == 1;
        EXPECT_NE(text.find("KAĞIT " + student + (first ? " BİRİNCİ" : " İKİNCİ")), std::string::npos)
            << "page " << page << ":\n"
            << text;
        EXPECT_NE(text.find(std::string("Sayfa ") + (first ? "1" : "2") + " / 2\n"), std::string::npos)
            << "page " << page << ":\n"
            << text;
        if (c.inBody && first) {
            EXPECT_NE(text.find("toplam 2 sayfa"), std::string::npos) << "page " << page << ":\n" << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Totals, RoomFilePageTotalTest,
    ::testing::Values(
        TTotalCase{"SavedWithItsTotal", Field(" NUMPAGES ", "2"), false},
        TTotalCase{"SavedWithAnotherTotal", Field(" NUMPAGES ", "7"), false},
        TTotalCase{"SavedWithoutAResult",
                   R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> NUMPAGES )"
                   R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)",
                   false},
        TTotalCase{"CodeOverThreeRuns", FieldOverRuns({" NUM", "PAGES", " \\* MERGEFORMAT "}, "7"), false},
        TTotalCase{"SimpleField",
                   R"(<w:fldSimple w:instr=" NUMPAGES \* MERGEFORMAT ">)" + TextRun("7") + "</w:fldSimple>", false},
        TTotalCase{"AlsoInTheText", Field(" NUMPAGES ", "7"), true},
        TTotalCase{"LastParagraphEndingWithABookmark", Field(" NUMPAGES ", "2"), false,
                   R"(<w:bookmarkStart w:id="9" w:name="_GoBack"/><w:bookmarkEnd w:id="9"/>)"}),
    [](const ::testing::TestParamInfo<TTotalCase>& info) { return std::string(info.param.name); });

TEST_F(RoomFileTest, LibreOfficeCountsThePageThatALongerNameAdds)
{
    // Lines of an exact height: the second page holds 45 and the student's name, 50 fit on a page. A
    // short name keeps the paper on two pages, a long one gives it a third.
    std::string body = "<w:p>" + TextRun("KAĞIT X_ADI") + R"(</w:p><w:p><w:r><w:br w:type="page"/></w:r>)" +
                       TextRun("İkinci yaprak") + "</w:p>";
    for (int i = 2; i <= 45; ++i) body += "<w:p>" + TextRun("Satır " + std::to_string(i)) + "</w:p>";
    body += "<w:p>" + TextRun("Son: X_ADI") + "</w:p>";
    const std::string styles =
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:before="0" w:after="0" w:line="280" w:lineRule="exact"/></w:pPr></w:pPrDefault></w:docDefaults>)" +
        std::string(PlainStyles);
    const std::string footer = std::string("<w:ftr ") + Ns + "><w:p>" + TextRun("Sayfa ") + Field(" PAGE ", "1") +
                               TextRun(" / ") + Field(" NUMPAGES ", "2") + "</w:p></w:ftr>";
    const std::string section =
        R"(<w:footerReference w:type="default" r:id="rIdfooter"/><w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1369" w:right="1417" w:bottom="1369" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)";
    const std::string tpl = MakeTemplate(body, section, styles, {{"footer1.xml", "footer", "footer+xml", footer}});
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "ÇOKUZUNADLIÖĞRENCİ ";
    const TWordDocument room = MakeRoom(tpl, {"ALİ KAYA", longName, "CEM ÖZTÜRK"});
    const std::string pdf = Pdf(room, "uzun.docx");
    if (pdf.empty() && !HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not convert the room file";
    const std::vector<std::string> expected = {"Sayfa 1 / 2", "Sayfa 2 / 2", "Sayfa 1 / 3", "Sayfa 2 / 3",
                                               "Sayfa 3 / 3", "Sayfa 1 / 2", "Sayfa 2 / 2"};
    ASSERT_EQ(PageCount(pdf), static_cast<int>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::string text = PageText(pdf, static_cast<int>(k) + 1);
        EXPECT_NE(text.find(expected[k] + "\n"), std::string::npos) << "page " << k + 1 << ":\n" << text;
    }
}

// ---- Cross-references -----------------------------------------------------------

namespace {

std::string Bookmark(int id, const std::string& name, const std::string& inside)
{
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>" + inside +
           "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
}

// Lines of an exact height, 50 to a page: the second page holds 46 of them and the student's
// name, so a long name pushes the last lines, "BİTİŞ" and "Kolay gelsin", onto a third page.
const std::string ExactLines =
    R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:before="0" w:after="0" w:line="280" w:lineRule="exact"/></w:pPr></w:pPrDefault></w:docDefaults>)" +
    std::string(PlainStyles);
const char* const ExactMargins =
    R"(<w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1369" w:right="1417" w:bottom="1369" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)";

std::string LongName()
{
    std::string name;
    for (int i = 0; i < 40; ++i) name += "ÇOKUZUNADLIÖĞRENCİ ";
    return name;
}

// A paper whose bookmarks (nameMark around the student's name on its first page, secondMark
// around the second page's first line, "Bitis" around its last line and, with a footnote,
// "Dipnot" around the footnote's mark) are named by the reference, which stands on the first page
// and in the footer "Sayfa {PAGE} / {NUMPAGES}", and by a hyperlink to "Bitis".
std::string BookmarkTemplate(const std::string& nameMark, const std::string& secondMark, const std::string& reference,
                             bool footnote)
{
    std::string body =
        "<w:p>" + TextRun("KAĞIT ") + Bookmark(0, nameMark, TextRun("X_ADI")) +
        (footnote ? Bookmark(1, "Dipnot", R"(<w:r><w:footnoteReference w:id="1"/></w:r>)") : std::string()) +
        "</w:p><w:p>" + TextRun("Gönderme: ") + reference +
        R"(<w:hyperlink w:anchor="Bitis"><w:r><w:t xml:space="preserve"> Sona git</w:t></w:r></w:hyperlink></w:p>)" +
        R"(<w:p><w:r><w:br w:type="page"/></w:r>)" +
        (secondMark.empty() ? TextRun("İkinci yaprak") : Bookmark(3, secondMark, TextRun("İkinci yaprak"))) + "</w:p>";
    for (int i = 2; i <= 43; ++i) body += "<w:p>" + TextRun("Satır " + std::to_string(i)) + "</w:p>";
    body += "<w:p>" + TextRun("Son: X_ADI") + "</w:p><w:p>" + Bookmark(2, "Bitis", TextRun("BİTİŞ")) + "</w:p><w:p>" +
            TextRun("Kolay gelsin") + "</w:p>";
    const std::string footer = std::string("<w:ftr ") + Ns + "><w:p>" + TextRun("Sayfa ") + Field(" PAGE ", "1") +
                               TextRun(" / ") + Field(" NUMPAGES ", "2") + TextRun(" ") + reference + "</w:p></w:ftr>";
    std::vector<TExtraPart> parts{{"footer1.xml", "footer", "footer+xml", footer}};
    if (footnote)
        parts.push_back({"footnotes.xml", "footnotes", "footnotes+xml",
                         Notes("footnotes", "footnote",
                               R"(<w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r>)" + TextRun(" DİPNOT X_ADI") +
                                   "</w:p></w:footnote>")});
    return MakeTemplate(body, std::string(R"(<w:footerReference w:type="default" r:id="rIdfooter"/>)") + ExactMargins,
                        ExactLines, parts);
}

struct TReferenceCase {
    const char* name;
    std::string nameMark;
    std::string secondMark;
    std::string reference;
    bool footnote;
};

void PrintTo(const TReferenceCase& c, std::ostream* os) { *os << c.name; }

// The bookmarks of the document part in body order, and the place (by paper, counted by the
// section breaks between papers) of each bookmark and of each hyperlink's target.
struct TBookmarkPlaces {
    std::map<std::string, int> bookmarkPaper;         // lower-case name -> paper
    std::vector<std::pair<std::string, int>> anchors; // target, paper of the hyperlink
    std::vector<std::string> names;                   // every bookmark name of every part
};

TBookmarkPlaces BookmarkPlaces(const TDocxPackage& pkg)
{
    TBookmarkPlaces out;
    const pugi::xml_document doc = Xml(pkg, "word/document.xml");
    int paper = 0;
    for (const auto& n : doc.select_nodes("//*")) {
        const pugi::xml_node e = n.node();
        const std::string name = e.name();
        if (name == "w:sectPr") ++paper;
        if (name == "w:bookmarkStart") {
            std::string key = e.attribute("w:name").value();
            for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            out.bookmarkPaper[key] = paper;
        }
        if (name == "w:hyperlink" && e.attribute("w:anchor"))
            out.anchors.emplace_back(e.attribute("w:anchor").value(), paper);
    }
    for (std::string name : AllIds(pkg, "w:bookmarkStart", "w:name")) {
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        out.names.push_back(name);
    }
    return out;
}

} // namespace

class RoomFileReferenceTest : public RoomFileTest, public ::testing::WithParamInterface<TReferenceCase> {};

TEST_P(RoomFileReferenceTest, EveryPaperReadsItsOwnCrossReferencesAsPrinted)
{
    const TReferenceCase& c = GetParam();
    const std::string tpl = BookmarkTemplate(c.nameMark, c.secondMark, c.reference, c.footnote);
    const std::vector<TPaper> papers{{&tpl, "ALİ KAYA"}, {&tpl, LongName()}, {&tpl, "CEM ÖZTÜRK"}};
    const TWordDocument room = MakeRoomOf(papers);
    // In the file: no two bookmarks share a name, in any letter case, and each paper's hyperlink
    // leads to its own paper's end.
    const TBookmarkPlaces places = BookmarkPlaces(room.Package());
    EXPECT_EQ(Duplicates(places.names), "");
    ASSERT_EQ(places.anchors.size(), papers.size());
    for (const auto& [target, paper] : places.anchors) {
        std::string key = target;
        for (char& ch : key) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        ASSERT_EQ(places.bookmarkPaper.count(key), 1u) << target;
        EXPECT_EQ(places.bookmarkPaper.at(key), paper) << target;
    }

    TRoomReading r;
    if (!ReadRoomAndPapers(room, papers, r)) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(r.papers.size(), papers.size());
    // The printed papers show what the case is about: the second paper its own name or page.
    ASSERT_EQ(r.papers[1].size(), 3u);
    ExpectRoomReadsLikeThePapers(r);
}

INSTANTIATE_TEST_SUITE_P(
    References, RoomFileReferenceTest,
    ::testing::Values(
        TReferenceCase{"RefToTheName", "Ogrenci", "", Field(" REF Ogrenci \\h ", "ALİ KAYA"), false},
        TReferenceCase{"RefWithTheNameQuoted", "Ogrenci", "", Field(" REF \"Ogrenci\" ", "ALİ KAYA"), false},
        TReferenceCase{"RefOverSeveralRuns", "Ogrenci", "", FieldOverRuns({" RE", "F Ogr", "enci \\h "}, "ALİ KAYA"),
                       false},
        TReferenceCase{
            "SimpleRef", "Ogrenci", "",
            R"(<w:fldSimple w:instr=" REF Ogrenci \* MERGEFORMAT ">)" + TextRun("ALİ KAYA") + "</w:fldSimple>", false},
        TReferenceCase{"TheBookmarksNameAlone", "Ogrenci", "", Field(" Ogrenci ", "ALİ KAYA"), false},
        TReferenceCase{"PageRefToTheLastLine", "Ogrenci", "", Field(" PAGEREF Bitis \\h ", "2"), false},
        TReferenceCase{"NoteRefToTheFootnote", "Ogrenci", "", Field(" NOTEREF Dipnot \\h ", "1"), true},
        // A template saved from an earlier room file holds bookmarks named as the program names
        // the ends of its papers.
        TReferenceCase{"TemplateSavedFromARoomFile", "_PaperEnd1", "_PAPEREND2",
                       Field(" REF _PaperEnd1 ", "ALİ KAYA") + TextRun(" ") + Field(" PAGEREF _PAPEREND2 ", "2"),
                       false}),
    [](const ::testing::TestParamInfo<TReferenceCase>& info) { return std::string(info.param.name); });

// ---- Even and odd pages ---------------------------------------------------------

namespace {

// A two-page paper with the header "<name> X_ADI" and a footer with its page number; with
// evenHeader, a header and footer of its own for even pages, shown where the template has the
// switch for them on.
std::string EvenOddTemplate(const std::string& name, bool evenHeader, bool switchOn)
{
    const std::string body = "<w:p>" + TextRun("KAĞIT X_ADI BİRİNCİ YAPRAK") +
                             R"(</w:p><w:p><w:r><w:br w:type="page"/></w:r>)" + TextRun("KAĞIT X_ADI İKİNCİ YAPRAK") +
                             "</w:p>";
    const auto header = [](const std::string& text) {
        return std::string("<w:hdr ") + Ns + "><w:p>" + TextRun(text) + "</w:p></w:hdr>";
    };
    const auto footer = [](const std::string& text) {
        return std::string("<w:ftr ") + Ns + "><w:p>" + TextRun(text + " ") + Field(" PAGE ", "1") + "</w:p></w:ftr>";
    };
    std::vector<TExtraPart> parts{{"header1.xml", "header", "header+xml", header(name + " X_ADI")},
                                  {"footer1.xml", "footer", "footer+xml", footer(name + " ALT")}};
    std::string refs = R"(<w:headerReference w:type="default" r:id="rIdheader"/>)"
                       R"(<w:footerReference w:type="default" r:id="rIdfooter"/>)";
    if (evenHeader) {
        parts.push_back({"cift.xml", "header", "header+xml", header(name + " ÇİFT X_ADI")});
        parts.push_back({"ciftalt.xml", "footer", "footer+xml", footer(name + " ÇİFT ALT")});
        refs += R"(<w:headerReference w:type="even" r:id="rIdcift"/>)"
                R"(<w:footerReference w:type="even" r:id="rIdciftalt"/>)";
    }
    if (switchOn)
        parts.push_back({"settings.xml", "settings", "settings+xml",
                         std::string("<w:settings ") + Ns +
                             "><w:defaultTabStop w:val=\"708\"/><w:evenAndOddHeaders/></w:settings>"});
    return MakeTemplate(body, refs + A4, PlainStyles, parts);
}

struct TEvenOddCase {
    const char* name;
    std::vector<int> order; // the papers' templates: 0 plain, 1 with even and odd headers, 2 plain
                            // holding an even header it does not show
};

void PrintTo(const TEvenOddCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class RoomFileEvenOddTest : public RoomFileTest, public ::testing::WithParamInterface<TEvenOddCase> {};

TEST_P(RoomFileEvenOddTest, EveryPaperKeepsItsOwnHeadersOnEvenPages)
{
    const std::string templates[] = {EvenOddTemplate("DÜZ", false, false), EvenOddTemplate("TEK", true, true),
                                     EvenOddTemplate("SADE", true, false)};
    std::vector<TPaper> papers;
    for (std::size_t k = 0; k < GetParam().order.size(); ++k)
        papers.push_back({&templates[GetParam().order[k]], Students[k]});
    const TWordDocument room = MakeRoomOf(papers);
    TRoomReading r;
    if (!ReadRoomAndPapers(room, papers, r)) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(r.papers.size(), papers.size());
    ExpectRoomReadsLikeThePapers(r);
}

INSTANTIATE_TEST_SUITE_P(EvenOdd, RoomFileEvenOddTest,
                         ::testing::Values(TEvenOddCase{"PlainFirst", {0, 1, 0}},
                                           TEvenOddCase{"EvenAndOddFirst", {1, 0, 1}},
                                           TEvenOddCase{"PlainWithAnUnshownEvenHeader", {1, 2, 1}}),
                         [](const ::testing::TestParamInfo<TEvenOddCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- A later section that numbers its pages again -----------------------------

namespace {

// Two pages of questions, then an answer sheet in a section of its own numbered again from 1;
// the footer "Sayfa {PAGE} / {NUMPAGES}" (the answer sheet's own "Cevap …" with ownFooter), and
// with inText each part saying "toplam {NUMPAGES}" in its text.
std::string AnswerSheetTemplate(bool ownFooter, bool inText)
{
    const std::string count = inText ? TextRun(" toplam ") + Field(" NUMPAGES ", "3") : std::string();
    const std::string body = "<w:p>" + TextRun("KAĞIT X_ADI BİRİNCİ YAPRAK") +
                             R"(</w:p><w:p><w:r><w:br w:type="page"/></w:r>)" + TextRun("KAĞIT X_ADI İKİNCİ YAPRAK") +
                             count +
                             R"(</w:p><w:p><w:pPr><w:sectPr><w:footerReference w:type="default" r:id="rIdfooter"/>)" +
                             A4 + "</w:sectPr></w:pPr></w:p><w:p>" + TextRun("CEVAP KAĞIDI X_ADI") + count + "</w:p>";
    const auto footer = [](const std::string& text) {
        return std::string("<w:ftr ") + Ns + "><w:p>" + TextRun(text + " ") + Field(" PAGE ", "1") + TextRun(" / ") +
               Field(" NUMPAGES ", "3") + "</w:p></w:ftr>";
    };
    std::vector<TExtraPart> parts{{"footer1.xml", "footer", "footer+xml", footer("Sayfa")}};
    if (ownFooter) parts.push_back({"cevap.xml", "footer", "footer+xml", footer("Cevap")});
    return MakeTemplate(body,
                        (ownFooter ? R"(<w:footerReference w:type="default" r:id="rIdcevap"/>)" : std::string()) + A4 +
                            R"(<w:pgNumType w:start="1"/>)",
                        PlainStyles, parts);
}

struct TRestartCase {
    const char* name;
    bool ownFooter;
    bool inText;
};

void PrintTo(const TRestartCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class RoomFileRestartedNumbersTest : public RoomFileTest, public ::testing::WithParamInterface<TRestartCase> {};

// LibreOffice can show neither the paper's whole count beside a number that starts again nor a sum
// of page references: each part of the paper counts its own pages, so no page shows a total below
// its own number.
TEST_P(RoomFileRestartedNumbersTest, EachPartOfThePaperCountsItsOwnPages)
{
    const TRestartCase& c = GetParam();
    const std::string tpl = AnswerSheetTemplate(c.ownFooter, c.inText);
    const std::vector<TPaper> papers{{&tpl, Students[0]}, {&tpl, Students[1]}, {&tpl, Students[2]}};
    const TWordDocument room = MakeRoomOf(papers);
    const TBookmarkPlaces places = BookmarkPlaces(room.Package());
    EXPECT_EQ(Duplicates(places.names), "");
    TRoomReading r;
    if (!ReadRoomAndPapers(room, papers, r)) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(r.room.size(), 9u);
    const std::string last = c.ownFooter ? "Cevap 1 / 1" : "Sayfa 1 / 1";
    const std::vector<std::string> footers{"Sayfa 1 / 2", "Sayfa 2 / 2", last};
    for (std::size_t page = 0; page < r.room.size(); ++page) {
        const std::string& text = r.room[page];
        const std::size_t paper = page / 3;
        EXPECT_NE(text.find(footers[page % 3] + "\n"), std::string::npos) << "page " << page + 1 << ":\n" << text;
        EXPECT_NE(text.find(Students[paper]), std::string::npos) << "page " << page + 1 << ":\n" << text;
        if (c.inText && page % 3 != 0) {
            EXPECT_NE(text.find(page % 3 == 1 ? "toplam 2" : "toplam 1"), std::string::npos)
                << "page " << page + 1 << ":\n"
                << text;
        }
        for (std::size_t other = 0; other < papers.size(); ++other)
            if (other != paper) {
                EXPECT_EQ(text.find(Students[other]), std::string::npos) << "page " << page + 1 << ":\n" << text;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Restarts, RoomFileRestartedNumbersTest,
                         ::testing::Values(TRestartCase{"AnswerSheetFollowsTheFooter", false, false},
                                           TRestartCase{"AnswerSheetWithAFooterOfItsOwn", true, false},
                                           TRestartCase{"CountsInTheText", false, true}),
                         [](const ::testing::TestParamInfo<TRestartCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Note numbers -----------------------------------------------------------------

namespace {

// A two-page paper with a footnote on each page and an endnote, numbered as notesXml (w:footnotePr
// and w:endnotePr, in its settings and its section, as Word writes them) says.
std::string NoteNumberTemplate(const std::string& notesXml)
{
    const std::string body = "<w:p>" + TextRun("KAĞIT X_ADI") + R"(<w:r><w:footnoteReference w:id="1"/></w:r>)" +
                             TextRun(" son") + R"(<w:r><w:endnoteReference w:id="1"/></w:r></w:p>)" +
                             R"(<w:p><w:r><w:br w:type="page"/></w:r>)" + TextRun("İKİNCİ YAPRAK X_ADI") +
                             R"(<w:r><w:footnoteReference w:id="2"/></w:r></w:p>)";
    const auto note = [](const char* entry, const char* mark, int id, const std::string& text) {
        return std::string("<w:") + entry + " w:id=\"" + std::to_string(id) + "\"><w:p><w:r><w:" + mark + "/></w:r>" +
               TextRun(" " + text) + "</w:p></w:" + entry + ">";
    };
    std::vector<TExtraPart> parts{{"footnotes.xml", "footnotes", "footnotes+xml",
                                   Notes("footnotes", "footnote",
                                         note("footnote", "footnoteRef", 1, "BİRİNCİ DİPNOT X_ADI") +
                                             note("footnote", "footnoteRef", 2, "İKİNCİ DİPNOT X_ADI"))},
                                  {"endnotes.xml", "endnotes", "endnotes+xml",
                                   Notes("endnotes", "endnote", note("endnote", "endnoteRef", 1, "SON NOT X_ADI"))}};
    if (!notesXml.empty())
        parts.push_back({"settings.xml", "settings", "settings+xml",
                         std::string("<w:settings ") + Ns + ">" + notesXml + "</w:settings>"});
    return MakeTemplate(body, notesXml + A4, PlainStyles, parts);
}

struct TNoteCase {
    const char* name;
    std::string first;  // how the first paper's template numbers its notes
    std::string second; // and the second's
};

void PrintTo(const TNoteCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class RoomFileNoteNumberTest : public RoomFileTest, public ::testing::WithParamInterface<TNoteCase> {};

// LibreOffice gathers every endnote of a file at its end: the room file's last page holds those
// that each printed paper holds on a page after its text.
TEST_P(RoomFileNoteNumberTest, EveryPaperNumbersItsNotesFromItsTemplatesStart)
{
    const TNoteCase& c = GetParam();
    const std::string first = NoteNumberTemplate(c.first), second = NoteNumberTemplate(c.second);
    const std::vector<TPaper> papers{{&first, "ALİ KAYA"}, {&second, "AYŞE DEMİR"}, {&first, "CEM ÖZTÜRK"}};
    const TWordDocument room = MakeRoomOf(papers);
    TRoomReading r;
    if (!ReadRoomAndPapers(room, papers, r)) GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(r.papers.size(), papers.size());
    ASSERT_EQ(r.room.size(), 2 * papers.size() + 1);
    std::string endnotes;
    for (std::size_t k = 0; k < papers.size(); ++k) {
        ASSERT_EQ(r.papers[k].size(), 3u) << "paper " << k + 1 << ": its two pages, then its endnote";
        EXPECT_EQ(r.room[2 * k], r.papers[k][0]) << "page " << 2 * k + 1;
        EXPECT_EQ(r.room[2 * k + 1], r.papers[k][1]) << "page " << 2 * k + 2;
        endnotes += r.papers[k][2];
    }
    EXPECT_EQ(r.room.back(), endnotes);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, RoomFileNoteNumberTest,
    ::testing::Values(TNoteCase{"InDigitsByDefault", "", ""},
                      TNoteCase{"FromFiveInRomanAndLetters",
                                R"(<w:footnotePr><w:numFmt w:val="lowerRoman"/><w:numStart w:val="5"/></w:footnotePr>)"
                                R"(<w:endnotePr><w:numFmt w:val="upperLetter"/><w:numStart w:val="3"/></w:endnotePr>)",
                                R"(<w:footnotePr><w:numFmt w:val="lowerRoman"/><w:numStart w:val="5"/></w:footnotePr>)"
                                R"(<w:endnotePr><w:numFmt w:val="upperLetter"/><w:numStart w:val="3"/></w:endnotePr>)"},
                      TNoteCase{"TemplatesNumberingApart", "",
                                R"(<w:footnotePr><w:numFmt w:val="chicago"/></w:footnotePr>)"
                                R"(<w:endnotePr><w:numFmt w:val="decimal"/><w:numStart w:val="7"/></w:endnotePr>)"}),
    [](const ::testing::TestParamInfo<TNoteCase>& info) { return std::string(info.param.name); });
