/*
 * Merges the footnotes, endnotes and comments that inserted body text refers to into the target
 * package under fresh numbers, then writes fixed marks for inserted footnote and endnote
 * references. MergeNotes walks x.body once per kind, copies each referenced entry into the
 * target's part, and records old id to new id in x.noteMaps and the source and target part pair in
 * x.noteOwners. MarkNotesAsPrinted and BreaksBeforeParagraphs then work on x.inserted.
 * BreaksBeforeParagraphs does nothing unless to.markedNotes is set, so it has to run after
 * MarkNotesAsPrinted.
 */
#include "WordNotes.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "DocxXml.h"
#include "WordInsertion.h"

namespace docx {

// Entry and root names carry the "w:" prefix, which callers skip with +2 to compare by local name;
// refs holds local names, and unused slots are nullptr.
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
    // Null slots are skipped, so footnotes and endnotes match only their reference element, while
    // comments also match their range start and end.
    for (const char* r : kind.refs)
        if (r != nullptr && Is(n, r)) return true;
    return false;
}

// Any attribute whose local name is type makes an entry special, whatever its value.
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
            // A comment's range start, range end and reference carry the same id, so the set holds
            // it once.
            if (IsNoteRef(n, kind)) used.insert(AttrByLocal(n, "id").value());
        });
        const std::string type = std::string(kRelTypeBase) + kind.relType;
        const std::string theirs = from.TargetOfType(type);
        // A kind is skipped when the body refers to none of its entries, or when the source has no
        // such part to copy them from.
        if (used.empty() || theirs.empty() || !from.pkg.Has(theirs)) continue;
        pugi::xml_node src = from.PartXml(theirs).document_element();
        std::string ours = to.TargetOfType(type);
        if (ours.empty()) {
            // A new part with the other's separators and namespaces.
            ours = to.pkg.Has(kind.partName) ? to.FreshPartName("word/", "xml") : kind.partName;
            auto xml = std::make_unique<pugi::xml_document>();
            // The whole root is copied so its namespace declarations and attributes come along;
            // the children are then thinned out.
            pugi::xml_node root = xml->append_copy(src);
            for (pugi::xml_node c = root.first_child(); c;) {
                // The next sibling is taken before the removal, which would otherwise cut the walk
                // short.
                pugi::xml_node next = c.next_sibling();
                // Only special entries stay; every other child, entry or not, is removed.
                if (!(Is(c, kind.entry + 2) && IsSpecialNote(c))) root.remove_child(c);
                c = next;
            }
            to.ReplacePartXml(ours, std::move(xml));
            to.AddRelationship(kDocumentPart, type, RelativeTarget(kDocumentPart, ours), nullptr);
            to.EnsureContentType(ours, std::string(kContentTypeBase) + kind.contentType);
            // The separators keep their numbers; no note may take one of them.
            int& counter = std::string(kind.relType) == "comments" ? x.nextComment : x.nextNote;
            // For example, kept separators numbered 0 and 1 raise the counter to at least 2.
            counter = std::max(counter, MaxAttr(to.PartXml(ours).document_element(), kind.entry + 2, "id") + 1);
        }
        pugi::xml_node dst = to.PartXml(ours).document_element();
        MergeNamespaces(dst, src);
        // Footnotes and endnotes draw their numbers from one counter of the
        // package, comments from another far above it, so no two of them share
        // a number: a reader that mixes the kinds up still finds each paper's own note.
        int& next = std::string(kind.relType) == "comments" ? x.nextComment : x.nextNote;
        // Only the footnote and endnote counter is checked: once it reaches CommentIdBase its
        // numbers would run into the comments' range, so the merge stops with an error.
        if (next >= TWordDocument::Impl::CommentIdBase && &next == &x.nextNote)
            throw EWordError("Oda dosyasında dipnot ve son notların sayısı sınırı aştı.");
        // The map lives in x, so an entry already copied by an earlier pass over the same source
        // id is not copied twice.
        auto& map = noteMaps[kind.relType];
        // One map for the whole part, handed to FixStory for every entry copied from it.
        std::map<std::string, int> bookmarks; // the part's bookmarks, old -> new
        for (pugi::xml_node e : src.children(kind.entry)) {
            const std::string id = AttrByLocal(e, "id").value();
            if (IsSpecialNote(e) || used.count(id) == 0 || map.count(id) != 0) continue;
            pugi::xml_node copy = dst.append_copy(e);
            // For example, with next at 5 and source id "3", the copy gets 5, the map records "3"
            // to "5" and next becomes 6.
            AttrByLocal(copy, "id").set_value(next);
            map[id] = std::to_string(next++);
            // Links inside the entry are resolved against the source part and added to the target
            // part, copying linked parts on first use.
            ForEachElement(copy, [&](pugi::xml_node n) { merge.MapRelAttributes(n, theirs, ours); });
            FixStory(x, copy, bookmarks);
        }
        x.noteOwners.emplace_back(theirs, ours);
    }
}

namespace {

// How a template numbers one kind of note.
struct TNoteNumbering {
    std::string format;
    int start = 1;
    bool eachSection = false;
};

// Fields whose child is missing keep their value. A numStart that is not above 0 is ignored, and
// any numRestart value other than eachSect turns restarting off.
void ReadNumbering(const pugi::xml_node& pr, TNoteNumbering& n)
{
    for (pugi::xml_node c : pr.children()) {
        const pugi::xml_attribute v = AttrByLocal(c, "val");
        if (Is(c, "numFmt")) n.format = v.value();
        if (Is(c, "numStart") && v.as_int() > 0) n.start = v.as_int();
        if (Is(c, "numRestart")) n.eachSection = std::string(v.value()) == "eachSect";
    }
}

// Greedy subtraction from the largest value down: 14 gives X, leaves 4, then IV, so "XIV". Zero or
// less gives an empty string, which NoteLabel never asks for.
std::string Roman(int n)
{
    static const std::pair<int, const char*> Digits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                         {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                         {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string out;
    for (const auto& [value, text] : Digits)
        while (n >= value) {
            out += text;
            n -= value;
        }
    return out;
}

// A note's number as the format shows it; a format not known here shows it in digits.
std::string NoteLabel(int n, const std::string& format)
{
    // Outside 1..3999 every format falls back to digits.
    if (n < 1 || n > 3999) return std::to_string(n);
    if (format == "upperRoman") return Roman(n);
    if (format == "lowerRoman") return AsciiLowerText(Roman(n));
    if (format == "upperLetter" || format == "lowerLetter") {
        // a ... z, then aa ... zz, as Word repeats the letter.
        const char letter = static_cast<char>((format == "upperLetter" ? 'A' : 'a') + (n - 1) % 26);
        return std::string(static_cast<std::size_t>((n - 1) / 26 + 1), letter);
    }
    if (format == "chicago") {
        static const char* const Signs[] = {"*", "\u2020", "\u2021", "\u00a7"};
        std::string out;
        // The four signs cycle, and each round of four writes one more copy: 6 takes the second
        // sign twice.
        for (int k = 0; k <= (n - 1) / 4; ++k) out += Signs[(n - 1) % 4];
        return out;
    }
    return std::to_string(n);
}

// What a run or a paragraph shows, as opposed to its properties and marks.
bool IsContent(const pugi::xml_node& n)
{
    // Text nodes are not elements, so only element children count as content.
    return n.type() == pugi::node_element && !Is(n, "rPr") && !Is(n, "pPr") && !Is(n, "bookmarkStart") &&
           !Is(n, "bookmarkEnd") && !Is(n, "proofErr") && !Is(n, "commentRangeStart") && !Is(n, "commentRangeEnd") &&
           !Is(n, "lastRenderedPageBreak");
}

bool IsPageBreak(const pugi::xml_node& n)
{
    // Only page breaks count; line and column breaks are not moved.
    return Is(n, "br") && std::string(AttrByLocal(n, "type").value()) == "page";
}

void BreakBefore(pugi::xml_node p)
{
    pugi::xml_node pPr = p.child("w:pPr");
    // Prepended, because the properties must come first in the paragraph.
    if (!pPr) pPr = p.prepend_child("w:pPr");
    // An existing pageBreakBefore is not added a second time.
    if (!pPr.child("w:pageBreakBefore")) InsertInOrder(pPr, "w:pageBreakBefore", kParaPropsOrder);
}

} // namespace

// For each inserted footnote and endnote reference without a mark of its own, writes the number it
// would show as literal text after it and sets customMarkFollows, using the source's numbering
// settings section by section. This happens only when the target already numbers that kind or the
// insertion keeps no settings of its own; otherwise the kind is only flagged as numbered on the
// target.
void MarkNotesAsPrinted(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    pugi::xml_node settings;
    if (const std::string part = x.from.TargetOfType(std::string(kRelTypeBase) + "settings");
        !part.empty() && x.from.pkg.Has(part))
        settings = x.from.PartXml(part).document_element();
    // The other document's own final section, whichever section the room file ends with.
    pugi::xml_node finalSection = x.body.last_child();
    while (finalSection && finalSection.type() != pugi::node_element) finalSection = finalSection.previous_sibling();
    // Only a sectPr that is the body's last element counts; otherwise the null node gives no
    // section properties and the whole-document settings apply.
    if (finalSection && !Is(finalSection, "sectPr")) finalSection = pugi::xml_node();
    for (const char* kind : {"footnote", "endnote"}) {
        const bool foot = std::string(kind) == "footnote";
        bool& numbered = foot ? to.numberedFootnotes : to.numberedEndnotes;
        const std::string refName = std::string(kind) + "Reference";
        const std::string prName = std::string(kind) + "Pr";
        // Without settings, footnotes count in decimal and endnotes in lowerRoman, from 1.
        TNoteNumbering whole{foot ? "decimal" : "lowerRoman"};
        if (settings) ReadNumbering(settings.child(("w:" + prName).c_str()), whole);
        const bool marked = numbered || !x.ownSettings;
        // The marks of a section are written when its end shows how it numbers them.
        std::vector<pugi::xml_node> pending;
        int next = whole.start;
        bool firstSection = true;
        bool any = false;
        const auto endSection = [&](const pugi::xml_node& sectPr) {
            TNoteNumbering n = whole;
            for (pugi::xml_node c : sectPr.children())
                if (Is(c, prName.c_str())) ReadNumbering(c, n);
            // The first section always starts at the start value; later ones go on counting unless
            // they restart. With start 1 and one footnote in each of two sections, that gives 1
            // and 2, or 1 and 1 with eachSect.
            if (firstSection || n.eachSection) next = n.start;
            firstSection = false;
            for (pugi::xml_node ref : pending) {
                const std::string label = NoteLabel(next++, n.format);
                const std::string name = ref.name();
                // The prefix is taken from the reference's own name so the new attribute and texts
                // share its namespace; a name without a colon gives an empty prefix, since npos +
                // 1 is 0.
                const std::string prefix = name.substr(0, name.find(':') + 1);
                ref.append_attribute((prefix + "customMarkFollows").c_str()) = "1";
                // One text per letter: LibreOffice 7.4 shows a mark of several letters in one text twice.
                pugi::xml_node at = ref;
                for (std::size_t i = 0; i < label.size();) {
                    std::size_t end = i + 1;
                    while (end < label.size() && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) ++end;
                    // Each text goes after the one before, so the letters keep their order.
                    at = ref.parent().insert_child_after((prefix + "t").c_str(), at);
                    at.append_attribute("xml:space") = "preserve";
                    at.text().set(label.substr(i, end - i).c_str());
                    i = end;
                }
                to.markedNotes = true;
            }
            pending.clear();
        };
        for (const pugi::xml_node& block : x.inserted) {
            ForEachElement(block, [&](pugi::xml_node n) {
                // References that already carry their own mark are left alone and are not counted.
                if (!Is(n, refName.c_str()) || AttrByLocal(n, "customMarkFollows")) return;
                any = true;
                if (marked) pending.push_back(n);
            });
            // A paragraph holding section properties ends a section, and the references gathered
            // so far belong to it.
            if (Is(block, "p") && block.child("w:pPr").child("w:sectPr"))
                endSection(block.child("w:pPr").child("w:sectPr"));
        }
        if (!pending.empty()) endSection(finalSection);
        // Once unmarked references of a kind have gone in, the kind stays numbered, so later
        // insertions mark theirs.
        numbered = numbered || (any && !marked);
    }
}

void BreaksBeforeParagraphs(TInsertion& x)
{
    if (!x.to.markedNotes) return;
    // Breaks are gathered first and moved afterwards, so the walk never sees the tree change.
    std::vector<pugi::xml_node> breaks;
    for (const pugi::xml_node& block : x.inserted)
        ForEachElement(block, [&](pugi::xml_node n) {
            if (IsPageBreak(n)) breaks.push_back(n);
        });
    for (pugi::xml_node br : breaks) {
        pugi::xml_node run = br.parent();
        pugi::xml_node p = run.parent();
        // Breaks inside any other container are left where they are.
        if (!Is(run, "r") || !Is(p, "p")) continue;
        // What the paragraph shows before the break and after it.
        bool before = false, after = false, seen = false;
        for (pugi::xml_node c : p.children()) {
            const bool isRun = c == run;
            if (isRun) {
                for (pugi::xml_node d : run.children()) {
                    if (d == br) {
                        seen = true;
                        continue;
                    }
                    if (IsContent(d)) (seen ? after : before) = true;
                }
                continue;
            }
            if (IsContent(c)) (seen ? after : before) = true;
        }
        pugi::xml_node target;
        // With nothing shown before the break, its own paragraph breaks before.
        if (!before) {
            target = p;
        } else if (!after) {
            for (pugi::xml_node n = p.next_sibling(); n && !target; n = n.next_sibling())
                if (n.type() == pugi::node_element) target = Is(n, "p") ? n : pugi::xml_node();
            if (!target) continue; // the paper's last paragraph, or a table next: left as it is
        } else {
            continue; // a break inside a line of text: left as it is
        }
        // The break is removed only once a paragraph has been found to take it.
        run.remove_child(br);
        BreakBefore(target);
    }
}

} // namespace docx
