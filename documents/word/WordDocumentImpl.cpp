/*
 * Handles the document state's parts: parsed XML trees, relationships, content types, fresh part
 * names, shared media and the counters used to renumber inserted content. PartXml is the single
 * way to reach a parsed part. The main part maps to doc, and any other part is parsed once into
 * extra, where Package later finds it. Media and ids are each scanned only once, behind the
 * mediaIndexed and idsCounted flags. Parts or ids added after that are known only if they are
 * recorded through IndexMedia or the counters.
 */
#include "WordDocumentImpl.h"

#include <algorithm>
#include <functional>
#include <set>

#include "AsciiText.h"
#include "DocxXml.h"

using namespace docx;

// Returns the live tree: doc, an already parsed part, or a new parse of the stored bytes. If
// emptyXml is null, a missing part throws EWordError naming the document. Otherwise emptyXml is
// stored as the part first, which lets AddRelationship create a rels part on first use. Trees are
// held through pointers in extra, so adding parts does not move them.
pugi::xml_document& TWordDocument::Impl::PartXml(const std::string& part, const char* emptyXml)
{
    if (part == kDocumentPart) return *doc;
    auto it = extra.find(part);
    if (it != extra.end()) return *it->second;
    if (!pkg.Has(part)) {
        if (emptyXml == nullptr) throw EWordError("\"" + name + "\" belgesinde \"" + part + "\" bölümü yok.");
        pkg.SetPart(part, emptyXml);
    }
    auto [pos, inserted] = extra.emplace(part, Parse(pkg.Part(part), part, name, limits));
    return *pos->second;
}

// The stored bytes are emptied and the new tree takes over. The bytes saved later come from this
// tree. A reference that PartXml returned earlier for this part no longer points to a live tree.
void TWordDocument::Impl::ReplacePartXml(const std::string& part, std::unique_ptr<pugi::xml_document> xml)
{
    pkg.SetPart(part, std::string());
    extra[part] = std::move(xml);
}

// Uses the selection when there is one. Otherwise it uses the body's closing sectPr, so that
// inserted blocks stay in front of it. A null result means append.
pugi::xml_node TWordDocument::Impl::InsertPoint() const
{
    if (before) return before;
    pugi::xml_node last = Body().last_child();
    return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
}

// The selection node itself does not move, so successive copies keep their order. With before = X,
// inserting A and then B gives A B X.
pugi::xml_node TWordDocument::Impl::InsertCopy(const pugi::xml_node& block)
{
    const pugi::xml_node at = InsertPoint();
    return at ? Body().insert_copy_before(block, at) : Body().append_copy(block);
}

// Trailing whitespace or comment nodes are skipped. The result is null when the body ends in a
// block instead of a sectPr.
pugi::xml_node TWordDocument::Impl::FinalSection() const
{
    pugi::xml_node last = Body().last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
}

// True when no paragraph from the insertion point onward carries its own sectPr, so the closing
// sectPr governs the selection. It is also true when the insertion point is null, because the loop
// does not run.
bool TWordDocument::Impl::InFinalSection() const
{
    for (pugi::xml_node n = InsertPoint(); n; n = n.next_sibling())
        if (Is(n, "p") && n.child("w:pPr").child("w:sectPr")) return false;
    return true;
}

// Entries are keyed by Id, and a later duplicate Id overwrites an earlier one. When there is no
// rels part, the result is empty and no part is created. PartXml is not called in that case, since
// it would throw.
std::map<std::string, pugi::xml_node> TWordDocument::Impl::Relationships(const std::string& owner)
{
    std::map<std::string, pugi::xml_node> out;
    const std::string rels = RelsOf(owner);
    if (!pkg.Has(rels) && extra.count(rels) == 0) return out;
    for (pugi::xml_node r : PartXml(rels).document_element().children())
        if (r.type() == pugi::node_element) out[r.attribute("Id").value()] = r;
    return out;
}

// Reuses a relationship with the same type, target and mode; a missing TargetMode reads as empty,
// like a null targetMode. Otherwise the lowest free rIdN is used: if rId1 and rId3 exist, rId2 is
// taken. The rels part is created from kEmptyRels when it is missing.
std::string TWordDocument::Impl::AddRelationship(const std::string& owner, const std::string& type,
                                                 const std::string& target, const char* targetMode)
{
    pugi::xml_document& rels = PartXml(RelsOf(owner), kEmptyRels);
    const std::string mode = targetMode != nullptr ? targetMode : "";
    std::set<std::string> ids;
    for (pugi::xml_node r : rels.document_element().children()) {
        if (r.type() != pugi::node_element) continue;
        if (type == r.attribute("Type").value() && target == r.attribute("Target").value() &&
            mode == r.attribute("TargetMode").value())
            return r.attribute("Id").value();
        ids.insert(r.attribute("Id").value());
    }
    int k = 1;
    while (ids.count("rId" + std::to_string(k)) != 0) ++k;
    const std::string id = "rId" + std::to_string(k);
    pugi::xml_node r = rels.document_element().append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
    if (!mode.empty()) r.append_attribute("TargetMode") = mode.c_str();
    return id;
}

// Takes the first internal match in the map's Id string order, where "rId10" comes before "rId2".
// The target is resolved against the main document's folder. Returns empty when there is no match.
std::string TWordDocument::Impl::TargetOfType(const std::string& type)
{
    for (const auto& [id, r] : Relationships(kDocumentPart))
        if (type == r.attribute("Type").value() && std::string(r.attribute("TargetMode").value()) != "External")
            return ResolveTarget(FolderOf(kDocumentPart), r.attribute("Target").value());
    return {};
}

// An Override with exactly "/" + part wins. Otherwise the Default whose lowercased extension
// matches is used. Returns empty when neither exists.
std::string TWordDocument::Impl::ContentTypeOf(const std::string& part)
{
    pugi::xml_node types = PartXml("[Content_Types].xml").document_element();
    for (pugi::xml_node o : types.children("Override"))
        if (("/" + part) == o.attribute("PartName").value()) return o.attribute("ContentType").value();
    const std::string ext = Extension(part);
    for (pugi::xml_node d : types.children("Default"))
        if (Lower(d.attribute("Extension").value()) == ext) return d.attribute("ContentType").value();
    return {};
}

// For a new extension other than xml, a Default is prepended: a png picture with no png default
// adds one. An xml part, or an extension that is known but has a different type, gets an Override
// for this part name only.
void TWordDocument::Impl::EnsureContentType(const std::string& part, const std::string& type)
{
    if (type.empty() || ContentTypeOf(part) == type) return;
    pugi::xml_node types = PartXml("[Content_Types].xml").document_element();
    const std::string ext = Extension(part);
    bool extKnown = false;
    for (pugi::xml_node d : types.children("Default"))
        extKnown = extKnown || Lower(d.attribute("Extension").value()) == ext;
    if (!extKnown && !ext.empty() && ext != "xml") {
        pugi::xml_node d = types.prepend_child("Default");
        d.append_attribute("Extension") = ext.c_str();
        d.append_attribute("ContentType") = type.c_str();
        return;
    }
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = type.c_str();
}

// nextPartNo persists, so a name is never tried twice. With folder "word/media/" and ext "png" the
// first name is "word/media/inserted1.png". Names already in the package or in extra are skipped.
std::string TWordDocument::Impl::FreshPartName(const std::string& folder, const std::string& ext)
{
    for (;;) {
        std::string part = folder + "inserted" + std::to_string(nextPartNo++) + (ext.empty() ? "" : "." + ext);
        if (!pkg.Has(part) && extra.count(part) == 0) return part;
    }
}

// On the first call, every stored non-XML part except the content types is indexed by size and
// hash. Candidates with the same key are then compared by pointer and by bytes, so a hash
// collision cannot merge two different files. Returns empty when no identical part exists.
std::string TWordDocument::Impl::SameBinaryPart(const TDocxPackage::TBytes& bytes)
{
    if (!mediaIndexed) {
        for (const std::string& part : pkg.Names())
            if (!IsXmlPartName(part) && part != "[Content_Types].xml") IndexMedia(part);
        mediaIndexed = true;
    }
    const auto key = std::make_pair(bytes->size(), std::hash<std::string_view>()(*bytes));
    const auto [from, to] = media.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const TDocxPackage::TBytes& have = pkg.SharedPart(it->second);
        if (have == bytes || *have == *bytes) return it->second;
    }
    return {};
}

// A multimap, so parts that share the same size and hash are all kept.
void TWordDocument::Impl::IndexMedia(const std::string& part)
{
    const TDocxPackage::TBytes& bytes = pkg.SharedPart(part);
    media.emplace(std::make_pair(bytes->size(), std::hash<std::string_view>()(*bytes)), part);
}

// Main-document relationships whose type is the base type followed by one of the five names. The
// target must exist in the package. A part named by several relationships is listed once, so it is
// processed once.
std::vector<std::string> TWordDocument::Impl::StoryParts()
{
    static const char* const types[] = {"header", "footer", "footnotes", "endnotes", "comments"};
    std::vector<std::string> out;
    for (const auto& [id, r] : Relationships(kDocumentPart))
        for (const char* t : types)
            if (std::string(kRelTypeBase) + t == r.attribute("Type").value()) {
                const std::string part = ResolveTarget(FolderOf(kDocumentPart), r.attribute("Target").value());
                if (pkg.Has(part) && std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
            }
    return out;
}

// Runs once over the body and the story parts. Each counter is set to one above the largest id
// seen: docPr ids 1 and 4 give nextDrawing 5. It also notes whether any note reference has a
// custom mark, and whether footnotes and endnotes have numbered references. Note and comment ids
// count only for direct children of a part's root.
void TWordDocument::Impl::CountIds()
{
    if (idsCounted) return;
    idsCounted = true;
    std::vector<pugi::xml_node> roots{Body()};
    for (const std::string& part : StoryParts()) roots.push_back(PartXml(part).document_element());
    for (const pugi::xml_node& root : roots)
        ForEachElement(root, [&](pugi::xml_node n) {
            if (Is(n, "docPr")) nextDrawing = std::max(nextDrawing, AttrByLocal(n, "id").as_int() + 1);
            if (Is(n, "bookmarkStart") || Is(n, "bookmarkEnd"))
                nextBookmark = std::max(nextBookmark, AttrByLocal(n, "id").as_int() + 1);
            if (Is(n, "footnoteReference") || Is(n, "endnoteReference")) {
                const bool marked = static_cast<bool>(AttrByLocal(n, "customMarkFollows"));
                markedNotes = markedNotes || marked;
                (Is(n, "footnoteReference") ? numberedFootnotes : numberedEndnotes) |= !marked;
            }
            if (Is(n, "bookmarkStart")) bookmarkNames.insert(AsciiLowerText(AttrByLocal(n, "name").value()));
            if ((Is(n, "footnote") || Is(n, "endnote")) && n.parent() == root)
                nextNote = std::max(nextNote, AttrByLocal(n, "id").as_int() + 1);
            if (Is(n, "comment") && n.parent() == root)
                nextComment = std::max(nextComment, AttrByLocal(n, "id").as_int() + 1);
        });
}
