// Word documents made in the tests: placeholders split over runs, repeated, in
// tables and headers, in any case; values with markup characters and Turkish
// letters; papers merged with page breaks, pictures, lists and unique ids.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "DocxPackage.h"
#include "FileUtil.h"
#include "TempFolder.h"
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

// A small .docx package: the body, and optionally a header, a picture and a numbered list.
struct DocxSpec {
    std::string body;
    std::string header;     // paragraphs of header1.xml; empty: none
    bool picture = false;   // word/media/image1.png with relationship rIdImg
    bool numbering = false; // numbering.xml with list 1
    std::string style = "Baslik";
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
    pkg.SetPart("word/styles.xml", std::string(R"(<?xml version="1.0"?><w:styles )") + W +
                                       "><w:style w:type=\"paragraph\" w:styleId=\"" + s.style + "\"><w:name w:val=\"" +
                                       s.style + "\"/></w:style></w:styles>");
    std::string sect;
    if (!s.header.empty()) {
        pkg.SetPart("word/header1.xml",
                    std::string(R"(<?xml version="1.0"?><w:hdr )") + W + ">" + s.header + "</w:hdr>");
        rels +=
            R"(<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)";
        sect = R"(<w:headerReference w:type="default" r:id="rIdH"/>)";
    }
    if (s.picture) {
        // A one-pixel green picture.
        pkg.SetPart(
            "word/media/image1.png",
            std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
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
    EXPECT_EQ(merged.Text(),
              "\nKAĞIT A ALİ\nSoru 1\nSoru 2\n\f\nKAĞIT B AYŞE\nSoru B\n\f\n\nKAĞIT A CEM\nSoru 1\nSoru 2\n\n");

    const TDocxPackage pkg = merged.Package();
    const pugi::xml_document xml = Xml(pkg, "word/document.xml");
    // Two pictures, each with its own drawing id and its own copy of the image.
    std::vector<std::string> ids, embeds;
    for (const auto& n : xml.select_nodes("//wp:docPr")) ids.emplace_back(n.node().attribute("id").value());
    for (const auto& n : xml.select_nodes("//a:blip")) embeds.emplace_back(n.node().attribute("r:embed").value());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_NE(embeds[0], embeds[1]);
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
