#include "WordNotes.h"

#include <algorithm>
#include <memory>
#include <set>

#include "DocxXml.h"
#include "WordInsertion.h"

namespace docx {

const TNoteKind kNoteKinds[3] = {
    {"footnotes",
     "word/footnotes.xml",
     "w:footnotes",
     "w:footnote",
     {"footnoteReference", nullptr, nullptr},
     "footnotes+xml"},
    {"endnotes",
     "word/endnotes.xml",
     "w:endnotes",
     "w:endnote",
     {"endnoteReference", nullptr, nullptr},
     "endnotes+xml"},
    {"comments",
     "word/comments.xml",
     "w:comments",
     "w:comment",
     {"commentReference", "commentRangeStart", "commentRangeEnd"},
     "comments+xml"},
};

bool IsNoteRef(const pugi::xml_node& n, const TNoteKind& kind)
{
    for (const char* r : kind.refs)
        if (r != nullptr && Is(n, r)) return true;
    return false;
}

bool IsSpecialNote(const pugi::xml_node& n) { return static_cast<bool>(AttrByLocal(n, "type")); }

// Footnotes, endnotes and comments that the body refers to, under fresh numbers.
void MergeNotes(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    TWordDocument::Impl& from = x.from;
    const pugi::xml_node body = x.body;
    TMerge& merge = x.merge;
    auto& noteMaps = x.noteMaps;
    for (const TNoteKind& kind : kNoteKinds) {
        std::set<std::string> used;
        ForEachElement(body, [&](pugi::xml_node n) {
            if (IsNoteRef(n, kind)) used.insert(AttrByLocal(n, "id").value());
        });
        const std::string type = std::string(kRelTypeBase) + kind.relType;
        const std::string theirs = from.TargetOfType(type);
        if (used.empty() || theirs.empty() || !from.pkg.Has(theirs)) continue;
        pugi::xml_node src = from.PartXml(theirs).document_element();
        std::string ours = to.TargetOfType(type);
        if (ours.empty()) {
            // A new part with the other's separators and namespaces.
            ours = to.pkg.Has(kind.partName) ? to.FreshPartName("word/", "xml") : kind.partName;
            auto xml = std::make_unique<pugi::xml_document>();
            pugi::xml_node root = xml->append_copy(src);
            for (pugi::xml_node c = root.first_child(); c;) {
                pugi::xml_node next = c.next_sibling();
                if (!(Is(c, kind.entry + 2) && IsSpecialNote(c))) root.remove_child(c);
                c = next;
            }
            to.ReplacePartXml(ours, std::move(xml));
            to.AddRelationship(kDocumentPart, type, RelativeTarget(kDocumentPart, ours), nullptr);
            to.EnsureContentType(ours, std::string(kContentTypeBase) + kind.contentType);
            // The separators keep their numbers; no note may take one of them.
            int& counter = std::string(kind.relType) == "comments" ? x.nextComment : x.nextNote;
            counter = std::max(counter, MaxAttr(to.PartXml(ours).document_element(), kind.entry + 2, "id") + 1);
        }
        pugi::xml_node dst = to.PartXml(ours).document_element();
        MergeNamespaces(dst, src);
        // Footnotes and endnotes draw their numbers from one counter of the
        // package, comments from another far above it, so no two of them share
        // a number: a reader that mixes the kinds up still finds each paper's own note.
        int& next = std::string(kind.relType) == "comments" ? x.nextComment : x.nextNote;
        if (next >= TWordDocument::Impl::CommentIdBase && &next == &x.nextNote)
            throw EWordError("Oda dosyasında dipnot ve son notların sayısı sınırı aştı.");
        auto& map = noteMaps[kind.relType];
        std::map<std::string, int> bookmarks; // the part's bookmarks, old -> new
        for (pugi::xml_node e : src.children(kind.entry)) {
            const std::string id = AttrByLocal(e, "id").value();
            if (IsSpecialNote(e) || used.count(id) == 0 || map.count(id) != 0) continue;
            pugi::xml_node copy = dst.append_copy(e);
            AttrByLocal(copy, "id").set_value(next);
            map[id] = std::to_string(next++);
            ForEachElement(copy, [&](pugi::xml_node n) { merge.MapRelAttributes(n, theirs, ours); });
            FixStory(x, copy, bookmarks);
        }
        x.noteOwners.emplace_back(theirs, ours);
    }
}

} // namespace docx
