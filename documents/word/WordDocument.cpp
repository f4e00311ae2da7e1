/*
 * Creates, opens, edits and saves one document whose state lives in Impl. New, Open and FromBytes
 * all end in FromPackage, which parses the main part once into a pugixml tree and places the
 * selection before the first block. Edits change that tree and the other parts Impl parses on
 * demand. The package keeps those parts' bytes as read until Package serializes every parsed tree
 * over them. SaveAs calls Package, then writes the result and reads it back before it replaces the
 * target.
 */
#include "WordDocument.h"

#include <pugixml.hpp>

#include <limits>
#include <vector>

#include "DocxXml.h"
#include "FileCommit.h"
#include "WordDocumentImpl.h"
#include "WordSections.h"
#include "WordText.h"

using namespace docx;

namespace {

// Content types for the skeleton that New builds: defaults for .rels and .xml parts, and overrides
// naming the main document and styles parts.
const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";
// Package relationships: rId1 marks word/document.xml as the office document.
const char* const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
// The main document's relationships: rId1 links styles.xml, relative to the main document's
// folder.
const char* const kDocumentRelsXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
// The body holds one empty paragraph and then the body's closing sectPr, which InsertPoint and
// FinalSection look for as its last child.
const char* const kDocumentXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
    R"(<w:body><w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1417" w:right="1417" w:bottom="1417" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>)"
    R"(</w:sectPr></w:body></w:document>)";

} // namespace

// d_ is always allocated here. After a move the source's d_ is null, so the source may only be
// destroyed or assigned to.
TWordDocument::TWordDocument() : d_(std::make_unique<Impl>()) {}
TWordDocument::~TWordDocument() = default;
TWordDocument::TWordDocument(TWordDocument&&) noexcept = default;
TWordDocument& TWordDocument::operator=(TWordDocument&&) noexcept = default;

// Builds the five parts in memory and passes them through FromPackage with the default limits,
// like any opened file.
TWordDocument TWordDocument::New()
{
    TDocxPackage pkg;
    pkg.SetPart("[Content_Types].xml", kContentTypes);
    pkg.SetPart("_rels/.rels", kPackageRels);
    pkg.SetPart(kDocumentPart, kDocumentXml);
    pkg.SetPart(kDocumentRels, kDocumentRelsXml);
    pkg.SetPart("word/styles.xml", kStylesXml);
    return FromPackage(std::move(pkg), "Yeni belge");
}

TWordDocument TWordDocument::Open(const std::string& path, const TDocxLimits& limits)
{
    // The same limits go on into Impl, so parts parsed later on demand are bounded like the
    // package was.
    return FromPackage(TDocxPackage::Read(path, limits), path, limits);
}

TWordDocument TWordDocument::FromBytes(std::string_view bytes, const std::string& name, const TDocxLimits& limits)
{
    return FromPackage(TDocxPackage::FromBytes(bytes, name, limits), name, limits);
}

TWordDocument TWordDocument::FromPackage(TDocxPackage package, const std::string& name, const TDocxLimits& limits)
{
    TWordDocument w;
    w.d_->pkg = std::move(package);
    w.d_->name = name;
    w.d_->limits = limits;
    // A document with no body is refused before the selection is set, because GoToFirstPage and
    // every insertion work on Body().
    w.d_->doc = Parse(w.d_->pkg.Part(kDocumentPart), kDocumentPart, name, limits);
    if (!w.d_->Body()) Refuse(name, "belgenin gövdesi yok.");
    w.GoToFirstPage();
    return w;
}

// Gathers the paragraphs of the body and of every header, footer, note and comment part first,
// then replaces. The last argument of ReplaceInParagraph is -1 here and the counts of all
// paragraphs are summed.
int TWordDocument::ReplaceAll(const std::string& find, const std::string& replacement, bool matchCase)
{
    int count = 0;
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const std::string& part : d_->StoryParts())
        CollectParagraphs(d_->PartXml(part).document_element(), paragraphs);
    for (const auto& p : paragraphs) count += ReplaceInParagraph(p, find, replacement, matchCase, -1);
    return count;
}

// Only the body is searched, with a cap of 1. The first paragraph that reports a replacement ends
// the search.
bool TWordDocument::ReplaceFirst(const std::string& find, const std::string& replacement, bool matchCase)
{
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const auto& p : paragraphs)
        if (ReplaceInParagraph(p, find, replacement, matchCase, 1) > 0) return true;
    return false;
}

// Skips non-element nodes to reach the first block. If the body starts with its sectPr, before
// stays null and InsertPoint falls back to that sectPr. So new blocks still go in front of it.
void TWordDocument::GoToFirstPage()
{
    pugi::xml_node first = d_->Body().first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    d_->before = (first && !Is(first, "sectPr")) ? first : pugi::xml_node();
}

// Works on a copy of the stored package, so calling it leaves the document unchanged. The main
// part and each parsed extra part are written over their stored bytes.
TDocxPackage TWordDocument::Package() const
{
    TDocxPackage pkg = d_->pkg;
    pkg.SetPart(kDocumentPart, Serialize(*d_->doc));
    for (const auto& [part, xml] : d_->extra) pkg.SetPart(part, Serialize(*xml));
    return pkg;
}

void TWordDocument::SaveAs(const std::string& path) const
{
    const TDocxPackage pkg = Package();
    // A room file of many papers holds many times what one template may: the
    // read-back bounds only the nesting, which merging never deepens.
    TDocxLimits own = d_->limits;
    own.MaxParts = own.MaxElements = own.MaxParagraphs = std::numeric_limits<std::size_t>::max();
    own.MaxPartBytes = own.MaxXmlPartBytes = own.MaxTotalBytes = std::numeric_limits<std::uint64_t>::max();
    // Locked while written: a later run's sweep removes it only when a killed run left it.
    CommitLockedFileByPath(path, [&](const std::string& temp) {
        pkg.WriteTo(temp, path);
        CheckFile(temp, path, own);
    });
}

// For each body paragraph: its w:t text, a '\f' for each page-type break, a '\f' if its own
// section starts a new page, then '\n'. For example, "A", a page break, "B" gives "A\fB\n".
std::string TWordDocument::Text() const
{
    std::string out;
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const auto& p : paragraphs) {
        Walk(p, [&](pugi::xml_node n) {
            if (Is(n, "p")) return false; // a nested paragraph's text is its own
            if (Is(n, "t")) out += n.text().get();
            // Breaks of any other type add nothing.
            if (Is(n, "br") && std::string(n.attribute("w:type").value()) == "page") out += '\f';
            return true;
        });
        // A section that ends inside the body is stored in its last paragraph's pPr. The body's
        // closing sectPr is not a paragraph, so it adds no '\f'.
        const pugi::xml_node sect = p.child("w:pPr").child("w:sectPr");
        if (sect && StartsNewPage(sect)) out += '\f';
        out += '\n';
    }
    return out;
}
