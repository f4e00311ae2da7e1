// Word documents made in the tests: placeholders split over runs, repeated, in
// tables and headers, in any case; values with markup characters and Turkish
// letters; papers merged with page breaks, pictures, lists and unique ids.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "DocxPackage.h"
#include "FileUtil.h"
#include "PaperTemplate.h"
#include "TempFolder.h"
#include "TestLibreOffice.h"
#include "TestLocale.h"
#include "WordDocument.h"

namespace {

const char* const W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                      R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
                      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                      R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

std::string TextRun(const std::string& text, bool bold = false)
{
    return std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + text +
           "</w:t></w:r>";
}
std::string Para(const std::string& runs) { return "<w:p>" + runs + "</w:p>"; }
std::string Extension(const std::string& part) { return part.substr(part.rfind('.') + 1); }

// A small .docx package: the body, and optionally a header, a picture and a numbered list.
struct DocxSpec {
    std::string body;
    std::string header;     // paragraphs of header1.xml; empty: none
    bool picture = false;   // word/media/image1.png with relationship rIdImg
    bool numbering = false; // numbering.xml with list 1
    std::string style = "Baslik";
    std::string styleProps;   // run properties of that style
    std::string docDefaults;  // w:docDefaults of styles.xml; empty: none
    std::string normalProps;  // run properties of a default paragraph style "Normal"; empty: no such style
    std::string section;      // children of the body's w:sectPr
    std::string pictureBytes; // the picture's bytes instead of the one green pixel
    // footnotes.xml, endnotes.xml and comments.xml, each with entry 1 (comment 0) holding this text; empty: none
    std::string notes;
};

std::string MakeDocx(const DocxSpec& s)
{
    TDocxPackage pkg;
    std::string types =
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)";
    std::string rels =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
    pkg.SetPart("word/styles.xml",
                std::string(R"(<?xml version="1.0"?><w:styles )") + W + ">" + s.docDefaults +
                    (s.normalProps.empty() ? ""
                                           : "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                                             "<w:name w:val=\"Normal\"/><w:rPr>" +
                                                 s.normalProps + "</w:rPr></w:style>") +
                    "<w:style w:type=\"paragraph\" w:styleId=\"" + s.style + "\"><w:name w:val=\"" + s.style + "\"/>" +
                    (s.styleProps.empty() ? "" : "<w:rPr>" + s.styleProps + "</w:rPr>") + "</w:style></w:styles>");
    std::string sect = s.section;
    if (!s.header.empty()) {
        pkg.SetPart("word/header1.xml",
                    std::string(R"(<?xml version="1.0"?><w:hdr )") + W + ">" + s.header + "</w:hdr>");
        rels +=
            R"(<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)";
        sect = R"(<w:headerReference w:type="default" r:id="rIdH"/>)";
    }
    if (!s.notes.empty()) {
        const auto note = [&](const char* root, const char* entry, const char* id, const char* file, const char* type) {
            pkg.SetPart(std::string("word/") + file + ".xml",
                        std::string(R"(<?xml version="1.0"?><w:)") + root + " " + W + "><w:" + entry +
                            R"( w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:)" + entry +
                            "><w:" + entry + " w:id=\"" + id + "\"><w:p><w:r><w:t xml:space=\"preserve\">" + s.notes +
                            "</w:t></w:r></w:p></w:" + entry + "></w:" + root + ">");
            rels += std::string(R"(<Relationship Id="rId)") + file +
                    R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" + file +
                    "\" Target=\"" + file + ".xml\"/>";
            types += std::string(R"(<Override PartName="/word/)") + file +
                     R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.)" + type +
                     "+xml\"/>";
        };
        note("footnotes", "footnote", "1", "footnotes", "footnotes");
        note("endnotes", "endnote", "1", "endnotes", "endnotes");
        note("comments", "comment", "0", "comments", "comments");
    }
    if (s.picture) {
        // A one-pixel green picture.
        pkg.SetPart(
            "word/media/image1.png",
            !s.pictureBytes.empty()
                ? s.pictureBytes
                : std::string(
                      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
                      "\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf"
                      "\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                      69));
        types += R"(<Default Extension="png" ContentType="image/png"/>)";
        rels +=
            R"(<Relationship Id="rIdImg" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)";
    }
    if (s.numbering) {
        pkg.SetPart(
            "word/numbering.xml",
            std::string(R"(<?xml version="1.0"?><w:numbering )") + W +
                R"(><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>)"
                R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)");
        rels +=
            R"(<Relationship Id="rIdN" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering" Target="numbering.xml"/>)";
        types +=
            R"(<Override PartName="/word/numbering.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"/>)";
    }
    pkg.SetPart("[Content_Types].xml", types + "</Types>");
    pkg.SetPart(
        "_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)");
    pkg.SetPart("word/_rels/document.xml.rels", rels + "</Relationships>");
    pkg.SetPart("word/document.xml", std::string(R"(<?xml version="1.0"?><w:document )") + W + "><w:body>" + s.body +
                                         "<w:sectPr>" + sect + "</w:sectPr></w:body></w:document>");
    return pkg.ToBytes();
}

std::string Picture(int id)
{
    return "<w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"" + std::to_string(id) +
           "\" name=\"Resim\"/><a:graphic><a:graphicData><pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + std::to_string(id) +
           "\" name=\"Resim\"/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill></pic:pic>"
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}
std::string ListItem(const std::string& text)
{
    return "<w:p><w:pPr><w:pStyle w:val=\"Baslik\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
           "w:val=\"1\"/></w:numPr></w:pPr>" +
           TextRun(text) + "</w:p>";
}

class WordTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const DocxSpec& spec)
    {
        const std::string path = dir_.Str() + name;
        WriteFileAtomic(path, MakeDocx(spec));
        return path;
    }
    static pugi::xml_document Xml(const TDocxPackage& pkg, const std::string& part)
    {
        pugi::xml_document doc;
        const std::string& bytes = pkg.Part(part);
        EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size())) << part;
        return doc;
    }
    TempFolder dir_;
};

} // namespace

TEST_F(WordTest, APlaceholderSplitOverRunsIsReplacedInTheFirstRun)
{
    DocxSpec spec;
    spec.body = Para(TextRun("Adı: ") + TextRun("X_", true) + TextRun("AD") + TextRun("I bey"));
    TWordDocument doc = TWordDocument::Open(Write("a.docx", spec));
    EXPECT_EQ(doc.ReplaceAll("X_ADI", "ALİ ŞEN", false), 1);
    EXPECT_EQ(doc.Text(), "Adı: ALİ ŞEN bey\n");
    // The value took the formatting of the run where the placeholder began.
    const pugi::xml_document xml = Xml(doc.Package(), "word/document.xml");
    const pugi::xml_node bold = xml.select_node("//w:r[w:rPr/w:b]/w:t").node();
    EXPECT_STREQ(bold.text().get(), "ALİ ŞEN");
}

TEST_F(WordTest, EveryOccurrenceInTextTablesAndHeadersWhateverItsCase)
{
    DocxSpec spec;
    spec.body = Para(TextRun("X_ADI ve X_ADI")) + "<w:tbl><w:tr><w:tc>" + Para(TextRun("x_adi")) + "</w:tc><w:tc>" +
                Para(TextRun("X_NO")) + "</w:tc></w:tr></w:tbl>" + Para(TextRun("Sınıf: X_SINIF"));
    spec.header = Para(TextRun("Salon X_SALON"));
    TWordDocument doc = TWordDocument::Open(Write("b.docx", spec));
    EXPECT_EQ(doc.ReplaceAll("X_ADI", "Ayşe & <Çağla>", false), 3);
    EXPECT_EQ(doc.ReplaceAll("X_NO", "0042", false), 1);
    EXPECT_EQ(doc.ReplaceAll("X_SALON", "A-101", false), 1);
    EXPECT_EQ(doc.ReplaceAll("X_DERS", "FİZİK", false), 0); // not in the template: nothing happens
    EXPECT_EQ(doc.ReplaceAll("x_sinif", "9/A", true), 0);   // matching the case finds nothing
    const std::string path = dir_.Str() + "b-out.docx";
    doc.SaveAs(path);
    TWordDocument again = TWordDocument::Open(path);
    EXPECT_EQ(again.Text(), "Ayşe & <Çağla> ve Ayşe & <Çağla>\nAyşe & <Çağla>\n0042\nSınıf: X_SINIF\n");
    const std::string header = again.Package().Part("word/header1.xml");
    EXPECT_NE(header.find("Salon A-101"), std::string::npos);
    // The markup characters went in as text.
    EXPECT_NE(again.Package().Part("word/document.xml").find("Ayşe &amp; &lt;Çağla&gt;"), std::string::npos);
}

// Schools write the placeholders as they like: "x_adi", "X_Adi", "x_ADI". On a
// Turkish desktop the C library folds "I" and "i" the Turkish way, and papers kept
// "x_adi" instead of the student's name.
class WordPlaceholderCase : public WordTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WordPlaceholderCase, EveryPlaceholderIsFoundWhateverItsCase)
{
    PELORIN_ON_DESKTOP(desktop, GetParam())
    DocxSpec spec;
    spec.body = Para(TextRun("x_adi / X_ADI / X_Adi / x_ADI")) + Para(TextRun("x_sinif X_Sinif X_SINIF")) +
                Para(TextRun("Sıra: x_sira, X_SIRA"));
    spec.header = Para(TextRun("Iğdır İli x_adi"));
    TWordDocument doc = TWordDocument::Open(Write("harfler.docx", spec));
    EXPECT_EQ(doc.ReplaceAll("X_ADI", "IŞIL İNCE", false), 5);
    EXPECT_EQ(doc.ReplaceAll("X_SINIF", "9-B", false), 3);
    EXPECT_EQ(doc.ReplaceAll("X_SIRA", "0012", false), 2);
    EXPECT_EQ(doc.ReplaceAll("x_adi", "-", true), 0); // nothing of it is left
    const std::string path = dir_.Str() + "harfler-out.docx";
    doc.SaveAs(path);
    TWordDocument again = TWordDocument::Open(path);
    EXPECT_EQ(again.Text(), "IŞIL İNCE / IŞIL İNCE / IŞIL İNCE / IŞIL İNCE\n9-B 9-B 9-B\nSıra: 0012, 0012\n");
    EXPECT_NE(again.Package().Part("word/header1.xml").find("Iğdır İli IŞIL İNCE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WordPlaceholderCase, ::testing::Values(NeutralLocale, TurkishLocale),
                         [](const auto& info) {
                             return std::string(info.param) == TurkishLocale ? "Turkish" : "Neutral";
                         });

TEST_F(WordTest, MergedPapersHavePageBreaksOnlyBetweenThemAndUniqueIds)
{
    DocxSpec a;
    a.body = Picture(1) + Para(TextRun("KAĞIT A X_ADI")) + ListItem("Soru 1") + ListItem("Soru 2");
    a.picture = a.numbering = true;
    DocxSpec b;
    b.body = Para(TextRun("KAĞIT B X_ADI")) + ListItem("Soru B");
    b.numbering = true;
    b.style = "Ozel";
    const std::string ta = Write("ta.docx", a);
    const std::string tb = Write("tb.docx", b);

    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    int papers = 0;
    for (const auto& [tpl, name] :
         std::vector<std::pair<std::string, std::string>>{{ta, "ALİ"}, {tb, "AYŞE"}, {ta, "CEM"}}) {
        TWordDocument paper = TWordDocument::Open(tpl);
        paper.ReplaceAll("X_ADI", name, false);
        const std::string tmp = dir_.Str() + "paper.docx";
        paper.SaveAs(tmp);
        if (++papers > 1) room.InsertPageBreak();
        room.InsertFile(tmp);
    }
    const std::string out = dir_.Str() + "Oda_A101.docx";
    room.SaveAs(out);
    // A copy for a look with outside readers, when a folder is named.
    if (const char* dir = std::getenv("PELORIN_WORD_OUT_DIR")) {
        room.SaveAs(std::string(dir) + "/Oda_A101.docx");
        TWordDocument::Open(ta).SaveAs(std::string(dir) + "/ta.docx");
        TWordDocument::New().SaveAs(std::string(dir) + "/new.docx");
    }
    TWordDocument merged = TWordDocument::Open(out);
    // Nothing after the last paper: the new document's empty paragraph is taken by the papers.
    EXPECT_EQ(merged.Text(),
              "\nKAĞIT A ALİ\nSoru 1\nSoru 2\n\f\nKAĞIT B AYŞE\nSoru B\n\f\n\nKAĞIT A CEM\nSoru 1\nSoru 2\n");

    const TDocxPackage pkg = merged.Package();
    const pugi::xml_document xml = Xml(pkg, "word/document.xml");
    // Two pictures, each with its own drawing id, sharing the one copy of the image.
    std::vector<std::string> ids, embeds;
    for (const auto& n : xml.select_nodes("//wp:docPr")) ids.emplace_back(n.node().attribute("id").value());
    for (const auto& n : xml.select_nodes("//a:blip")) embeds.emplace_back(n.node().attribute("r:embed").value());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_EQ(embeds[0], embeds[1]);
    int pictures = 0;
    for (const std::string& part : pkg.Names())
        pictures += part.rfind("word/media/", 0) == 0 || Extension(part) == "png";
    EXPECT_EQ(pictures, 1);
    const pugi::xml_document rels = Xml(pkg, "word/_rels/document.xml.rels");
    for (const auto& e : embeds) {
        const pugi::xml_node r = rels.document_element().find_child_by_attribute("Relationship", "Id", e.c_str());
        ASSERT_TRUE(r) << e;
        EXPECT_EQ(pkg.Part("word/" + std::string(r.attribute("Target").value())).substr(0, 4), "\x89PNG");
    }
    EXPECT_NE(pkg.Part("[Content_Types].xml").find("Extension=\"png\""), std::string::npos);
    // Each paper's list is a list of its own in the merged numbering.
    std::vector<std::string> numIds;
    for (const auto& n : xml.select_nodes("//w:numId")) numIds.emplace_back(n.node().attribute("w:val").value());
    ASSERT_EQ(numIds.size(), 5u);
    EXPECT_EQ(numIds[0], numIds[1]);
    EXPECT_EQ(std::set<std::string>(numIds.begin(), numIds.end()).size(), 3u);
    const pugi::xml_document numbering = Xml(pkg, "word/numbering.xml");
    for (const auto& id : numIds)
        EXPECT_TRUE(numbering.document_element().find_child_by_attribute("w:num", "w:numId", id.c_str())) << id;
    EXPECT_EQ(numbering.select_nodes("//w:abstractNum").size(), 3u);
    // Both templates' styles came along.
    const std::string styles = pkg.Part("word/styles.xml");
    EXPECT_NE(styles.find("w:styleId=\"Baslik\""), std::string::npos);
    EXPECT_NE(styles.find("w:styleId=\"Ozel\""), std::string::npos);
}

TEST_F(WordTest, WhatIsNotAWordDocumentIsRefusedWithAMessage)
{
    const std::string path = dir_.Str() + "bozuk.docx";
    WriteFileAtomic(path, std::string("bu bir word belgesi değil"));
    try {
        TWordDocument::Open(path);
        FAIL() << "opened";
    } catch (const EWordError& e) {
        EXPECT_EQ(std::string(e.what()), "\"" + path + "\" bir Word belgesi (.docx) olarak okunamadı.");
    }
    EXPECT_THROW(TWordDocument::Open(dir_.Str() + "yok.docx"), EWordError);
}

// ---- Footnotes, endnotes and comments --------------------------------------

namespace {

std::string ReadText(const std::string& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

bool HaveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The room file as LibreOffice prints it, with a profile of its own; empty when it could not.
std::string LibreOfficePdf(const std::string& docx, const std::string& work)
{
    if (!TestLibreOfficeConvert(docx, work, "pdf", work + "lo-profile")) return {};
    const std::string stem = docx.substr(docx.rfind('/') + 1);
    const std::string pdf = work + stem.substr(0, stem.rfind('.')) + ".pdf";
    return FileExists(pdf) ? pdf : std::string();
}

std::string PdfText(const std::string& pdf)
{
    const std::string out = pdf + ".txt";
    if (std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + out + "'").c_str()) != 0) return {};
    return ReadText(out);
}

// "Page    1 size: 841.89 x 595.276 pts (A4)" per page: true where the page is wider than high.
std::vector<bool> PdfLandscapePages(const std::string& pdf)
{
    const std::string out = pdf + ".info";
    std::vector<bool> pages;
    if (std::system(("pdfinfo -f 1 -l 100 '" + pdf + "' > '" + out + "'").c_str()) != 0) return pages;
    std::istringstream lines(ReadText(out));
    for (std::string line; std::getline(lines, line);) {
        double w = 0, h = 0;
        int n = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &n, &w, &h) == 3) pages.push_back(w > h);
    }
    return pages;
}

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string NotesBody(const std::string& title)
{
    return Para(TextRun(title + " X_ADI") + R"(<w:r><w:footnoteReference w:id="1"/></w:r>)") +
           Para(R"(<w:commentRangeStart w:id="0"/>)" + TextRun("Soru") +
                R"(<w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>)" +
                R"(<w:r><w:endnoteReference w:id="1"/></w:r>)");
}

// Papers made and merged as the export makes them: A(ALİ), B(AYŞE), A(CEM).
TWordDocument MergeThree(const std::string& dir, const std::string& ta, const std::string& tb)
{
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    int papers = 0;
    for (const auto& [tpl, name] :
         std::vector<std::pair<std::string, std::string>>{{ta, "ALİ"}, {tb, "AYŞE"}, {ta, "CEM"}}) {
        TWordDocument paper = TWordDocument::Open(tpl);
        paper.ReplaceAll("X_ADI", name, false);
        const std::string tmp = dir + "paper.docx";
        paper.SaveAs(tmp);
        if (++papers > 1) room.InsertPageBreak();
        room.InsertFile(tmp);
    }
    return room;
}

} // namespace

TEST_F(WordTest, FootnotesEndnotesAndCommentsComeAlongRenumberedAndFilledIn)
{
    DocxSpec a;
    a.body = NotesBody("KAĞIT A");
    a.notes = "Dipnot X_ADI";
    DocxSpec b = a;
    b.body = NotesBody("KAĞIT B");
    b.notes = "Not B X_ADI";
    TWordDocument room = MergeThree(dir_.Str(), Write("na.docx", a), Write("nb.docx", b));
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx"); // every note that the text names is there

    const pugi::xml_document doc = Xml(pkg, "word/document.xml");
    for (const char* ref : {"//w:footnoteReference", "//w:endnoteReference", "//w:commentReference"}) {
        std::set<std::string> ids;
        for (const auto& n : doc.select_nodes(ref)) ids.insert(n.node().attribute("w:id").value());
        EXPECT_EQ(ids.size(), 3u) << ref; // one note of its own per paper
    }
    const std::string footnotes = pkg.Part("word/footnotes.xml");
    for (const char* text : {"Dipnot ALİ", "Not B AYŞE", "Dipnot CEM"}) {
        EXPECT_EQ(CountOf(footnotes, text), 1) << text;
        EXPECT_EQ(CountOf(pkg.Part("word/endnotes.xml"), text), 1) << text;
        EXPECT_EQ(CountOf(pkg.Part("word/comments.xml"), text), 1) << text;
    }
    EXPECT_EQ(CountOf(footnotes, "w:type=\"separator\""), 1);
    EXPECT_NE(pkg.Part("[Content_Types].xml").find("footnotes+xml"), std::string::npos);

    const std::string out = dir_.Str() + "oda.docx";
    room.SaveAs(out);
    TWordDocument::CheckFile(out, "oda.docx");
    if (!HaveProgram("soffice") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed; the room file is not opened";
    const std::string pdf = LibreOfficePdf(out, dir_.Str());
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not open the room file";
    const std::string text = PdfText(pdf);
    for (const char* note : {"Dipnot ALİ", "Not B AYŞE", "Dipnot CEM"})
        EXPECT_GE(CountOf(text, note), 1) << note << text;
    EXPECT_EQ(text.find("X_ADI"), std::string::npos) << text;
}

TEST_F(WordTest, AFileThatNamesAMissingPartIsNotPutInPlace)
{
    DocxSpec a;
    a.body = NotesBody("KAĞIT");
    a.notes = "Dipnot";
    TDocxPackage pkg = TWordDocument::Open(Write("n.docx", a)).Package();
    TWordDocument::CheckPackage(pkg, "n.docx");
    // A footnote that the text names but the notes lack.
    std::string xml = pkg.Part("word/document.xml");
    xml.replace(xml.find("w:footnoteReference w:id=\"1\""), 28, "w:footnoteReference w:id=\"7\"");
    pkg.SetPart("word/document.xml", xml);
    try {
        TWordDocument::CheckPackage(pkg, "oda.docx");
        FAIL() << "accepted";
    } catch (const EWordError& e) {
        EXPECT_NE(std::string(e.what()).find("\"oda.docx\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("7 numaralı dipnot yok"), std::string::npos) << e.what();
    }
    // A relationship whose part is gone: saving refuses it and leaves nothing under the name.
    TDocxPackage broken = TWordDocument::Open(Write("n2.docx", a)).Package();
    std::string rels = broken.Part("word/_rels/document.xml.rels");
    rels.replace(rels.find("Target=\"footnotes.xml\""), 22, "Target=\"yok.xml\"");
    broken.SetPart("word/_rels/document.xml.rels", rels);
    const TWordDocument doc = TWordDocument::FromPackage(broken, "n2.docx");
    EXPECT_THROW(doc.SaveAs(dir_.Str() + "kirik.docx"), EWordError);
    EXPECT_FALSE(FileExists(dir_.Str() + "kirik.docx"));
    EXPECT_FALSE(FileExists(dir_.Str() + "kirik.docx.pelorin.tmp"));
}

// ---- Page setup, document defaults and styles --------------------------------

TEST_F(WordTest, EachPaperKeepsItsTemplatesPageSetupDefaultsAndStyles)
{
    DocxSpec a;
    a.body = Para(TextRun("KAĞIT A X_ADI")) + "<w:p><w:pPr><w:pStyle w:val=\"Baslik\"/></w:pPr>" + TextRun("Başlık A") +
             "</w:p>";
    a.section =
        R"(<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)"
        R"(<w:pgMar w:top="567" w:right="567" w:bottom="567" w:left="567" w:header="0" w:footer="0" w:gutter="0"/>)"
        R"(<w:cols w:num="2" w:space="708"/>)";
    a.docDefaults = R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/>)"
                    R"(<w:sz w:val="28"/></w:rPr></w:rPrDefault></w:docDefaults>)";
    a.styleProps = R"(<w:color w:val="FF0000"/>)";
    a.normalProps = R"(<w:i/>)";
    DocxSpec b;
    b.body = Para(TextRun("KAĞIT B X_ADI")) + "<w:p><w:pPr><w:pStyle w:val=\"Baslik\"/></w:pPr>" + TextRun("Başlık B") +
             "</w:p>";
    b.section =
        R"(<w:pgSz w:w="11906" w:h="16838"/>)"
        R"(<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="0" w:footer="0" w:gutter="0"/>)";
    b.docDefaults = R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Courier New" w:hAnsi="Courier New"/>)"
                    R"(</w:rPr></w:rPrDefault></w:docDefaults>)";
    b.styleProps = R"(<w:color w:val="0000FF"/>)";
    b.normalProps = R"(<w:b/>)";
    TWordDocument room = MergeThree(dir_.Str(), Write("pa.docx", a), Write("pb.docx", b));
    EXPECT_EQ(CountOf(room.Text(), "\f"), 2);
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");
    const pugi::xml_document doc = Xml(pkg, "word/document.xml");

    // Paper 1 and 2 end in sections of their own; paper 3 has the document's last one.
    std::vector<pugi::xml_node> sections;
    for (const auto& n : doc.select_nodes("//w:sectPr")) sections.push_back(n.node());
    ASSERT_EQ(sections.size(), 3u);
    const auto orient = [](const pugi::xml_node& s) {
        return std::string(s.child("w:pgSz").attribute("w:orient").value());
    };
    const auto margin = [](const pugi::xml_node& s) {
        return std::string(s.child("w:pgMar").attribute("w:left").value());
    };
    EXPECT_EQ(orient(sections[0]), "landscape");
    EXPECT_EQ(margin(sections[0]), "567");
    EXPECT_STREQ(sections[0].child("w:cols").attribute("w:num").value(), "2");
    EXPECT_EQ(orient(sections[1]), "");
    EXPECT_EQ(margin(sections[1]), "1134");
    EXPECT_EQ(orient(sections[2]), "landscape");
    EXPECT_STREQ(sections[2].parent().name(), "w:body");

    // The first template's defaults are the document's; the second's style of the same name is kept apart.
    const pugi::xml_document styles = Xml(pkg, "word/styles.xml");
    EXPECT_STREQ(styles.select_node("//w:docDefaults//w:rFonts").node().attribute("w:ascii").value(), "Arial");
    const auto style = [&](const char* id) {
        return styles.document_element().find_child_by_attribute("w:style", "w:styleId", id);
    };
    ASSERT_TRUE(style("Baslik"));
    ASSERT_TRUE(style("Baslik_2"));
    EXPECT_STREQ(style("Baslik").select_node(".//w:color").node().attribute("w:val").value(), "FF0000");
    EXPECT_STREQ(style("Baslik_2").select_node(".//w:color").node().attribute("w:val").value(), "0000FF");
    // The second template's defaults travel in its styles, its plain paragraphs name its own default style.
    ASSERT_TRUE(style("Normal_2"));
    EXPECT_STREQ(style("Normal_2").select_node(".//w:rFonts").node().attribute("w:ascii").value(), "Courier New");
    EXPECT_TRUE(style("Normal_2").select_node(".//w:b"));
    EXPECT_EQ(styles.select_nodes("//w:style").size(), 4u); // the third paper added nothing
    std::vector<std::string> used;
    for (const auto& n : doc.select_nodes("//w:body/w:p[w:r]"))
        used.emplace_back(n.node().child("w:pPr").child("w:pStyle").attribute("w:val").value());
    EXPECT_EQ(used, (std::vector<std::string>{"", "Baslik", "Normal_2", "Baslik_2", "", "Baslik"}));
    // Properties stand in the order Word requires: the fonts before the bold face.
    const pugi::xml_node rPr = style("Normal_2").child("w:rPr");
    EXPECT_STREQ(rPr.first_child().name(), "w:rFonts");

    const std::string out = dir_.Str() + "oda.docx";
    room.SaveAs(out);
    if (!HaveProgram("soffice") || !HaveProgram("pdfinfo"))
        GTEST_SKIP() << "LibreOffice or pdfinfo is not installed; the pages are not measured";
    const std::string pdf = LibreOfficePdf(out, dir_.Str());
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(PdfLandscapePages(pdf), (std::vector<bool>{true, false, true}));
}

// ---- Pictures stored once -------------------------------------------------------

TEST_F(WordTest, APictureOfEveryPaperIsStoredOnceInTheRoomFile)
{
    std::mt19937 random(7);
    std::string picture("\x89PNG\r\n\x1a\n", 8);
    while (picture.size() < 2u * 1024u * 1024u) picture.push_back(static_cast<char>(random()));
    DocxSpec a;
    a.picture = true;
    a.pictureBytes = picture;
    a.body = Picture(1) + Para(TextRun("KAĞIT X_ADI"));
    const std::string tpl = Write("resimli.docx", a);
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    const TWordDocument paper = TWordDocument::Open(tpl);
    for (int k = 0; k < 10; ++k) {
        if (k > 0) room.InsertPageBreak();
        room.InsertDocument(paper);
    }
    const std::string out = dir_.Str() + "oda.docx";
    room.SaveAs(out);
    const auto roomSize = std::filesystem::file_size(out);
    const auto templateSize = std::filesystem::file_size(tpl);
    EXPECT_LT(roomSize, templateSize + templateSize / 10) << roomSize << " " << templateSize;
    const pugi::xml_document doc = Xml(TWordDocument::Open(out).Package(), "word/document.xml");
    std::set<std::string> embeds;
    for (const auto& n : doc.select_nodes("//a:blip")) embeds.insert(n.node().attribute("r:embed").value());
    EXPECT_EQ(embeds.size(), 1u);
    EXPECT_EQ(doc.select_nodes("//a:blip").size(), 10u);
}

// ---- Deep, large and lying files -----------------------------------------------

namespace {

// A document whose body nests runs in runs, depth deep, around one placeholder.
std::string DeepDocument(int depth)
{
    std::string open, close;
    for (int k = 0; k < depth; ++k) {
        open += "<w:r>";
        close += "</w:r>";
    }
    TDocxPackage pkg = TWordDocument::New().Package();
    pkg.SetPart("word/document.xml", std::string(R"(<?xml version="1.0"?><w:document )") + W + "><w:body><w:p>" + open +
                                         "<w:t>X_ADI</w:t>" + close + "</w:p><w:sectPr/></w:body></w:document>");
    return pkg.ToBytes();
}

std::string ManyParagraphs(int n)
{
    std::string body;
    for (int k = 0; k < n; ++k) body += "<w:p/>";
    TDocxPackage pkg = TWordDocument::New().Package();
    pkg.SetPart("word/document.xml", std::string(R"(<?xml version="1.0"?><w:document )") + W + "><w:body>" + body +
                                         "<w:sectPr/></w:body></w:document>");
    return pkg.ToBytes();
}

void Le16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Le32(std::string& out, std::uint32_t v)
{
    Le16(out, v & 0xffff);
    Le16(out, v >> 16);
}

// A zip file written byte by byte, so its directory can say what it likes.
struct TRawEntry {
    std::string name;
    std::string packed; // deflated (raw) data
    std::uint32_t crc;
    std::uint32_t claimed; // unpacked size written in the headers
};
std::string RawZip(const std::vector<TRawEntry>& entries)
{
    std::string out, dir;
    for (const TRawEntry& e : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto header = [&](std::string& to, bool central) {
            Le32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) Le16(to, 20);
            Le16(to, 20);
            Le16(to, 0);
            Le16(to, 8);
            Le32(to, 0);
            Le32(to, e.crc);
            Le32(to, static_cast<std::uint32_t>(e.packed.size()));
            Le32(to, e.claimed);
            Le16(to, static_cast<unsigned>(e.name.size()));
            Le16(to, 0);
            if (central) {
                Le16(to, 0);
                Le16(to, 0);
                Le16(to, 0);
                Le32(to, 0);
                Le32(to, offset);
            }
            to += e.name;
        };
        header(out, false);
        out += e.packed;
        header(dir, true);
    }
    const auto dirAt = static_cast<std::uint32_t>(out.size());
    out += dir;
    Le32(out, 0x06054b50);
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, static_cast<unsigned>(entries.size()));
    Le16(out, static_cast<unsigned>(entries.size()));
    Le32(out, static_cast<std::uint32_t>(dir.size()));
    Le32(out, dirAt);
    Le16(out, 0);
    return out;
}

// Raw deflate of head, then tail repeated times, then foot, made piece by piece.
TRawEntry Deflated(const std::string& name, const std::string& head, const std::string& tail, int times,
                   const std::string& foot)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    TRawEntry e{name, {}, static_cast<std::uint32_t>(crc32(0, Z_NULL, 0)), 0};
    std::vector<unsigned char> buf(1 << 16);
    std::uint64_t size = 0;
    const auto feed = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        e.crc = static_cast<std::uint32_t>(
            crc32(e.crc, reinterpret_cast<const Bytef*>(in.data()), static_cast<uInt>(in.size())));
        size += in.size();
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, flush);
            e.packed.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (int k = 0; k < times; ++k) feed(tail, Z_NO_FLUSH);
    feed(foot, Z_FINISH);
    deflateEnd(&z);
    e.claimed = static_cast<std::uint32_t>(size);
    return e;
}

std::string ContentTypesEntryXml()
{
    return R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
}

// A package of 328 bytes or so whose directory says its document part unpacks to 453 MB.
std::string LyingDirectory()
{
    TRawEntry types = Deflated("[Content_Types].xml", ContentTypesEntryXml(), "", 0, "");
    TRawEntry doc =
        Deflated("word/document.xml", std::string("<w:document ") + W + "><w:body/></w:document>", "", 0, "");
    doc.claimed = 453u * 1024u * 1024u;
    return RawZip({types, doc});
}

// A package of a few hundred kilobytes whose document part is 480 MB of empty paragraphs.
std::string EmptyParagraphsGalore()
{
    std::string tail;
    for (int k = 0; k < 10000; ++k) tail += "<w:p/>";
    return RawZip({Deflated("[Content_Types].xml", ContentTypesEntryXml(), "", 0, ""),
                   Deflated("word/document.xml", std::string("<w:document ") + W + "><w:body>", tail, 8000,
                            "</w:body></w:document>")});
}

struct TRefusedCase {
    const char* name;
    std::function<std::string()> bytes;
    TDocxLimits limits;
    const char* says; // part of the message after the file's name
};
void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.name; }

TDocxLimits With(std::function<void(TDocxLimits&)> set)
{
    TDocxLimits l;
    set(l);
    return l;
}

// The virtual memory of this process now, in bytes.
std::uint64_t VirtualMemory()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The child's side: 0 when the file is refused with a message naming it and saying says.
int OpenCapped(const std::string& path, const TDocxLimits& limits, const std::string& says)
{
    const rlim_t cap = VirtualMemory() + 200u * 1024u * 1024u;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    int code = 3;
    try {
        TWordDocument doc = TWordDocument::Open(path, limits);
        doc.ReplaceAll("X_ADI", "ALİ", false);
        std::fprintf(stderr, "opened\n");
    } catch (const EWordError& e) {
        const std::string m = e.what();
        std::fprintf(stderr, "%s\n", m.c_str());
        const bool named = m.find("\"" + path + "\"") != std::string::npos;
        code = named && m.find(says) != std::string::npos ? 0 : 4;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "out of memory\n");
    }
    std::fflush(stderr);
    return code;
}

} // namespace

class RefusedDocxTest : public ::testing::TestWithParam<TRefusedCase> {};

// Opened in a child whose memory is capped 200 MB above what it holds: a reader
// that allocated what a file claims, or parsed what it unpacks to, dies there.
TEST_P(RefusedDocxTest, IsRefusedByNameBeforeTakingTheMemoryItAsksFor)
{
    const TRefusedCase& c = GetParam();
    const std::string bytes = c.bytes();
    TempFolder dir;
    const std::string path = dir.Str() + "sablon.docx";
    WriteFileAtomic(path, bytes);
    EXPECT_EXIT(std::_Exit(OpenCapped(path, c.limits, c.says)), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDocxTest,
    ::testing::Values(TRefusedCase{"DirectoryClaims453MB", LyingDirectory, {}, "olarak okunamadı"},
                      TRefusedCase{"DocumentOf480MBOfEmptyParagraphs", EmptyParagraphsGalore, {}, "bölümü çok büyük"},
                      TRefusedCase{"ElevenThousandNestedRuns", [] { return DeepDocument(11000); }, {}, "çok derin"},
                      TRefusedCase{"DeeperThanASmallBound", [] { return DeepDocument(60); },
                                   With([](TDocxLimits& l) { l.MaxDepth = 50; }), "çok derin"},
                      TRefusedCase{"MoreParagraphsThanTheBound", [] { return ManyParagraphs(1001); },
                                   With([](TDocxLimits& l) { l.MaxParagraphs = 1000; }), "çok fazla paragraf"},
                      TRefusedCase{"MoreElementsThanTheBound", [] { return ManyParagraphs(5000); },
                                   With([](TDocxLimits& l) { l.MaxElements = 3000; }), "çok fazla öğe"},
                      TRefusedCase{"AllPartsLargerThanTheBound", [] { return ManyParagraphs(100000); },
                                   With([](TDocxLimits& l) { l.MaxTotalBytes = 200000; }), "çok büyük"}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.name); });

TEST_F(WordTest, ADeepDocumentWithinTheBoundIsWalkedWithoutRecursion)
{
    // Far deeper than a recursive walk survives on a small stack, allowed by the bound here.
    TDocxLimits deep;
    deep.MaxDepth = 200000;
    const std::string bytes = DeepDocument(100000);
    TWordDocument doc = TWordDocument::FromBytes(bytes, "derin.docx", deep);
    EXPECT_EQ(doc.ReplaceAll("X_ADI", "ALİ", false), 1);
    EXPECT_EQ(doc.Text(), "ALİ\n");
    TWordDocument room = TWordDocument::New();
    room.GoToFirstPage();
    room.InsertDocument(doc);
    EXPECT_EQ(room.Text(), "ALİ\n");
}

TEST_F(WordTest, APaperWithoutAHeaderDoesNotShowThePaperBeforeIt)
{
    DocxSpec a;
    a.body = Para(TextRun("KAĞIT A"));
    a.header = Para(TextRun("Öğrenci: X_ADI"));
    DocxSpec b;
    b.body = Para(TextRun("KAĞIT B"));
    TWordDocument room = MergeThree(dir_.Str(), Write("ha.docx", a), Write("hb.docx", b));
    const TDocxPackage pkg = room.Package();
    TWordDocument::CheckPackage(pkg, "oda.docx");
    const pugi::xml_document doc = Xml(pkg, "word/document.xml");
    const pugi::xml_document rels = Xml(pkg, "word/_rels/document.xml.rels");
    std::vector<std::string> headers; // the header text of each paper's section
    for (const auto& n : doc.select_nodes("//w:sectPr")) {
        const pugi::xml_node ref = n.node().find_child_by_attribute("w:headerReference", "w:type", "default");
        ASSERT_TRUE(ref);
        const pugi::xml_node r =
            rels.document_element().find_child_by_attribute("Relationship", "Id", ref.attribute("r:id").value());
        const std::string part = pkg.Part("word/" + std::string(r.attribute("Target").value()));
        headers.push_back(part.find("ALİ") != std::string::npos   ? "ALİ"
                          : part.find("CEM") != std::string::npos ? "CEM"
                                                                  : "");
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"ALİ", "", "CEM"}));
}

TEST_F(WordTest, AParagraphOfManyPlaceholdersSplitOverRunsIsReplacedInOnePass)
{
    // 20,000 placeholders, each split over two runs: every one replaced, each run keeping its piece.
    std::string runs;
    for (int k = 0; k < 20000; ++k) runs += TextRun("X_A") + TextRun("DI;", true);
    DocxSpec spec;
    spec.body = Para(runs);
    TWordDocument doc = TWordDocument::Open(Write("cok.docx", spec));
    EXPECT_EQ(doc.ReplaceAll("X_ADI", "Ö", false), 20000);
    std::string expected;
    for (int k = 0; k < 20000; ++k) expected += "Ö;";
    EXPECT_EQ(doc.Text(), expected + "\n");
    EXPECT_FALSE(doc.ReplaceFirst("X_ADI", "?", false));
}

TEST_F(WordTest, PartsLinkedInAChainTooLongAreRefusedWhenMerged)
{
    // The header links to a part that links to the next, 40 times over.
    TDocxPackage pkg = TWordDocument::New().Package();
    const std::string hdr =
        std::string(R"(<?xml version="1.0"?><w:hdr )") + W + R"(><w:p><w:hyperlink r:id="rIdN"/></w:p></w:hdr>)";
    const auto rels = [](const std::string& target) {
        return std::string(
                   R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rIdN" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target=")") +
               target + "\"/></Relationships>";
    };
    for (int k = 1; k <= 40; ++k) {
        pkg.SetPart("word/h" + std::to_string(k) + ".xml", hdr);
        pkg.SetPart("word/_rels/h" + std::to_string(k) + ".xml.rels", rels("h" + std::to_string(k + 1) + ".xml"));
    }
    pkg.SetPart("word/h41.xml", hdr);
    std::string docRels = pkg.Part("word/_rels/document.xml.rels");
    docRels.insert(
        docRels.find("</Relationships>"),
        R"(<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="h1.xml"/>)");
    pkg.SetPart("word/_rels/document.xml.rels", docRels);
    std::string xml = pkg.Part("word/document.xml");
    xml.replace(xml.find("<w:sectPr>"), 10, R"(<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/>)");
    pkg.SetPart("word/document.xml", xml);
    const TWordDocument chain = TWordDocument::FromPackage(pkg, "zincir.docx");
    TWordDocument room = TWordDocument::New();
    try {
        room.InsertDocument(chain);
        FAIL() << "merged";
    } catch (const EWordError& e) {
        EXPECT_NE(std::string(e.what()).find("\"zincir.docx\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("çok derin"), std::string::npos) << e.what();
    }
}

TEST_F(WordTest, ARoomFileHoldingMoreThanOneTemplateMayIsWrittenAndReadBack)
{
    TDocxLimits small;
    small.MaxParagraphs = 100;
    small.MaxElements = 1000;
    std::string body;
    for (int k = 0; k < 60; ++k) body += Para(TextRun("Soru " + std::to_string(k)));
    DocxSpec spec;
    spec.body = body;
    const TWordDocument paper = TWordDocument::Open(Write("uzun.docx", spec), small);
    TWordDocument room = TWordDocument::FromPackage(TWordDocument::New().Package(), "oda.docx", small);
    room.GoToFirstPage();
    for (int k = 0; k < 3; ++k) {
        if (k > 0) room.InsertPageBreak();
        room.InsertDocument(paper);
    }
    const std::string out = dir_.Str() + "oda.docx";
    room.SaveAs(out); // 180 paragraphs: more than a template may have, all of them the program's own
    EXPECT_EQ(CountOf(TWordDocument::Open(out).Text(), "Soru 59"), 3);
}

// ---- A template checked as it is chosen: nothing of it reaches outside the file ----

namespace {

struct TemplateCheckCase {
    const char* name;
    paper_template::Outside how;
    const char* target;
    const char* said; // what the refusal says of the link; empty: the template is accepted
};

void PrintTo(const TemplateCheckCase& c, std::ostream* os) { *os << c.name; }

class TemplateCheckTest : public ::testing::TestWithParam<TemplateCheckCase> {};

} // namespace

TEST_P(TemplateCheckTest, IsRefusedNamingTheTemplateAndTheLinkOrAccepted)
{
    TempFolder dir;
    const std::string path = dir.Str() + "sablon.docx";
    paper_template::WriteReaching(path, GetParam().how, GetParam().target);
    const std::string said = GetParam().said;
    const std::string m = paper_template::TemplateRefusal(path, "sablon.docx");
    if (said.empty()) {
        EXPECT_EQ(m, "");
        return;
    }
    EXPECT_NE(m, "") << "accepted";
    if (!m.empty()) {
        EXPECT_EQ(m.rfind("\"sablon.docx\" ", 0), 0u) << m;
        EXPECT_NE(m.find(said), std::string::npos) << m;
        if (GetParam().how != paper_template::Outside::PartOutside) {
            EXPECT_NE(m.find("\"" + std::string(GetParam().target) + "\""), std::string::npos) << m;
        }
    }
    // The document itself opens: only the check of a template refuses it.
    if (GetParam().how != paper_template::Outside::PartOutside) {
        EXPECT_NO_THROW(TWordDocument::Open(path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateCheckTest,
    ::testing::Values(
        TemplateCheckCase{"LinkedPicture", paper_template::Outside::LinkedPicture, "http://127.0.0.1:9/logo.png",
                          "dosyanın dışından bağlanmış bir resim var"},
        TemplateCheckCase{"LinkedLocalPicture", paper_template::Outside::LinkedPicture,
                          "file:///home/ogretmen/resim.png", "resmi ya da nesneyi şablonun içine gömün"},
        TemplateCheckCase{"LinkedHeader", paper_template::Outside::LinkedHeader, "http://127.0.0.1:9/baslik.xml",
                          "dosyanın dışından bağlanmış bir üst bilgi var"},
        TemplateCheckCase{"LinkedObject", paper_template::Outside::LinkedObject, "file:///C:/notlar/liste.xlsx",
                          "dosyanın dışından bağlanmış bir nesne var"},
        TemplateCheckCase{"AttachedTemplate", paper_template::Outside::AttachedTemplate,
                          "file:///C:/Sablonlar/Okul.dotx", "dosyanın dışından bağlanmış bir belge şablonu var"},
        TemplateCheckCase{"PictureFieldOverRuns", paper_template::Outside::PictureField, "http://127.0.0.1:9/alan.png",
                          "bağlanmış bir alan var"},
        TemplateCheckCase{"Hyperlink", paper_template::Outside::Hyperlink, "https://okul.example/", ""},
        TemplateCheckCase{"PartOutsideThePackage", paper_template::Outside::PartOutside, "../../etc/passwd",
                          "Word belgesi bozuk: \"word/document.xml\" bölümünün gösterdiği \"etc/passwd\" bölümü yok."}),
    [](const ::testing::TestParamInfo<TemplateCheckCase>& info) { return std::string(info.param.name); });
