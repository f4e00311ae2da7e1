#include "WordInsertion.h"

#include <algorithm>

#include "DocxXml.h"
#include "WordNotes.h"
#include "WordSections.h"

namespace docx {

TInsertion::TInsertion(TWordDocument::Impl& target, TWordDocument::Impl& source)
    : to(target), from(source), body(source.Body()), merge(target, source), nextDrawing(target.nextDrawing),
      nextBookmark(target.nextBookmark), nextNote(target.nextNote), nextComment(target.nextComment)
{
    to.CountIds();
    // Headers and footers copied along take their ids, styles and lists from here.
    merge.FixStory = [this](pugi::xml_document& xml) {
        std::map<std::string, int> bookmarks;
        FixStory(*this, xml.document_element(), bookmarks);
    };
}

const char* TInsertion::Renamed(const char* id) const
{
    const auto it = styleSet.renames.find(id);
    return it != styleSet.renames.end() ? it->second.c_str() : id;
}

namespace {

// A picture's own id follows its frame's.
void PictureIdsFollowFrames(const pugi::xml_node& root)
{
    ForEachElement(root, [&](pugi::xml_node n) {
        if (!Is(n, "cNvPr")) return;
        for (pugi::xml_node up = n.parent(); up; up = up.parent())
            if (Is(up, "inline") || Is(up, "anchor")) {
                for (pugi::xml_node c : up.children())
                    if (Is(c, "docPr")) AttrByLocal(n, "id").set_value(AttrByLocal(c, "id").value());
                break;
            }
    });
}

void DefaultParagraphStyle(pugi::xml_node p, const std::string& style)
{
    if (style.empty() || p.child("w:pPr").child("w:pStyle")) return;
    pugi::xml_node pPr = p.child("w:pPr");
    if (!pPr) pPr = p.prepend_child("w:pPr");
    pPr.prepend_child("w:pStyle").append_attribute("w:val") = style.c_str();
}

// A paragraph with nothing in it but, at most, properties that end no section.
bool IsEmptyParagraph(const pugi::xml_node& p)
{
    if (!Is(p, "p")) return false;
    for (pugi::xml_node c : p.children()) {
        if (c.type() != pugi::node_element) continue;
        if (!Is(c, "pPr") || c.child("w:sectPr")) return false;
    }
    return true;
}

// Settings carried over from a template keep how it lays out its text and
// lose whatever points at other files or at notes the target may not have.
void CleanSettings(pugi::xml_document& xml)
{
    std::vector<pugi::xml_node> drop;
    Walk(xml.document_element(), [&](pugi::xml_node n) {
        bool linked = false;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            linked = linked || IsRelAttribute(a);
        const bool noteRef =
            (Is(n, "footnote") || Is(n, "endnote")) && (Is(n.parent(), "footnotePr") || Is(n.parent(), "endnotePr"));
        if (linked || noteRef || Is(n, "attachedTemplate") || Is(n, "mailMerge")) {
            drop.push_back(n);
            return false;
        }
        return true;
    });
    for (pugi::xml_node n : drop) n.parent().remove_child(n);
}

} // namespace

// The other document's blocks at the selection, with their links, styles,
// lists, notes, bookmarks and drawings under their names here.
void FixStory(TInsertion& x, pugi::xml_node root, std::map<std::string, int>& bookmarks)
{
    ForEachElement(root, [&](pugi::xml_node n) {
        if (Is(n, "pStyle") || Is(n, "rStyle") || Is(n, "tblStyle")) {
            pugi::xml_attribute v = AttrByLocal(n, "val");
            v.set_value(x.Renamed(v.value()));
        }
        if (Is(n, "numId")) {
            pugi::xml_attribute v = AttrByLocal(n, "val");
            if (auto it = x.numMap.find(v.as_int()); it != x.numMap.end()) v.set_value(it->second);
        }
        if (Is(n, "p")) DefaultParagraphStyle(n, x.styleSet.defaultParagraph);
        if (Is(n, "docPr")) AttrByLocal(n, "id").set_value(x.nextDrawing++);
        if (Is(n, "bookmarkStart") || Is(n, "bookmarkEnd")) {
            pugi::xml_attribute id = AttrByLocal(n, "id");
            auto [it, fresh] = bookmarks.emplace(id.value(), x.nextBookmark);
            if (fresh) ++x.nextBookmark;
            id.set_value(it->second);
        }
    });
    PictureIdsFollowFrames(root);
    RenameBookmarkRefs(x, {root});
    if (x.ownSection) x.pageCounts += CountPaperPages({root}, x.paperEnd, !Is(root, "hdr") && !Is(root, "ftr"));
}

void InsertBlocks(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    const pugi::xml_node body = x.body;
    TMerge& merge = x.merge;
    TWordDocument::Impl::TStyleSet& styleSet = x.styleSet;
    std::map<int, int>& numMap = x.numMap;
    int& nextDrawing = x.nextDrawing;
    std::map<std::string, int>& bookmarkMap = x.bookmarkMap;
    int& nextBookmark = x.nextBookmark;
    auto& noteMaps = x.noteMaps;
    const auto renamed = [&x](const char* id) { return x.Renamed(id); };
    // An empty last paragraph right after the selection (a new document's)
    // would stand after the last paper and could make a page of its own: the
    // inserted blocks take its place.
    bool anyBlock = false;
    for (pugi::xml_node block : body.children())
        anyBlock = anyBlock || (block.type() == pugi::node_element && !Is(block, "sectPr"));
    if (anyBlock && to.before && IsEmptyParagraph(to.before)) {
        pugi::xml_node next = to.before.next_sibling();
        while (next && next.type() != pugi::node_element) next = next.next_sibling();
        if (!next || Is(next, "sectPr")) {
            to.Body().remove_child(to.before);
            to.before = pugi::xml_node();
        }
    }
    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element || Is(block, "sectPr")) continue;
        pugi::xml_node copy = to.InsertCopy(block);
        x.inserted.push_back(copy);
        if (!styleSet.defaultParagraph.empty() && Is(copy, "p") && !copy.child("w:pPr").child("w:pStyle")) {
            pugi::xml_node pPr = copy.child("w:pPr");
            if (!pPr) pPr = copy.prepend_child("w:pPr");
            pPr.prepend_child("w:pStyle").append_attribute("w:val") = styleSet.defaultParagraph.c_str();
        }
        const auto fix = [&](pugi::xml_node n) {
            merge.MapRelAttributes(n, kDocumentPart, kDocumentPart);
            if (Is(n, "docPr")) AttrByLocal(n, "id").set_value(nextDrawing++);
            if (Is(n, "numId")) {
                pugi::xml_attribute v = AttrByLocal(n, "val");
                if (auto it = numMap.find(v.as_int()); it != numMap.end()) v.set_value(it->second);
            }
            if (Is(n, "pStyle") || Is(n, "rStyle") || Is(n, "tblStyle")) {
                pugi::xml_attribute v = AttrByLocal(n, "val");
                v.set_value(renamed(v.value()));
            }
            if (Is(n, "p") && !styleSet.defaultParagraph.empty() && !n.child("w:pPr").child("w:pStyle")) {
                pugi::xml_node pPr = n.child("w:pPr");
                if (!pPr) pPr = n.prepend_child("w:pPr");
                pPr.prepend_child("w:pStyle").append_attribute("w:val") = styleSet.defaultParagraph.c_str();
            }
            if (Is(n, "bookmarkStart") || Is(n, "bookmarkEnd")) {
                pugi::xml_attribute id = AttrByLocal(n, "id");
                auto [it, fresh] = bookmarkMap.emplace(id.value(), nextBookmark);
                if (fresh) ++nextBookmark;
                id.set_value(it->second);
            }
            for (const TNoteKind& kind : kNoteKinds)
                if (IsNoteRef(n, kind)) {
                    const auto& map = noteMaps[kind.relType];
                    pugi::xml_attribute id = AttrByLocal(n, "id");
                    if (auto it = map.find(id.value()); it != map.end()) id.set_value(it->second.c_str());
                }
        };
        fix(copy);
        ForEachElement(copy, fix);
        PictureIdsFollowFrames(copy);
    }
    RenameBookmarkRefs(x, x.inserted);
    if (x.ownSection) {
        // Once over all the blocks: a field's code may run on from one paragraph into the next.
        x.pageCounts += CountPaperPages(x.inserted, x.paperEnd, true);
        // The paper's pages are numbered from its first section on: one of its
        // own among the blocks, or the one carried over as the final section.
        pugi::xml_node first;
        for (pugi::xml_node block : x.inserted)
            if (!first && Is(block, "p") && block.child("w:pPr").child("w:sectPr"))
                first = block.child("w:pPr").child("w:sectPr");
        RestartPageNumbers(first ? first : to.FinalSection());
    }
}

} // namespace docx

using namespace docx;

void TWordDocument::InsertFile(const std::string& path) { InsertDocument(Open(path, d_->limits)); }

void TWordDocument::InsertDocument(const TWordDocument& source)
{
    // Work on a copy of the other document, so it stays as it is; the parts'
    // bytes are shared, not copied.
    TWordDocument other = FromPackage(source.Package(), source.d_->name, source.d_->limits);
    Impl& from = *other.d_;
    Impl& to = *d_;
    TInsertion x(to, from);
    MergeNamespaces(to.doc->document_element(), from.doc->document_element());

    // What the first template brings along and later ones share: its theme
    // (the fonts and colours its styles name), its layout settings, its fonts.
    const bool roomEvenAndOdd = HasEvenAndOddHeaders(to);
    x.merge.AdoptPartOfType("theme");
    x.merge.AdoptPartOfType("fontTable");
    x.ownSettings = x.merge.AdoptPartOfType("settings", CleanSettings);

    x.ownSection = KeepsOwnSection(x);
    RenameBookmarks(x);
    if (x.ownSection) x.paperEnd = PaperEndName(x);
    MergeStyles(x);
    MergeNumbering(x);
    AddStyles(x);
    MergeNotes(x);
    CarrySection(x);
    InsertBlocks(x);
    MarkNotesAsPrinted(x);
    BreaksBeforeParagraphs(x);
    MarkPaperEnd(x);
    CountPartsApart(x);
    KeepEvenAndOddHeaders(x, roomEvenAndOdd);
    KeepOwnHeaders(x);
    RestartLists(x);
    TakeBookmarkNames(x);
}
