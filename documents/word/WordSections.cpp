#include "WordSections.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AsciiText.h"
#include "DocxXml.h"
#include "WordFields.h"
#include "WordInsertion.h"

namespace docx {

bool StartsNewPage(const pugi::xml_node& sectPr)
{
    const std::string type = AttrByLocal(sectPr.child("w:type"), "val").value();
    return type != "continuous" && type != "nextColumn";
}

void RestartPageNumbers(pugi::xml_node sectPr)
{
    pugi::xml_node numbers;
    for (pugi::xml_node c : sectPr.children())
        if (Is(c, "pgNumType")) numbers = c;
    if (!numbers) {
        // In its place among the section's properties: Word refuses them out of order.
        static const char* const After[] = {"cols",    "formProt",        "vAlign",      "noEndnote",
                                            "titlePg", "textDirection",   "bidi",        "rtlGutter",
                                            "docGrid", "printerSettings", "sectPrChange"};
        pugi::xml_node before;
        for (pugi::xml_node c : sectPr.children()) {
            for (const char* name : After)
                if (!before && Is(c, name)) before = c;
        }
        numbers = before ? sectPr.insert_child_before("w:pgNumType", before) : sectPr.append_child("w:pgNumType");
    }
    if (!AttrByLocal(numbers, "start")) numbers.append_attribute("w:start") = 1;
}

int CountPaperPages(const std::vector<pugi::xml_node>& roots, const std::string& paperEnd, bool refresh)
{
    int changed = 0;
    for (const TFieldCode& field : FieldCodes(roots)) {
        const std::string kind = FieldKind(field.code);
        if (!SameTextAscii(kind, "NUMPAGES")) continue;
        const std::size_t at = field.code.find(kind);
        SetFieldCode(field, field.code.substr(0, at) + "PAGEREF " + paperEnd + field.code.substr(at + kind.size()));
        if (refresh) {
            pugi::xml_node mark = field.simple ? field.simple : field.begin;
            const std::string name = mark.name();
            const std::string prefix = name.substr(0, name.find(':') + 1);
            if (pugi::xml_attribute dirty = AttrByLocal(mark, "dirty"))
                dirty.set_value("true");
            else
                mark.append_attribute((prefix + "dirty").c_str()) = "true";
        }
        ++changed;
    }
    return changed;
}

namespace {

// The other document's final section properties, when it has them.
pugi::xml_node SourceSection(const pugi::xml_node& body)
{
    pugi::xml_node last = body.last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
}

} // namespace

bool KeepsOwnSection(TInsertion& x) { return SourceSection(x.body) && x.to.FinalSection() && x.to.InFinalSection(); }

// The other document's page setup (paper, margins, columns, headers) for
// what is inserted, when nothing after the selection has a setup of its own.
void CarrySection(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    TMerge& merge = x.merge;
    const pugi::xml_node fromSection = SourceSection(x.body);
    if (x.ownSection && fromSection) {
        const pugi::xml_node old = to.FinalSection();
        pugi::xml_node copy = to.Body().insert_copy_after(fromSection, old);
        to.Body().remove_child(old);
        ForEachElement(copy, [&](pugi::xml_node n) { merge.MapRelAttributes(n, kDocumentPart, kDocumentPart); });
        for (pugi::xml_attribute a = copy.first_attribute(); a; a = a.next_attribute())
            if (IsRelAttribute(a)) a.set_value(merge.MapRel(kDocumentPart, kDocumentPart, a.value()).c_str());
        to.sectionOpen = true;
    }
}

std::string PaperEndName(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    // Names of this form that the room file holds already, or that the paper
    // brings along (a template saved from a room file), are passed over in any
    // letter case, as Word takes them.
    for (;;) {
        std::string name = kPaperEndPrefix + std::to_string(to.nextPaperEnd++);
        const std::string key = AsciiLowerText(name);
        if (x.paperBookmarks.count(key) == 0 && to.bookmarkNames.insert(key).second) return name;
    }
}

void MarkPaperEnd(TInsertion& x)
{
    if (!x.ownSection || x.pageCounts == 0) return;
    // Between the paper's last block and what follows it (the break that ends
    // its section, or the room file's end): LibreOffice loses a bookmark that
    // ends a paragraph holding a field, and the page of this place is the
    // paper's last page.
    pugi::xml_document marks;
    marks.load_string(R"(<w:bookmarkStart xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)");
    pugi::xml_node start = marks.document_element();
    start.remove_attribute("xmlns:w");
    start.append_attribute("w:id") = x.nextBookmark;
    start.append_attribute("w:name") = x.paperEnd.c_str();
    pugi::xml_node end = marks.append_child("w:bookmarkEnd");
    end.append_attribute("w:id") = x.nextBookmark++;
    x.to.InsertCopy(start);
    x.to.InsertCopy(end);
}

namespace {

pugi::xml_node SettingsRoot(TWordDocument::Impl& doc)
{
    const std::string part = doc.TargetOfType(std::string(kRelTypeBase) + "settings");
    return !part.empty() && (doc.pkg.Has(part) || doc.extra.count(part) != 0) ? doc.PartXml(part).document_element()
                                                                              : pugi::xml_node();
}

pugi::xml_node EvenAndOddSwitch(const pugi::xml_node& settings)
{
    for (pugi::xml_node c : settings.children())
        if (Is(c, "evenAndOddHeaders")) return c;
    return {};
}

// The settings that stand after the switch, in Word's order.
const char* const AfterEvenAndOdd[] = {"bookFoldRevPrinting",
                                       "bookFoldPrinting",
                                       "bookFoldPrintingSheets",
                                       "drawingGridHorizontalSpacing",
                                       "drawingGridVerticalSpacing",
                                       "displayHorizontalDrawingGridEvery",
                                       "displayVerticalDrawingGridEvery",
                                       "doNotUseMarginsForDrawingGridOrigin",
                                       "drawingGridHorizontalOrigin",
                                       "drawingGridVerticalOrigin",
                                       "doNotShadeFormData",
                                       "noPunctuationKerning",
                                       "characterSpacingControl",
                                       "printTwoOnOne",
                                       "strictFirstAndLastChars",
                                       "noLineBreaksAfter",
                                       "noLineBreaksBefore",
                                       "savePreviewPicture",
                                       "doNotValidateAgainstSchema",
                                       "saveInvalidXml",
                                       "ignoreMixedContent",
                                       "alwaysShowPlaceholderText",
                                       "doNotDemarcateInvalidXml",
                                       "saveXmlDataOnly",
                                       "useXSLTWhenSaving",
                                       "saveThroughXslt",
                                       "showXMLTags",
                                       "alwaysMergeEmptyNamespace",
                                       "updateFields",
                                       "hdrShapeDefaults",
                                       "footnotePr",
                                       "endnotePr",
                                       "compat",
                                       "docVars",
                                       "rsids",
                                       "mathPr",
                                       "attachedSchema",
                                       "themeFontLang",
                                       "clrSchemeMapping",
                                       "doNotIncludeSubdocsInStats",
                                       "doNotAutoCompressPictures",
                                       "forceUpgrade",
                                       "captions",
                                       "readModeInkLockDown",
                                       "smartTagType",
                                       "schemaLibrary",
                                       "shapeDefaults",
                                       "doNotEmbedSmartTags",
                                       "decimalSymbol",
                                       "listSeparator"};

void SwitchEvenAndOddOn(TWordDocument::Impl& to)
{
    pugi::xml_node settings = SettingsRoot(to);
    if (!settings) {
        const std::string part = to.FreshPartName("word/", "xml");
        to.pkg.SetPart(part, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)");
        to.EnsureContentType(part, std::string(kContentTypeBase) + "settings+xml");
        to.AddRelationship(kDocumentPart, std::string(kRelTypeBase) + "settings", RelativeTarget(kDocumentPart, part),
                           nullptr);
        settings = to.PartXml(part).document_element();
    }
    if (pugi::xml_node on = EvenAndOddSwitch(settings)) {
        on.remove_attribute(AttrByLocal(on, "val"));
        return;
    }
    pugi::xml_node before;
    for (pugi::xml_node c : settings.children())
        for (const char* name : AfterEvenAndOdd)
            if (!before && Is(c, name)) before = c;
    const std::string root = settings.name();
    const std::string prefix = root.substr(0, root.find(':') + 1);
    if (before)
        settings.insert_child_before((prefix + "evenAndOddHeaders").c_str(), before);
    else
        settings.append_child((prefix + "evenAndOddHeaders").c_str());
}

// Each section shows on even pages the header and footer it shows on odd ones: its own default
// ones, or those it follows from the section before.
void EvenFollowsDefault(const std::vector<pugi::xml_node>& sections)
{
    for (const char* kind : {"headerReference", "footerReference"}) {
        std::string shown; // the default part in force
        for (pugi::xml_node sect : sections) {
            std::vector<pugi::xml_node> even;
            for (pugi::xml_node c : sect.children()) {
                if (!Is(c, kind)) continue;
                const std::string type = AttrByLocal(c, "type").value();
                if (type == "default") shown = AttrByLocal(c, "id").value();
                if (type == "even") even.push_back(c);
            }
            if (shown.empty()) continue;
            for (pugi::xml_node c : even) sect.remove_child(c);
            pugi::xml_node r = sect.prepend_child((std::string("w:") + kind).c_str());
            r.append_attribute("w:type") = "even";
            r.append_attribute("r:id") = shown.c_str();
        }
    }
}

} // namespace

bool HasEvenAndOddHeaders(TWordDocument::Impl& doc)
{
    const pugi::xml_node on = EvenAndOddSwitch(SettingsRoot(doc));
    if (!on) return false;
    const std::string val = AttrByLocal(on, "val").value();
    return val != "0" && val != "false" && val != "off";
}

void KeepEvenAndOddHeaders(TInsertion& x, bool roomHadThem)
{
    if (!x.ownSection) return;
    const bool paperHasThem = HasEvenAndOddHeaders(x.from);
    if (!roomHadThem && !paperHasThem) return;
    std::set<pugi::xml_node_struct*> paper;
    std::vector<pugi::xml_node> paperSections, earlier;
    for (const pugi::xml_node& block : x.inserted) {
        paper.insert(block.internal_object());
        if (Is(block, "p") && block.child("w:pPr").child("w:sectPr"))
            paperSections.push_back(block.child("w:pPr").child("w:sectPr"));
    }
    paperSections.push_back(x.to.FinalSection());
    if (!roomHadThem) {
        // The papers before had none: each now shows its odd pages' header on its even ones.
        SwitchEvenAndOddOn(x.to);
        for (pugi::xml_node p : x.to.Body().children("w:p"))
            if (paper.count(p.internal_object()) == 0 && p.child("w:pPr").child("w:sectPr"))
                earlier.push_back(p.child("w:pPr").child("w:sectPr"));
        EvenFollowsDefault(earlier);
    }
    if (!paperHasThem) EvenFollowsDefault(paperSections);
}

// A section without a header or footer of some kind shows the one of the
// section before it. The paper's later sections follow its own first one, as
// in the template, so they show this paper's header; its first section must
// not show the paper before it: it gets an empty one where it has none.
void KeepOwnHeaders(TInsertion& x)
{
    if (!x.ownSection) return;
    TWordDocument::Impl& to = x.to;
    pugi::xml_node first; // the paper's first section: one of its own among the blocks, else the final one
    std::set<pugi::xml_node_struct*> paper;
    for (const pugi::xml_node& block : x.inserted) {
        paper.insert(block.internal_object());
        if (!first && Is(block, "p")) first = block.child("w:pPr").child("w:sectPr");
    }
    if (!first) first = to.FinalSection();
    if (!first) return;
    std::vector<pugi::xml_node> earlier; // the sections of the papers before it
    for (pugi::xml_node p : to.Body().children("w:p"))
        if (paper.count(p.internal_object()) == 0 && p.child("w:pPr").child("w:sectPr"))
            earlier.push_back(p.child("w:pPr").child("w:sectPr"));
    if (earlier.empty()) return;
    for (const char* kind : {"header", "footer"})
        for (const char* type : {"default", "first", "even"}) {
            const std::string ref = std::string(kind) + "Reference";
            const auto hasRef = [&](const pugi::xml_node& sect) {
                for (pugi::xml_node c : sect.children())
                    if (Is(c, ref.c_str()) && std::string(AttrByLocal(c, "type").value()) == type) return true;
                return false;
            };
            if (hasRef(first) || std::none_of(earlier.begin(), earlier.end(), hasRef)) continue;
            const bool header = std::string(kind) == "header";
            const std::string part = to.FreshPartName("word/", "xml");
            to.pkg.SetPart(part,
                           std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") +
                               (header ? "<w:hdr" : "<w:ftr") +
                               R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:p/>)" +
                               (header ? "</w:hdr>" : "</w:ftr>"));
            to.EnsureContentType(part, std::string(kContentTypeBase) + kind + "+xml");
            const std::string id = to.AddRelationship(kDocumentPart, std::string(kRelTypeBase) + kind,
                                                      RelativeTarget(kDocumentPart, part), nullptr);
            pugi::xml_node r = first.prepend_child(("w:" + ref).c_str());
            r.append_attribute("w:type") = type;
            r.append_attribute("r:id") = id.c_str();
        }
}

} // namespace docx

using namespace docx;

void TWordDocument::InsertPageBreak()
{
    const pugi::xml_node final = d_->FinalSection();
    if (d_->sectionOpen && final && d_->InFinalSection()) {
        // The paper before keeps its page setup in a section of its own, whose
        // end starts the next page.
        d_->sectionOpen = false;
        pugi::xml_node p = d_->InsertCopy(pugi::xml_document().append_child("w:p"));
        pugi::xml_node sect = p.append_child("w:pPr").append_copy(final);
        if (!StartsNewPage(sect)) sect.remove_child("w:type");
        return;
    }
    pugi::xml_document tmp;
    tmp.load_string(
        R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:r><w:br w:type="page"/></w:r></w:p>)");
    pugi::xml_node p = d_->InsertCopy(tmp.document_element());
    p.remove_attribute("xmlns:w");
}
