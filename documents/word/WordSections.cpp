#include "WordSections.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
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
    // LibreOffice 7.4 also loses it after a paragraph that ends with bookmarks (Word leaves
    // "_GoBack" where the template was last edited), when nothing follows: there it stands before
    // that paragraph's last run of text, on its last line.
    pugi::xml_node last = x.inserted.empty() ? pugi::xml_node() : x.inserted.back();
    pugi::xml_node tail = last.last_child();
    while (tail && tail.type() != pugi::node_element) tail = tail.previous_sibling();
    if (Is(last, "p") && (Is(tail, "bookmarkStart") || Is(tail, "bookmarkEnd"))) {
        pugi::xml_node run;
        for (pugi::xml_node c = tail; c && !run; c = c.previous_sibling())
            if (Is(c, "r") && c.child("w:t") && !c.child("w:fldChar")) run = c;
        if (run) {
            last.insert_copy_before(start, run);
            last.insert_copy_before(end, run);
            return;
        }
    }
    x.to.InsertCopy(start);
    x.to.InsertCopy(end);
}

namespace {

bool HoldsField(const pugi::xml_node& p)
{
    bool field = false;
    ForEachElement(p, [&](pugi::xml_node n) { field = field || Is(n, "fldChar") || Is(n, "fldSimple"); });
    return field;
}

// The fields under the roots that name the bookmark from name it to.
void RenameBookmarkInFields(const std::vector<pugi::xml_node>& roots, const std::string& from, const std::string& to)
{
    const auto rename = [&](const std::string& name) { return name == from ? to : name; };
    for (const TFieldCode& field : FieldCodes(roots)) {
        const std::string code = RenameBookmarksInFieldCode(field.code, rename);
        if (code != field.code) SetFieldCode(field, code);
    }
}

} // namespace

void CountPartsApart(TInsertion& x)
{
    if (!x.ownSection || x.pageCounts == 0) return;
    TWordDocument::Impl& to = x.to;
    // The paper's sections, and the blocks that stand in each.
    std::vector<pugi::xml_node> sections;
    std::vector<std::vector<pugi::xml_node>> blocks(1);
    for (const pugi::xml_node& block : x.inserted) {
        blocks.back().push_back(block);
        if (Is(block, "p") && block.child("w:pPr").child("w:sectPr")) {
            sections.push_back(block.child("w:pPr").child("w:sectPr"));
            blocks.emplace_back();
        }
    }
    sections.push_back(to.FinalSection());
    // The parts: a section that says where its numbers start begins one (the first always does).
    std::vector<int> partOf;
    int parts = 0;
    for (std::size_t k = 0; k < sections.size(); ++k) {
        if (k > 0 && AttrByLocal(sections[k].child("w:pgNumType"), "start")) ++parts;
        partOf.push_back(parts);
    }
    if (parts == 0) return;
    // Each part but the last gets a bookmark at its end: before the paragraph that ends its last
    // section, or at that paragraph's end when it holds text but no field.
    std::vector<std::string> ends(static_cast<std::size_t>(parts) + 1);
    ends.back() = x.paperEnd;
    for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
        const std::size_t part = static_cast<std::size_t>(partOf[k]);
        if (partOf[k + 1] == partOf[k]) continue;
        ends[part] = PaperEndName(x);
        pugi::xml_node p = sections[k].parent().parent();
        bool text = false;
        for (pugi::xml_node c : p.children()) text = text || (c.type() == pugi::node_element && !Is(c, "pPr"));
        pugi::xml_node start, end;
        if (text && !HoldsField(p)) {
            start = p.append_child("w:bookmarkStart");
            end = p.append_child("w:bookmarkEnd");
        } else {
            start = to.Body().insert_child_before("w:bookmarkStart", p);
            end = to.Body().insert_child_before("w:bookmarkEnd", p);
        }
        start.append_attribute("w:id") = x.nextBookmark;
        start.append_attribute("w:name") = ends[part].c_str();
        end.append_attribute("w:id") = x.nextBookmark++;
    }
    // Page counts in the text count their own part's pages.
    for (std::size_t k = 0; k < sections.size(); ++k)
        if (ends[static_cast<std::size_t>(partOf[k])] != x.paperEnd)
            RenameBookmarkInFields(blocks[k], x.paperEnd, ends[static_cast<std::size_t>(partOf[k])]);
    // Headers and footers: each section names those it shows; a part other than the last shows
    // copies whose counts name its own end.
    std::map<std::pair<std::string, int>, std::string> copies; // (relationship id, part) -> id of the copy
    const std::map<std::string, pugi::xml_node> rels = to.Relationships(kDocumentPart);
    for (const char* kind : {"header", "footer"})
        for (const char* type : {"default", "first", "even"}) {
            const std::string ref = std::string(kind) + "Reference";
            std::string shown;
            for (std::size_t k = 0; k < sections.size(); ++k) {
                pugi::xml_node own;
                for (pugi::xml_node c : sections[k].children())
                    if (Is(c, ref.c_str()) && std::string(AttrByLocal(c, "type").value()) == type) own = c;
                if (own) shown = AttrByLocal(own, "id").value();
                if (shown.empty()) continue;
                std::string id = shown;
                const std::string& end = ends[static_cast<std::size_t>(partOf[k])];
                const auto rel = rels.find(shown);
                if (end != x.paperEnd && rel != rels.end()) {
                    auto [it, fresh] = copies.try_emplace({shown, partOf[k]});
                    if (fresh) {
                        const std::string part =
                            ResolveTarget(FolderOf(kDocumentPart), rel->second.attribute("Target").value());
                        auto xml = std::make_unique<pugi::xml_document>();
                        xml->reset(to.PartXml(part));
                        RenameBookmarkInFields({xml->document_element()}, x.paperEnd, end);
                        const std::string copy = to.FreshPartName(FolderOf(part), "xml");
                        if (to.pkg.Has(RelsOf(part)) || to.extra.count(RelsOf(part)) != 0)
                            to.pkg.SetPart(RelsOf(copy), Serialize(to.PartXml(RelsOf(part))));
                        to.ReplacePartXml(copy, std::move(xml));
                        to.EnsureContentType(copy, to.ContentTypeOf(part));
                        it->second = to.AddRelationship(kDocumentPart, rel->second.attribute("Type").value(),
                                                        RelativeTarget(kDocumentPart, copy), nullptr);
                    }
                    id = it->second;
                }
                if (!own) {
                    own = sections[k].prepend_child(("w:" + ref).c_str());
                    own.append_attribute("w:type") = type;
                    own.append_attribute("r:id");
                }
                AttrByLocal(own, "id").set_value(id.c_str());
            }
        }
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
    // After a note's mark written as text, LibreOffice keeps a paragraph's break before it, not a break in a run.
    pugi::xml_document tmp;
    tmp.load_string(
        d_->markedNotes
            ? R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:pPr><w:pageBreakBefore/></w:pPr></w:p>)"
            : R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:r><w:br w:type="page"/></w:r></w:p>)");
    pugi::xml_node p = d_->InsertCopy(tmp.document_element());
    p.remove_attribute("xmlns:w");
}
