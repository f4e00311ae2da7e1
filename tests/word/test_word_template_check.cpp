// Templates checked as they are chosen: nothing embedded in them (pictures
// drawn in SVG, Word and Excel objects, OLE objects, chunks of text) and no
// relationship or field in any story reaches outside the file; what only
// points inside itself, and a link a reader clicks, is accepted.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "DocxPackage.h"
#include "FileUtil.h"
#include "PaperTemplate.h"
#include "TempFolder.h"
#include "WordDocument.h"
#include "WordFields.h"

namespace {

using paper_template::AddDefaultType;
using paper_template::AddEmbeddedObject;
using paper_template::AddRelationship;
using paper_template::AddSvgPicture;
using paper_template::AddToBody;
using paper_template::AddToSection;
using paper_template::OleObject;
using paper_template::PictureRun;
using paper_template::Png;

// Prepended to every hand-built part below, so each part is a standalone XML document with its own
// declaration.
const char* const kXmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// Binds the w and r prefixes for roots built here (headers, footers, notes, the test body), so
// element names and r:id attributes in spliced XML resolve.
const char* const kWordNs = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
// Default namespace of a relationships part, always inserted right after "<Relationships " by the
// callers.
const char* const kRelsNs = R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
// Binds v and o for VML shapes and OLEObject; callers put it after a tag name and a space and
// start the next attribute with a space of their own.
const char* const kVmlNs =
    R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")";

// The standard paper's package, changed by change.
template <class F>
TDocxPackage StandardPackage(F&& change)
{
    // Each call gets its own temporary folder, so cases never share a file on disk.
    TempFolder dir;
    const std::string path = dir.Str() + "kagit.docx";
    // Every case starts from the same standard paper, written to a file and read back as a
    // package.
    paper_template::WriteStandard(path, "DOKUZLAR");
    TDocxPackage pkg = TDocxPackage::Read(path);
    // change runs after reading and before returning, so callers add parts, relationships and body
    // XML to the standard paper rather than building a package from nothing.
    change(pkg);
    return pkg;
}

// A part with a content type of its own.
void AddPart(TDocxPackage& pkg, const std::string& part, const std::string& type, const std::string& bytes)
{
    // Splices an Override just before the closing </Types>; the content types part must contain
    // that tag, or find gives npos and insert throws std::out_of_range.
    std::string types = pkg.Part("[Content_Types].xml");
    // Content types name parts from the package root, so "word/header1.xml" is registered as
    // "/word/header1.xml". No relationship is added here; callers link the part themselves.
    types.insert(types.find("</Types>"), "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>");
    pkg.SetPart("[Content_Types].xml", types);
    pkg.SetPart(part, bytes);
}

// ---- Embedded objects ----------------------------------------------------------

// A Word document to embed: the standard paper, changed by change.
template <class F>
std::string WordObject(F&& change)
{
    // The whole changed package is serialised, ready to be embedded as an object or taken in as a
    // chunk.
    return StandardPackage(change).ToBytes();
}

// A workbook to embed: one sheet, its cell A1 holding formula (when not empty), and more parts.
std::string ExcelObject(const std::string& formula, const std::vector<std::pair<std::string, std::string>>& more = {},
                        const std::string& workbookRels = {})
{
    // The workbook is built from an empty package: content types, root relationships to the
    // workbook, a workbook with one sheet tied to rIdSayfa, its relationships and the sheet.
    TDocxPackage pkg;
    pkg.SetPart(
        "[Content_Types].xml",
        std::string(kXmlHead) +
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(</Types>)");
    // The root relationship marks xl/workbook.xml as the package's main part.
    pkg.SetPart("_rels/.rels", std::string(kXmlHead) + "<Relationships " + kRelsNs +
                                   R"(><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/)"
                                   R"(officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                                   R"(</Relationships>)");
    pkg.SetPart("xl/workbook.xml",
                std::string(kXmlHead) +
                    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                    R"(<sheets><sheet name="Not" sheetId="1" r:id="rIdSayfa"/></sheets></workbook>)");
    // workbookRels is pasted after the worksheet relationship, so callers pass whole Relationship
    // elements, as the external-link case does with rIdBag.
    pkg.SetPart("xl/_rels/workbook.xml.rels",
                std::string(kXmlHead) + "<Relationships " + kRelsNs +
                    R"(><Relationship Id="rIdSayfa" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                    R"(relationships/worksheet" Target="worksheets/sheet1.xml"/>)" +
                    workbookRels + "</Relationships>");
    // A1 always carries the cached value 85. With an empty formula the cell has no <f> at all, as
    // in ExcelObject(""); otherwise the formula goes through Escape before entering <f>.
    pkg.SetPart("xl/worksheets/sheet1.xml",
                std::string(kXmlHead) +
                    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                    R"(<sheetData><row r="1"><c r="A1" t="str">)" +
                    (formula.empty() ? std::string() : "<f>" + paper_template::Escape(formula) + "</f>") +
                    R"(<v>85</v></c></row></sheetData></worksheet>)");
    // Extra parts get no Override of their own; being .xml or .rels they fall under the two
    // Default entries above.
    for (const auto& [part, bytes] : more) pkg.SetPart(part, bytes);
    return pkg.ToBytes();
}

// ---- Hyperlinks, chunks and the rest -------------------------------------------

void AddHyperlinkUsedBy(TDocxPackage& pkg, const std::string& target, const std::string& use)
{
    // An external hyperlink relationship is registered as rIdBag, then body XML that uses that id
    // as something other than a clicked link. The cases expect a refusal for such uses and
    // acceptance for HyperlinkClicked, so the check goes by how the id is used, not by the
    // relationship's type.
    AddRelationship(pkg, "word/document.xml", "rIdBag", "hyperlink", target, true);
    AddToBody(pkg, use);
}

// The attributes are written as given into v:imagedata, so callers choose how the picture is
// found: r:id, o:relid or src naming the file itself.
std::string VmlPicture(const std::string& imagedataAttributes)
{
    return std::string("<w:p><w:r><w:pict><v:shape ") + kVmlNs +
           R"( id="_x0000_s1" style="width:50pt;height:50pt"><v:imagedata )" + imagedataAttributes +
           R"(/></v:shape></w:pict></w:r></w:p>)";
}

// Registers the chunk part with its content type, ties it to the document as rIdParca and places
// an altChunk that refers to it.
void AddChunk(TDocxPackage& pkg, const std::string& part, const std::string& type, const std::string& bytes)
{
    AddPart(pkg, part, type, bytes);
    // Targets in document.xml's relationships are read from word/, so the first five characters
    // are cut: "word/parca1.htm" becomes "parca1.htm". part must therefore start with "word/".
    AddRelationship(pkg, "word/document.xml", "rIdParca", "aFChunk", part.substr(std::string("word/").size()), false);
    AddToBody(pkg, R"(<w:altChunk r:id="rIdParca"/>)");
}

// head goes between the XML declaration and the svg root; SvgOutsideEntity puts a DOCTYPE there.
// Both xlink and plain href forms can be written inside.
std::string Svg(const std::string& inside, const std::string& head = {})
{
    return std::string(kXmlHead) + head +
           R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
           R"(width="100" height="100" viewBox="0 0 100 100">)" +
           inside + "</svg>";
}

// An inline PNG as a data URI; SvgOnlyInside uses it as a picture whose bytes sit in the SVG
// itself, which must be accepted.
const std::string kPngData = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4"
                             "z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC";

// A field of runs: its code in one instruction run, or split in two, or a simple field.
enum class TFieldForm { Complex, OverRuns, Simple };

// Builds one field in the given form around code. The cached result is always the text "alan", and
// only the instruction text differs between forms.
std::string FieldXml(const std::string& code, TFieldForm form)
{
    const std::string escaped = paper_template::Escape(code);
    // For a simple field the code goes into an attribute, so after Escape each remaining double
    // quote becomes &quot;. For example, INCLUDEPICTURE "x" is written as w:instr="INCLUDEPICTURE
    // &quot;x&quot;".
    if (form == TFieldForm::Simple) {
        std::string attribute;
        for (const char c : escaped) attribute += c == '"' ? std::string("&quot;") : std::string(1, c);
        return "<w:fldSimple w:instr=\"" + attribute + "\"><w:r><w:t>alan</w:t></w:r></w:fldSimple>";
    }
    std::string instr;
    // Complex form: the whole escaped code sits in one instrText run.
    if (form == TFieldForm::Complex) {
        instr = R"(<w:r><w:instrText xml:space="preserve">)" + escaped + "</w:instrText></w:r>";
    } else {
        // OverRuns splits the escaped text at half its length, rounded down, so a reader must join
        // the instruction runs. For example, "PAGE \* MERGEFORMAT" has 19 characters and half is
        // 9, giving "PAGE \* M" and "ERGEFORMAT".
        const std::size_t half = escaped.size() / 2;
        instr = R"(<w:r><w:instrText xml:space="preserve">)" + escaped.substr(0, half) + "</w:instrText></w:r>" +
                R"(<w:r><w:instrText xml:space="preserve">)" + escaped.substr(half) + "</w:instrText></w:r>";
    }
    // begin, instruction run(s), separate, result, end: a field's code is what comes between begin
    // and separate.
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)" + instr +
           R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>alan</w:t></w:r>)"
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// ---- The table of templates ----------------------------------------------------

// A picture linked through a relationship whose TargetMode is written as given.
void PictureLinkedWithMode(TDocxPackage& p, const std::string& target, const std::string& mode)
{
    // With the last argument true, AddRelationship writes TargetMode="External"; the next lines
    // rewrite that text to the given mode.
    AddRelationship(p, "word/document.xml", "rIdDis", "image", target, true);
    std::string rels = p.Part("word/_rels/document.xml.rels");
    // 21 is the length of TargetMode="External" with its quotes. The first such text in the part
    // is rewritten, and if none is found, find gives npos and replace throws.
    rels.replace(rels.find("TargetMode=\"External\""), 21, "TargetMode=\"" + mode + "\"");
    p.SetPart("word/_rels/document.xml.rels", rels);
    // The picture is linked rather than embedded, so the relationship's target, whatever its mode
    // is written as, is what the check must judge.
    AddToBody(p, PictureRun("link", "rIdDis"));
}

// One row of the template table. build gets target, so the text planted in the template is the
// text the refusal must quote.
struct OutsideCase {
    // Becomes the test's name through the instantiation's name generator and PrintTo, so it may
    // hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so every lambda in the table must capture nothing.
    void (*build)(TDocxPackage& pkg, const std::string& target);
    const char* target; // what the refusal names in quotes; for an accepted template, an address it holds
    const char* said;   // what the refusal says of the link; empty: the template is accepted
    const char* inside; // the embedded part or picture the refusal names; may be empty
};

// gtest calls this to print a parameter, so a failing case shows its name instead of the struct's
// bytes.
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

// Parameterised over OutsideCase; the single test below checks every row.
class TemplateOutsideTest : public ::testing::TestWithParam<OutsideCase> {};

// A Word object to embed whose own document holds a field of this code.
std::string WordObjectWithField(const std::string& code)
{
    // The lambda captures code by reference; WordObject runs it before returning, so code is still
    // alive.
    return WordObject(
        [&](TDocxPackage& inner) { AddToBody(inner, "<w:p>" + FieldXml(code, TFieldForm::Complex) + "</w:p>"); });
}

// Rows are grouped as the comments inside show. An empty said means the template must be accepted;
// an empty target or inside skips that check.
const OutsideCase kOutsideCases[] = {
    // Pictures drawn in SVG.
    {"SvgImageByXlinkHrefToALocalFile",
     [](TDocxPackage& p, const std::string& t) {
         // A file address through xlink:href; the refusal must also name the SVG part that holds
         // it.
         AddSvgPicture(p, Svg(R"(<image x="0" y="0" width="100" height="100" xlink:href=")" + t + "\"/>"));
     },
     "file:///home/ogretmen/gizli.png", "resminin içinde dosyanın dışından bağlanmış bir resim var",
     "word/media/cizim.svg"},
    {"SvgImageByHrefToAnAddress",
     [](TDocxPackage& p, const std::string& t) {
         // A plain href without the xlink prefix must be caught as well.
         AddSvgPicture(p, Svg(R"(<image width="100" height="100" href=")" + t + "\"/>"));
     },
     "http://127.0.0.1:9/gizli.png", "dosyanın dışından bağlanmış bir resim var", "word/media/cizim.svg"},
    {"SvgUseOfAnOutsideDrawing",
     [](TDocxPackage& p, const std::string& t) { AddSvgPicture(p, Svg(R"(<use href=")" + t + "\"/>")); },
     "http://127.0.0.1:9/cizim.svg#kare", "dosyanın dışından bağlanmış bir çizim var", "word/media/cizim.svg"},
    {"SvgFillByAnOutsideUrl",
     [](TDocxPackage& p, const std::string& t) {
         // The outside address sits in a fill url() inside a style attribute, not in an href.
         AddSvgPicture(p, Svg(R"(<rect width="10" height="10" style="fill: url(')" + t + "')\"/>"));
     },
     "file:///home/ogretmen/desen.svg#d", "dosyanın dışından bağlanmış bir resim ya da stil var",
     "word/media/cizim.svg"},
    {"SvgStyleSheetImported",
     [](TDocxPackage& p, const std::string& t) { AddSvgPicture(p, Svg("<style>@import url(" + t + ");</style>")); },
     "http://127.0.0.1:9/stil.css", "dosyanın dışından bağlanmış bir resim ya da stil var", "word/media/cizim.svg"},
    {"SvgOutsideEntity",
     [](TDocxPackage& p, const std::string&) {
         // target is unused here. The expected quote is the DOCTYPE from its start to the end of
         // the entity declaration, without the closing "]>".
         AddSvgPicture(p,
                       Svg("<text>&gizli;</text>", R"(<!DOCTYPE svg [<!ENTITY gizli SYSTEM "file:///etc/passwd">]>)"));
     },
     "<!DOCTYPE svg [<!ENTITY gizli SYSTEM \"file:///etc/passwd\">", "bir belge tanımı (DOCTYPE)",
     "word/media/cizim.svg"},
    {"SvgHoldingAnotherSvgAsData",
     [](TDocxPackage& p, const std::string& t) { AddSvgPicture(p, Svg(R"(<image href=")" + t + "\"/>")); },
     "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=", "dosyanın dışından bağlanmış bir resim var", "word/media/cizim.svg"},
    {"SvgUnderAPictureName",
     [](TDocxPackage& p, const std::string& t) {
         // The SVG is stored under a .png name, so the check has to go by the bytes; the refusal
         // names that .png part.
         AddSvgPicture(p, Svg(R"(<image href=")" + t + "\"/>"), "word/media/resim9.png");
     },
     "file:///home/ogretmen/gizli.png", "dosyanın dışından bağlanmış bir resim var", "word/media/resim9.png"},
    {"SvgOnlyInside",
     [](TDocxPackage& p, const std::string& t) {
         // Every reference stays inside the picture: the gradient by #g, the use by #kare, an
         // inline PNG. The only outside address is an a element a reader clicks, so the template
         // is accepted.
         AddSvgPicture(p, Svg(R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#1f8a3b"/>)"
                              R"(</linearGradient><rect id="kare" width="10" height="10"/></defs>)"
                              R"(<style>rect { fill: url(#g); }</style><use xlink:href="#kare"/>)"
                              R"(<image width="1" height="1" href=")" +
                              kPngData + R"("/><a href=")" + t + R"("><text y="50">Okul</text></a>)"));
     },
     "https://okul.example/", "", ""},
    // Objects embedded as packages of their own.
    {"WordObjectWithALinkedPicture",
     [](TDocxPackage& p, const std::string& t) {
         // A Word package embedded as an object whose own document links a picture; the refusal
         // names the embedding part.
         AddEmbeddedObject(p, "word/embeddings/Belge1.docx", WordObject([&](TDocxPackage& inner) {
                               AddRelationship(inner, "word/document.xml", "rIdDis", "image", t, true);
                               AddToBody(inner, PictureRun("link", "rIdDis"));
                           }),
                           "Word.Document.12");
     },
     "http://127.0.0.1:9/logo.png", "gömülü nesnesinin içinde dosyanın dışından bağlanmış bir resim var",
     "word/embeddings/Belge1.docx"},
    {"WordObjectWithAPictureField",
     [](TDocxPackage& p, const std::string& t) {
         // The field sits in the embedded document's body, one level down.
         AddEmbeddedObject(p, "word/embeddings/Belge1.docx", WordObjectWithField(t), "Word.Document.12");
     },
     "INCLUDEPICTURE \"file:///home/ogretmen/gizli.png\" \\d", "dosyanın dışından bağlanmış bir alan var",
     "word/embeddings/Belge1.docx"},
    {"WordObjectWithAnSvgOfItsOwn",
     [](TDocxPackage& p, const std::string& t) {
         // inside is empty because said already holds the whole chain, outermost first: the
         // object, then the SVG within it.
         AddEmbeddedObject(p, "word/embeddings/Belge1.docx", WordObject([&](TDocxPackage& inner) {
                               AddSvgPicture(inner, Svg(R"(<image href=")" + t + "\"/>"));
                           }),
                           "Word.Document.12");
     },
     "file:///home/ogretmen/gizli.png",
     "\"word/embeddings/Belge1.docx\" gömülü nesnesinin içindeki \"word/media/cizim.svg\" resminin içinde "
     "dosyanın dışından bağlanmış bir resim var",
     ""},
    {"WordObjectInsideAWordObject",
     [](TDocxPackage& p, const std::string& t) {
         // Built before the lambda, so the lambda only captures it by reference while Dis is made;
         // the refusal chains Dis, then Ic.
         const std::string innermost = WordObjectWithField(t);
         AddEmbeddedObject(p, "word/embeddings/Dis.docx", WordObject([&](TDocxPackage& inner) {
                               AddEmbeddedObject(inner, "word/embeddings/Ic.docx", innermost, "Word.Document.12");
                           }),
                           "Word.Document.12");
     },
     "INCLUDEPICTURE \"http://127.0.0.1:9/ic.png\" \\d",
     "\"word/embeddings/Dis.docx\" gömülü nesnesinin içindeki \"word/embeddings/Ic.docx\" gömülü nesnesinin "
     "içinde dosyanın dışından bağlanmış bir alan var",
     ""},
    {"ObjectsNestedTooDeep",
     [](TDocxPackage& p, const std::string&) {
         // The starting object is plain. Each pass wraps the current object as Ic inside a new
         // standard paper, so Dis ends up with four Word objects below the template, nothing of
         // which links outside, and it is still refused. Two levels, as in the case above, are
         // still looked into. The lambda reads object before the assignment replaces it, because
         // WordObject calls it before returning.
         std::string object = WordObject([](TDocxPackage&) {});
         for (int level = 0; level < 3; ++level)
             object = WordObject([&](TDocxPackage& inner) {
                 AddEmbeddedObject(inner, "word/embeddings/Ic.docx", object, "Word.Document.12");
             });
         AddEmbeddedObject(p, "word/embeddings/Dis.docx", object, "Word.Document.12");
     },
     "word/embeddings/Ic.docx", "içi denetlenemeyen çok iç içe gömülü bir nesne var", "word/embeddings/Dis.docx"},
    {"WordObjectWithOnlyAHyperlink",
     [](TDocxPackage& p, const std::string& t) {
         // An embedded document whose only outside address is a clicked hyperlink is accepted, as
         // the top-level one is.
         AddEmbeddedObject(p, "word/embeddings/Belge1.docx", WordObject([&](TDocxPackage& inner) {
                               AddRelationship(inner, "word/document.xml", "rIdBag", "hyperlink", t, true);
                               AddToBody(inner, R"(<w:p><w:hyperlink r:id="rIdBag"><w:r><w:t>Site</w:t></w:r>)"
                                                R"(</w:hyperlink></w:p>)");
                           }),
                           "Word.Document.12");
     },
     "https://okul.example/", "", ""},
    {"ExcelObjectLinkedToAnotherWorkbook",
     [](TDocxPackage& p, const std::string& t) {
         // The formula points at external book 1. The externalLink part refers to it through
         // rIdKitap, and that relationship's target is the outside workbook path. The workbook
         // reaches the externalLink part through the rIdBag relationship passed as workbookRels.
         AddEmbeddedObject(
             p, "word/embeddings/Tablo1.xlsx",
             ExcelObject("[1]Not!A1",
                         {{"xl/externalLinks/externalLink1.xml",
                           std::string(kXmlHead) +
                               R"(<externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                               R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                               R"(<externalBook r:id="rIdKitap"/></externalLink>)"},
                          {"xl/externalLinks/_rels/externalLink1.xml.rels",
                           std::string(kXmlHead) + "<Relationships " + kRelsNs +
                               R"(><Relationship Id="rIdKitap" Type="http://schemas.openxmlformats.org/)"
                               R"(officeDocument/2006/relationships/externalLinkPath" Target=")" +
                               t + R"(" TargetMode="External"/></Relationships>)"}},
                         R"(<Relationship Id="rIdBag" Type="http://schemas.openxmlformats.org/officeDocument/)"
                         R"(2006/relationships/externalLink" Target="externalLinks/externalLink1.xml"/>)"),
             "Excel.Sheet.12");
     },
     "file:///C:/notlar/liste.xlsx", "gömülü nesnesinin içinde dosyanın dışından bağlanmış bir dış bağlantı var",
     "word/embeddings/Tablo1.xlsx"},
    {"ExcelObjectWithADdeLink",
     [](TDocxPackage& p, const std::string&) {
         // A DDE link has no relationship and no address, so the refusal quotes the externalLink
         // part itself; the cell has no formula.
         AddEmbeddedObject(
             p, "word/embeddings/Tablo1.xlsx",
             ExcelObject("", {{"xl/externalLinks/externalLink1.xml",
                               std::string(kXmlHead) +
                                   R"(<externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                                   R"(<ddeLink ddeService="Excel" ddeTopic="C:\notlar\liste.xlsx"/></externalLink>)"}}),
             "Excel.Sheet.12");
     },
     "xl/externalLinks/externalLink1.xml", "dosyanın dışından bağlanmış bir dış bağlantı var",
     "word/embeddings/Tablo1.xlsx"},
    {"ExcelObjectAskingAWebService",
     [](TDocxPackage& p, const std::string& t) {
         // Here the target is a formula, and the refusal quotes the formula text.
         AddEmbeddedObject(p, "word/embeddings/Tablo1.xlsx", ExcelObject(t), "Excel.Sheet.12");
     },
     "WEBSERVICE(\"http://127.0.0.1:9/not\")", "dosyanın dışından bağlanmış bir formül var",
     "word/embeddings/Tablo1.xlsx"},
    {"ExcelObjectOfItsOwnNumbers",
     [](TDocxPackage& p, const std::string& t) {
         // A formula using only its own numbers leaves the workbook acceptable.
         AddEmbeddedObject(p, "word/embeddings/Tablo1.xlsx", ExcelObject(t), "Excel.Sheet.12");
     },
     "SUM(1,2)", "", ""},
    // OLE objects.
    {"OleObjectLinkedByAMoniker",
     [](TDocxPackage& p, const std::string& t) {
         // target is the part path, given to AddEmbeddedObject, so the refusal quotes the object's
         // own part.
         AddEmbeddedObject(p, t, OleObject({{"\x01Ole", 96}, {"\x01CompObj", 100}}), "Excel.Sheet.8");
     },
     "word/embeddings/oleObject1.bin", "dosyanın dışından bağlanmış bir nesne (OLE bağlantısı) var", ""},
    {"OleObjectHoldingAWord97Document",
     [](TDocxPackage& p, const std::string& t) {
         // A binary Word document inside an OLE object cannot be looked into, so its presence
         // alone refuses the template.
         AddEmbeddedObject(p, t, OleObject({{"\x01Ole", 20}, {"\x01CompObj", 100}, {"WordDocument", 5000}}),
                           "Word.Document.8");
     },
     "word/embeddings/oleObject1.bin", "içi denetlenemeyen gömülü bir Word 97-2003 belgesi var", ""},
    {"OleObjectHoldingAnOfficePackage",
     [](TDocxPackage& p, const std::string& t) {
         // The same holds for an Office package stored inside an OLE object.
         AddEmbeddedObject(p, t, OleObject({{"\x01Ole", 20}, {"Package", 9000}}), "Word.Document.12");
     },
     "word/embeddings/oleObject1.bin", "içi denetlenemeyen gömülü bir Office belgesi var", ""},
    {"OleObjectThatCannotBeRead",
     [](TDocxPackage& p, const std::string& t) {
         // These bytes are not built by OleObject and cannot be read as an object, so the template
         // is refused for an object it cannot read.
         AddEmbeddedObject(p, t, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\x07'),
                           "Equation.3");
     },
     "word/embeddings/oleObject1.bin", "içi denetlenemeyen okunamayan gömülü bir nesne (OLE) var", ""},
    {"OleEquation",
     [](TDocxPackage& p, const std::string& t) {
         // An equation object is accepted.
         AddEmbeddedObject(p, t, OleObject({{"\x01Ole", 20}, {"\x01CompObj", 102}, {"Equation Native", 180}}),
                           "Equation.3");
     },
     "word/embeddings/oleObject1.bin", "", ""},
    // A hyperlink's relationship used by a picture or an object.
    {"HyperlinkUsedByALinkedPicture",
     [](TDocxPackage& p, const std::string& t) { AddHyperlinkUsedBy(p, t, PictureRun("link", "rIdBag")); },
     "http://127.0.0.1:9/logo.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"HyperlinkUsedByAnEmbeddedPicture",
     [](TDocxPackage& p, const std::string& t) { AddHyperlinkUsedBy(p, t, PictureRun("embed", "rIdBag")); },
     "file:///home/ogretmen/gizli.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"HyperlinkUsedByAVmlPicture",
     [](TDocxPackage& p, const std::string& t) { AddHyperlinkUsedBy(p, t, VmlPicture(R"(r:id="rIdBag")")); },
     "http://127.0.0.1:9/logo.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"HyperlinkUsedByAVmlPictureRelid",
     [](TDocxPackage& p, const std::string& t) { AddHyperlinkUsedBy(p, t, VmlPicture(R"(o:relid="rIdBag")")); },
     "http://127.0.0.1:9/logo.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"HyperlinkUsedByAnObject",
     [](TDocxPackage& p, const std::string& t) {
         // An OLE object of Type="Link" using the hyperlink's id is refused as an outside object.
         AddHyperlinkUsedBy(p, t,
                            std::string("<w:p><w:r><w:object><o:OLEObject ") + kVmlNs +
                                R"( Type="Link" ProgID="Excel.Sheet.12" r:id="rIdBag"/></w:object></w:r></w:p>)");
     },
     "file:///C:/notlar/liste.xlsx", "dosyanın dışından bağlanmış bir nesne var", ""},
    {"HyperlinkUsedByAPictureOfTheHeader",
     [](TDocxPackage& p, const std::string& t) {
         // The header's picture uses rIdBag, which is defined only in the header's own
         // relationships, so the id must be resolved against the part where it is used.
         AddPart(p, "word/header1.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml",
                 std::string(kXmlHead) + "<w:hdr " + kWordNs + ">" + PictureRun("link", "rIdBag") + "</w:hdr>");
         // The header is reached from the document by a relationship and a headerReference in the
         // section.
         AddRelationship(p, "word/document.xml", "rIdUst", "header", "header1.xml", false);
         AddToSection(p, R"(<w:headerReference w:type="default" r:id="rIdUst"/>)");
         // Added after the header part exists, since the relationship belongs to word/header1.xml.
         AddRelationship(p, "word/header1.xml", "rIdBag", "hyperlink", t, true);
     },
     "http://127.0.0.1:9/ust.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"HyperlinkClicked",
     [](TDocxPackage& p, const std::string& t) {
         // Two clicked uses of outside addresses: a w:hyperlink around text here, and an
         // hlinkClick on the picture below.
         AddHyperlinkUsedBy(p, t,
                            R"(<w:p><w:hyperlink r:id="rIdBag"><w:r><w:t>Okulun sitesi</w:t></w:r></w:hyperlink>)"
                            R"(</w:p>)");
         // A second hyperlink relationship to the same address, used only by the picture's click.
         AddRelationship(p, "word/document.xml", "rIdTik", "hyperlink", t, true);
         // The PNG part needs a content type; a Default for the extension covers it.
         AddDefaultType(p, "png", "image/png");
         p.SetPart("word/media/resim.png", Png());
         // The picture itself is embedded from inside the package; only its click goes outside.
         AddRelationship(p, "word/document.xml", "rIdResim", "image", "media/resim.png", false);
         std::string picture = PictureRun("embed", "rIdResim");
         // PictureRun's docPr must be written self-closing in exactly this form. It is reopened to
         // hold hlinkClick; if the text is not found, find gives npos and replace throws.
         const std::string docPr = R"(name="Resim 7"/>)";
         picture.replace(picture.find(docPr), docPr.size(),
                         R"(name="Resim 7"><a:hlinkClick xmlns:a="http://schemas.openxmlformats.org/)"
                         R"(drawingml/2006/main" r:id="rIdTik"/></wp:docPr>)");
         AddToBody(p, picture);
     },
     "https://okul.example/", "", ""},
    // Relationships that go outside however they are written: a path beside the template's file, too.
    {"TargetModeInLowerCase", [](TDocxPackage& p, const std::string& t) { PictureLinkedWithMode(p, t, "external"); },
     "../resimler/gizli.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"TargetModeInUpperCase", [](TDocxPackage& p, const std::string& t) { PictureLinkedWithMode(p, t, "EXTERNAL"); },
     "gizli.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"AddressWithoutTargetMode",
     [](TDocxPackage& p, const std::string& t) {
         // No TargetMode is written, yet an absolute address is still outside the file.
         AddRelationship(p, "word/document.xml", "rIdDis", "image", t, false);
         // The picture is embedded by id, so the address is reached through the embed attribute.
         AddToBody(p, PictureRun("embed", "rIdDis"));
     },
     "http://127.0.0.1:9/logo.png", "dosyanın dışından bağlanmış bir resim var", ""},
    {"VmlPictureNamingItsFile",
     [](TDocxPackage& p, const std::string& t) { AddToBody(p, VmlPicture("src=\"" + t + "\"")); },
     "file:///home/ogretmen/gizli.png", "dosyanın dışından bağlanmış bir resim var", ""},
    // Chunks of text taken in as they stand.
    {"ChunkOfWordWithALinkedPicture",
     [](TDocxPackage& p, const std::string& t) {
         // A Word chunk is looked into like an embedded object, and the refusal names the chunk
         // part.
         AddChunk(p, "word/parca1.docx",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
                  WordObject([&](TDocxPackage& inner) {
                      AddRelationship(inner, "word/document.xml", "rIdDis", "image", t, true);
                      AddToBody(inner, PictureRun("link", "rIdDis"));
                  }));
     },
     "file:///home/ogretmen/gizli.png", "gömülü nesnesinin içinde dosyanın dışından bağlanmış bir resim var",
     "word/parca1.docx"},
    {"ChunkOfHtml",
     [](TDocxPackage& p, const std::string&) {
         // An HTML chunk is refused for its kind, whatever it holds; the quote is the chunk's
         // part, and the kind is shown as HTM.
         AddChunk(p, "word/parca1.htm", "text/html",
                  R"(<html><body><img src="http://127.0.0.1:9/r.png"></body></html>)");
     },
     "word/parca1.htm", "içi denetlenemeyen bir metin parçası (HTM) var", ""},
    {"ChunkOfRtf",
     [](TDocxPackage& p, const std::string&) {
         // An RTF chunk is refused the same way; its field is never read.
         AddChunk(p, "word/parca1.rtf", "application/rtf",
                  R"({\rtf1{\field{\*\fldinst INCLUDEPICTURE "http://127.0.0.1:9/r.png"}}})");
     },
     "word/parca1.rtf", "içi denetlenemeyen bir metin parçası (RTF) var", ""},
    {"ChunkOfMht",
     [](TDocxPackage& p, const std::string&) {
         // An MHT chunk is refused the same way.
         AddChunk(p, "word/parca1.mht", "message/rfc822",
                  "MIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<img src=\"file:///etc/passwd\">");
     },
     "word/parca1.mht", "içi denetlenemeyen bir metin parçası (MHT) var", ""},
    {"ChunkOfWordOfItsOwnText",
     [](TDocxPackage& p, const std::string&) {
         // A Word chunk with only its own text is accepted; target is empty, so no address is
         // checked.
         AddChunk(p, "word/parca1.docx",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
                  WordObject([](TDocxPackage&) {}));
     },
     "", "", ""},
    // Fields whose kind is known only when they are updated, or that never end.
    {"FieldWhoseKindIsAnotherField",
     [](TDocxPackage& p, const std::string& t) {
         // The outer field's code is a space, the nested QUOTE field, then a space and t. Its kind
         // is known only once the inner field is updated, so it is refused. The expected quote
         // starts at the address, so the refusal shows the outer code without its leading spaces.
         // t is written unescaped.
         AddToBody(p, R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> )"
                      R"(</w:instrText></w:r>)" +
                          FieldXml("QUOTE \"INCLUDEPICTURE\"", TFieldForm::Complex) +
                          R"(<w:r><w:instrText xml:space="preserve"> )" + t +
                          R"(</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
                          R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)");
     },
     "\"http://127.0.0.1:9/r.png\" \\d", "dosyanın dışından bağlanmış bir alan var", ""},
    {"FieldWithoutAnEnd",
     [](TDocxPackage& p, const std::string& t) {
         // Only begin and an instruction: with no separate or end, the field must still be read
         // and refused.
         AddToBody(p, R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">)" +
                          paper_template::Escape(t) + "</w:instrText></w:r></w:p>");
     },
     "INCLUDEPICTURE \"http://127.0.0.1:9/r.png\"", "dosyanın dışından bağlanmış bir alan var", ""},
};

// Each row builds its template on the standard paper, writes it and asks for the refusal text; an
// empty text means the template is accepted.
TEST_P(TemplateOutsideTest, IsRefusedNamingTheTemplateTheLinkAndItsKindOrAccepted)
{
    const OutsideCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.Str() + "sablon.docx";
    // The template is built and written in one step; build gets its own target.
    WriteFileAtomic(path, StandardPackage([&](TDocxPackage& p) { c.build(p, c.target); }).ToBytes());
    // The document itself opens: only the check of a template refuses it.
    EXPECT_NO_THROW(TWordDocument::Open(path));
    const std::string said = c.said;
    // The second argument is the name the message quotes, independent of the path.
    const std::string m = paper_template::TemplateRefusal(path, "sablon.docx");
    // An empty said means the template must be accepted and nothing else is checked.
    if (said.empty()) {
        EXPECT_EQ(m, "");
        return;
    }
    // EXPECT rather than ASSERT, so an accepted template reports once and the guarded checks are
    // skipped.
    EXPECT_NE(m, "") << "accepted";
    if (!m.empty()) {
        // rfind at position 0 tests that m starts with the template's quoted name.
        EXPECT_EQ(m.rfind("\"sablon.docx\" şablonunda ", 0), 0u) << m;
        EXPECT_NE(m.find(said), std::string::npos) << m;
        // The target must appear after a colon, in quotes, exactly as planted.
        if (*c.target != '\0') {
            EXPECT_NE(m.find(std::string(": \"") + c.target + "\""), std::string::npos) << m;
        }
        // The inside part must appear quoted and followed by a space, as a name within the
        // sentence.
        if (*c.inside != '\0') {
            EXPECT_NE(m.find(std::string("\"") + c.inside + "\" "), std::string::npos) << m;
        }
        // Every refusal ends with the same advice sentence, whatever was found.
        EXPECT_NE(m.find("şablonu yeniden kaydedin."), std::string::npos) << m;
    }
}

// Test names come from each row's name field.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateOutsideTest, ::testing::ValuesIn(kOutsideCases),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Linking fields in every story, every form, any case -----------------------

enum class TStory { Body, Header, Footer, Footnote, Endnote, Comment, TextBox, FirstPageHeader };

// One field test: where the field sits, in which form, with which code, and whether it must be
// refused.
struct FieldCase {
    std::string name;
    // The code exactly as written into the field, with its kind possibly in lower case; the
    // refusal must quote it unchanged.
    std::string code;
    TStory story;
    TFieldForm form;
    // False only for PAGE and HYPERLINK; every other kind must refuse the template.
    bool linking;
};

// Prints only the name, as for OutsideCase.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class TemplateFieldTest : public ::testing::TestWithParam<FieldCase> {};

// The standard paper with paragraph in the story.
TDocxPackage WithParagraphIn(TStory story, const std::string& paragraph)
{
    // Puts paragraph into the chosen story and adds whatever part, relationship and reference
    // makes that story reachable from the document.
    return StandardPackage([&](TDocxPackage& p) {
        const std::string type = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
        // For notes and comments: a part with one entry of id 1 holding the paragraph, a
        // relationship whose id is "rId" followed by the file name, and a body run referring to id
        // 1. For example, Footnote gives word/footnotes.xml, rIdfootnotes and <w:footnoteReference
        // w:id="1"/>.
        const auto notes = [&](const char* root, const char* entry, const char* file, const char* mark) {
            AddPart(p, std::string("word/") + file + ".xml", type + file + "+xml",
                    std::string(kXmlHead) + "<w:" + root + " " + kWordNs + "><w:" + entry + " w:id=\"1\">" + paragraph +
                        "</w:" + entry + "></w:" + root + ">");
            AddRelationship(p, "word/document.xml", std::string("rId") + file, file, std::string(file) + ".xml", false);
            AddToBody(p, std::string("<w:p><w:r><w:") + mark + " w:id=\"1\"/></w:r></w:p>");
        };
        switch (story) {
        case TStory::Body: AddToBody(p, paragraph); break;
        // A text box is a story inside the body: the paragraph sits in the VML shape's
        // txbxContent.
        case TStory::TextBox:
            AddToBody(p, std::string("<w:p><w:r><w:pict><v:shape ") + kVmlNs +
                             R"( id="kutu" style="width:100pt;height:40pt"><v:textbox><w:txbxContent>)" + paragraph +
                             "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>");
            break;
        case TStory::Header:
        case TStory::FirstPageHeader:
        case TStory::Footer: {
            // FirstPageHeader is a header too, so only Footer takes the footer branch.
            const bool header = story != TStory::Footer;
            const std::string file = header ? "header1" : "footer1";
            AddPart(p, "word/" + file + ".xml", type + (header ? "header+xml" : "footer+xml"),
                    std::string(kXmlHead) + (header ? "<w:hdr " : "<w:ftr ") + kWordNs + ">" + paragraph +
                        (header ? "</w:hdr>" : "</w:ftr>"));
            AddRelationship(p, "word/document.xml", "rIdKenar", header ? "header" : "footer", file + ".xml", false);
            // For example, FirstPageHeader writes <w:headerReference w:type="first"
            // r:id="rIdKenar"/><w:titlePg/>, so the header is used on the first page only; the
            // other two use the default type.
            AddToSection(p, std::string(header ? "<w:headerReference" : "<w:footerReference") + " w:type=\"" +
                                (story == TStory::FirstPageHeader ? "first" : "default") + "\" r:id=\"rIdKenar\"/>" +
                                (story == TStory::FirstPageHeader ? "<w:titlePg/>" : ""));
            break;
        }
        case TStory::Footnote: notes("footnotes", "footnote", "footnotes", "footnoteReference"); break;
        case TStory::Endnote: notes("endnotes", "endnote", "endnotes", "endnoteReference"); break;
        case TStory::Comment: notes("comments", "comment", "comments", "commentReference"); break;
        }
    });
}

// Every kind, in both cases, in every story and form: 9 × 2 × 8 × 3 = 432 cases.
std::vector<FieldCase> FieldCases()
{
    // Each code must start with its kind, since the lower-case variant replaces exactly that many
    // characters. A doubled backslash in these literals leaves two backslashes in the field code.
    const std::pair<const char*, const char*> kinds[] = {
        {"INCLUDEPICTURE", "INCLUDEPICTURE \"http://127.0.0.1:9/r.png\" \\d"},
        {"INCLUDETEXT", "INCLUDETEXT \"C:\\\\notlar\\\\sorular.docx\""},
        {"LINK", "LINK Excel.Sheet.12 \"file:///C:/notlar/liste.xlsx\" \"Sayfa1!R1C1\" \\a \\p"},
        {"DDE", "DDE Excel \"C:\\\\notlar\\\\liste.xls\" \"R1C1\""},
        {"DDEAUTO", "DDEAUTO Excel \"C:\\\\notlar\\\\liste.xls\" \"R1C1\""},
        {"IMPORT", "IMPORT \"file:///home/ogretmen/cizim.wmf\""},
        {"DATABASE", "DATABASE \\d \"C:\\\\notlar\\\\ogrenci.mdb\" \\s \"SELECT * FROM Ogrenci\""},
        {"PAGE", "PAGE \\* MERGEFORMAT"},
        {"HYPERLINK", "HYPERLINK \"https://okul.example/\""}};
    const std::pair<TStory, const char*> stories[] = {
        {TStory::Body, "Body"},       {TStory::Header, "Header"},     {TStory::FirstPageHeader, "FirstPageHeader"},
        {TStory::Footer, "Footer"},   {TStory::Footnote, "Footnote"}, {TStory::Endnote, "Endnote"},
        {TStory::Comment, "Comment"}, {TStory::TextBox, "TextBox"}};
    const std::pair<TFieldForm, const char*> forms[] = {
        {TFieldForm::Complex, "Field"}, {TFieldForm::OverRuns, "FieldOverRuns"}, {TFieldForm::Simple, "SimpleField"}};
    std::vector<FieldCase> out;
    for (const auto& [kind, code] : kinds)
        for (const bool lower : {false, true})
            for (const auto& [story, storyName] : stories)
                for (const auto& [form, formName] : forms) {
                    const std::string k = kind;
                    // Only the kind is lowered and the rest is kept: "page \* MERGEFORMAT".
                    const std::string written = lower ? AsciiLowerText(k) + std::string(code).substr(k.size()) : code;
                    // The first letter is kept and the rest lowered, so "DDEAUTO" in lower case,
                    // in a text box, as a simple field becomes
                    // "DdeautoLowerCaseInTextBoxAsSimpleField".
                    std::string name = std::string(1, k[0]) + AsciiLowerText(k.substr(1));
                    name += std::string(lower ? "LowerCase" : "") + "In" + storyName + "As" + formName;
                    // Kinds are compared as written here in upper case, so lowering the code does
                    // not change linking.
                    const bool linking = k != "PAGE" && k != "HYPERLINK";
                    out.push_back({name, written, story, form, linking});
                }
    return out;
}

// CheckFile must pass on every case, so a refusal can only come from CheckTemplate and the field.
TEST_P(TemplateFieldTest, ALinkingFieldIsRefusedInEveryStoryAndForm)
{
    const FieldCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.Str() + "sablon.docx";
    WriteFileAtomic(path, WithParagraphIn(c.story, "<w:p>" + FieldXml(c.code, c.form) + "</w:p>").ToBytes());
    // The template is whole: only what the field does can refuse it.
    EXPECT_NO_THROW(TWordDocument::CheckFile(path, "sablon.docx"));
    if (!c.linking) {
        // PAGE and HYPERLINK must pass the template check in every story and form.
        EXPECT_NO_THROW(TWordDocument::CheckTemplate(path, "sablon.docx"));
        return;
    }
    try {
        TWordDocument::CheckTemplate(path, "sablon.docx");
        // Reached only if no exception was thrown; an exception other than EWordError leaves the
        // test by failing it.
        ADD_FAILURE() << "accepted";
    } catch (const EWordError& e) {
        const std::string m = e.what();
        // The message must begin with the template's name, this refusal text and the code quoted
        // as written, then a full stop.
        EXPECT_EQ(
            m.rfind("\"sablon.docx\" şablonunda dosyanın dışından bağlanmış bir alan var: \"" + c.code + "\".", 0), 0u)
            << m;
        // The message must also name the Ctrl+Shift+F9 key combination.
        EXPECT_NE(m.find("Ctrl+Shift+F9"), std::string::npos) << m;
    }
}

// The 432 cases are made once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Fields, TemplateFieldTest, ::testing::ValuesIn(FieldCases()),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// ---- The field reader -----------------------------------------------------------

// A field's code is what its own instruction runs say, up to its result; a field
// inside another's code is a field of its own, and the outer one is marked when
// its kind comes from that inner field.
TEST(WordFieldCodes, AreReadWholeAndInnerFieldsApart)
{
    pugi::xml_document doc;
    // In order: NUMPAGES split over two runs; IF with a PAGE field nested in its code; AUTHOR as a
    // simple field; a field whose kind comes from a nested QUOTE and that has no separate; and a
    // DDE field that never ends.
    const std::string xml =
        std::string("<w:body ") + kWordNs + "><w:p>" + FieldXml(" NUMPAGES ", TFieldForm::OverRuns) +
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> IF </w:instrText></w:r>)" +
        FieldXml("PAGE", TFieldForm::Complex) +
        R"(<w:r><w:instrText> &gt; 1 "a" "b"</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
        R"(<w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)" +
        FieldXml("AUTHOR", TFieldForm::Simple) +
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> </w:instrText></w:r>)" +
        FieldXml("QUOTE LINK", TFieldForm::Complex) +
        R"(<w:r><w:instrText> "x"</w:instrText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>DDE a b</w:instrText></w:r></w:p></w:body>)";
    // pugixml drops whitespace-only text by default. parse_ws_pcdata_single keeps a node's only
    // text when it is spaces, so instrText of " " survives and the outer code "  \"x\"" keeps its
    // spaces.
    ASSERT_TRUE(doc.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
    std::vector<std::string> codes, kinds;
    std::vector<bool> fromField;
    // With true, fields that never end are listed as well, so DDE appears last.
    for (const docx::TFieldCode& f : docx::FieldCodes({doc.document_element()}, true)) {
        codes.push_back(f.code);
        kinds.push_back(docx::FieldKind(f.code));
        fromField.push_back(f.kindFromField);
    }
    // The inner PAGE is listed before the IF that holds it. IF's code joins its own runs only,
    // without the inner field's text, with &gt; read back as > and the spaces on both sides kept.
    EXPECT_EQ(codes, (std::vector<std::string>{" NUMPAGES ", "PAGE", " IF  > 1 \"a\" \"b\"", "AUTHOR", "QUOTE LINK",
                                               "  \"x\"", "DDE a b"}));
    // The kind is the code's first word without spaces. A code that starts with a quoted string
    // has no kind, and that is the field marked as taking its kind from a field.
    EXPECT_EQ(kinds, (std::vector<std::string>{"NUMPAGES", "PAGE", "IF", "AUTHOR", "QUOTE", "", "DDE"}));
    // Only the field whose kind comes from the nested QUOTE is marked.
    EXPECT_EQ(fromField, (std::vector<bool>{false, false, false, false, false, true, false}));
    // Without asking for them, a field that never ends is left out.
    EXPECT_EQ(docx::FieldCodes({doc.document_element()}).size(), 6u);
    // Kinds match regardless of case but as whole names: a longer name that only starts with a
    // linking kind does not count.
    EXPECT_TRUE(docx::IsLinkingFieldKind("includePicture"));
    EXPECT_FALSE(docx::IsLinkingFieldKind("INCLUDEPICTURES"));
}

} // namespace
