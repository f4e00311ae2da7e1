#include "WordDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "FileCommit.h"
#include "FileUtil.h"

namespace {

constexpr const char* kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kNumberingType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kDocumentRels = "word/_rels/document.xml.rels";
constexpr const char* kDocumentPart = "word/document.xml";
constexpr const char* kEmptyRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
constexpr const char* kContentTypeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";
const char* const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";
const char* const kDocumentRelsXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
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
const char* const kStylesXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(</w:styles>)";
const char* const kNumberingXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";

// Local name of an element or attribute: what follows its prefix.
const char* LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

bool Is(const pugi::xml_node& n, const char* local)
{
    return n.type() == pugi::node_element && std::strcmp(LocalName(n.name()), local) == 0;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Visits the elements below root in document order without recursion; visit
// returns whether to go into the element's children. visit may change
// attributes, never the tree.
template <class F>
void Walk(const pugi::xml_node& root, F&& visit)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        const bool down = n.type() == pugi::node_element && visit(n);
        if (down && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n == root) return;
        n = n.next_sibling();
    }
}

template <class F>
void ForEachElement(const pugi::xml_node& root, F&& f)
{
    Walk(root, [&](pugi::xml_node n) {
        f(n);
        return true;
    });
}

[[noreturn]] void Refuse(const std::string& name, const std::string& why)
{
    throw EWordError("\"" + name + "\" Word belgesi okunamadı: " + why);
}

// A part parsed, refused when it holds more elements or paragraphs than the
// limits allow or nests deeper than they allow. The count of '<' bounds the
// elements before anything is built.
std::unique_ptr<pugi::xml_document> Parse(const std::string& bytes, const std::string& part, const std::string& name,
                                          const TDocxLimits& limits)
{
    const std::size_t tags = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<'));
    const std::string tooMany =
        "\"" + part + "\" bölümünde çok fazla öğe var (en çok " + std::to_string(limits.MaxElements) + ").";
    if (tags / 2 > limits.MaxElements) Refuse(name, tooMany);
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        Refuse(name, "\"" + part + "\" bölümü bozuk.");
    std::size_t elements = 0, paragraphs = 0, depth = 0;
    pugi::xml_node n = doc->first_child();
    depth = 1;
    while (n) {
        if (n.type() == pugi::node_element) {
            if (++elements > limits.MaxElements) Refuse(name, tooMany);
            if (Is(n, "p") && ++paragraphs > limits.MaxParagraphs)
                Refuse(name, "\"" + part + "\" bölümünde çok fazla paragraf var (en çok " +
                                 std::to_string(limits.MaxParagraphs) + ").");
            if (depth > limits.MaxDepth)
                Refuse(name, "\"" + part + "\" bölümünde öğeler çok derin iç içe (en çok " +
                                 std::to_string(limits.MaxDepth) + ").");
            if (n.first_child()) {
                n = n.first_child();
                ++depth;
                continue;
            }
        }
        while (n != *doc && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n == *doc) break;
        n = n.next_sibling();
    }
    return doc;
}

std::string Serialize(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// The w:t nodes of a paragraph in order, leaving out paragraphs nested inside it (text boxes).
void CollectTexts(const pugi::xml_node& p, std::vector<pugi::xml_node>& out)
{
    Walk(p, [&](pugi::xml_node n) {
        if (Is(n, "p")) return false;
        if (Is(n, "t")) {
            out.push_back(n);
            return false;
        }
        return true;
    });
}

void CollectParagraphs(const pugi::xml_node& root, std::vector<pugi::xml_node>& out)
{
    ForEachElement(root, [&](pugi::xml_node n) {
        if (Is(n, "p")) out.push_back(n);
    });
}

void SetText(pugi::xml_node t, const std::string& text)
{
    t.text().set(text.c_str());
    if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

// The occurrences are found in the paragraph's text once and replaced from the
// last to the first, so the offsets of the earlier ones stay valid: the work
// grows with the paragraph, not with the paragraph times its occurrences.
int ReplaceInParagraph(const pugi::xml_node& p, const std::string& find, const std::string& replacement, bool matchCase,
                       int limit)
{
    std::vector<pugi::xml_node> ts;
    CollectTexts(p, ts);
    if (ts.empty() || find.empty()) return 0;
    std::vector<std::string> texts;
    std::vector<std::size_t> starts;
    std::string joined;
    for (const auto& t : ts) {
        texts.emplace_back(t.text().get());
        starts.push_back(joined.size());
        joined += texts.back();
    }
    const std::string needle = matchCase ? find : Lower(find);
    const std::string hay = matchCase ? joined : Lower(joined); // same length: only ASCII letters change
    std::vector<std::size_t> found;
    for (std::size_t pos = hay.find(needle);
         pos != std::string::npos && (limit < 0 || static_cast<int>(found.size()) < limit);
         pos = hay.find(needle, pos + find.size()))
        found.push_back(pos);
    std::vector<bool> changed(texts.size(), false);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const std::size_t pos = *it;
        const std::size_t end = pos + find.size(); // one past the occurrence
        // The last piece that starts at or before the occurrence holds its first
        // character (an empty piece never does), and the last that starts before its end its last.
        const std::size_t i =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        const std::size_t j =
            static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), end) - starts.begin()) - 1;
        const std::size_t inI = pos - starts[i];
        if (i == j) {
            texts[i] = texts[i].substr(0, inI) + replacement + texts[i].substr(end - starts[i]);
        } else {
            texts[i] = texts[i].substr(0, inI) + replacement;
            for (std::size_t k = i + 1; k < j; ++k) {
                texts[k].clear();
                changed[k] = true;
            }
            texts[j] = texts[j].substr(end - starts[j]);
            changed[j] = true;
        }
        changed[i] = true;
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (changed[k]) SetText(ts[k], texts[k]);
    return static_cast<int>(found.size());
}

pugi::xml_attribute AttrByLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), local) == 0) return a;
    return {};
}

// Largest number among the given attribute of every element of that local name, 0 when none.
int MaxAttr(const pugi::xml_node& root, const char* local, const char* attrLocal)
{
    int best = 0;
    ForEachElement(root, [&](pugi::xml_node n) {
        if (Is(n, local)) best = std::max(best, AttrByLocal(n, attrLocal).as_int());
    });
    return best;
}

std::string Extension(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return Lower(path.substr(dot + 1));
}

// The folder of a part with its slash ("word/"), empty at the package's root.
std::string FolderOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of a part: "word/_rels/document.xml.rels".
std::string RelsOf(const std::string& part)
{
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// The part that a relationships part belongs to; empty for the package's own.
std::string OwnerOfRels(const std::string& rels)
{
    const std::string folder = FolderOf(rels); // ".../_rels/"
    const std::string file = rels.substr(folder.size());
    if (folder.size() < 6 || folder.compare(folder.size() - 6, 6, "_rels/") != 0 || file.size() < 5) return {};
    return folder.substr(0, folder.size() - 6) + file.substr(0, file.size() - 5);
}

// A relationship's target as a part name, seen from a part in folder base.
std::string ResolveTarget(const std::string& base, const std::string& target)
{
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::stringstream bs(base);
    std::string piece;
    while (std::getline(bs, piece, '/'))
        if (!piece.empty()) parts.push_back(piece);
    std::stringstream ss(target);
    while (std::getline(ss, piece, '/')) {
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The target that names part seen from the part owner.
std::string RelativeTarget(const std::string& owner, const std::string& part)
{
    const std::string folder = FolderOf(owner);
    if (!folder.empty() && part.compare(0, folder.size(), folder) == 0) return part.substr(folder.size());
    return "/" + part;
}

bool IsRelAttribute(const pugi::xml_attribute& a) { return std::strncmp(a.name(), "r:", 2) == 0; }

// The separator entries of notes ("separator", "continuationSeparator") keep their numbers.
bool IsSpecialNote(const pugi::xml_node& n) { return static_cast<bool>(AttrByLocal(n, "type")); }

// A section break that starts a new page (every kind but continuous and next column).
bool StartsNewPage(const pugi::xml_node& sectPr)
{
    const std::string type = AttrByLocal(sectPr.child("w:type"), "val").value();
    return type != "continuous" && type != "nextColumn";
}

// Footnotes, endnotes and comments: parts of entries that the text refers to by number.
struct TNoteKind {
    const char* relType;     // relationship type's last word
    const char* partName;    // name of a new part
    const char* root;        // root element
    const char* entry;       // entry element
    const char* refs[3];     // elements of the text that carry an entry's number
    const char* contentType; // last word of the content type
};
const TNoteKind kNoteKinds[] = {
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

// Namespace declarations of from's root that to's root lacks are added, and
// the prefixes that from marks ignorable are marked ignorable in to.
void MergeNamespaces(pugi::xml_node to, const pugi::xml_node& from)
{
    for (pugi::xml_attribute a = from.first_attribute(); a; a = a.next_attribute()) {
        const std::string name = a.name();
        if (name.rfind("xmlns", 0) == 0 && !to.attribute(name.c_str())) to.append_attribute(name.c_str()) = a.value();
    }
    const std::string theirs = from.attribute("mc:Ignorable").value();
    if (theirs.empty()) return;
    std::string ours = to.attribute("mc:Ignorable").value();
    std::set<std::string> have;
    std::istringstream os(ours);
    for (std::string p; os >> p;) have.insert(p);
    std::istringstream ts(theirs);
    for (std::string p; ts >> p;)
        if (have.insert(p).second) ours += (ours.empty() ? "" : " ") + p;
    if (!to.attribute("mc:Ignorable")) to.append_attribute("mc:Ignorable");
    to.attribute("mc:Ignorable").set_value(ours.c_str());
}

// Schema order of the children of a style, of run properties and of paragraph
// properties: Word refuses a file whose properties stand in another order.
using TOrder = std::vector<const char*>;
const TOrder kStyleOrder = {"name",          "aliases",
                            "basedOn",       "next",
                            "link",          "autoRedefine",
                            "hidden",        "uiPriority",
                            "semiHidden",    "unhideWhenUsed",
                            "qFormat",       "locked",
                            "personal",      "personalCompose",
                            "personalReply", "rsid",
                            "pPr",           "rPr",
                            "tblPr",         "trPr",
                            "tcPr",          "tblStylePr"};
const TOrder kRunPropsOrder = {"rStyle",
                               "rFonts",
                               "b",
                               "bCs",
                               "i",
                               "iCs",
                               "caps",
                               "smallCaps",
                               "strike",
                               "dstrike",
                               "outline",
                               "shadow",
                               "emboss",
                               "imprint",
                               "noProof",
                               "snapToGrid",
                               "vanish",
                               "webHidden",
                               "color",
                               "spacing",
                               "w",
                               "kern",
                               "position",
                               "sz",
                               "szCs",
                               "highlight",
                               "u",
                               "effect",
                               "bdr",
                               "shd",
                               "fitText",
                               "vertAlign",
                               "rtl",
                               "cs",
                               "em",
                               "lang",
                               "eastAsianLayout",
                               "specVanish",
                               "oMath"};
const TOrder kParaPropsOrder = {"pStyle",
                                "keepNext",
                                "keepLines",
                                "pageBreakBefore",
                                "framePr",
                                "widowControl",
                                "numPr",
                                "suppressLineNumbers",
                                "pBdr",
                                "shd",
                                "tabs",
                                "suppressAutoHyphens",
                                "kinsoku",
                                "wordWrap",
                                "overflowPunct",
                                "topLinePunct",
                                "autoSpaceDE",
                                "autoSpaceDN",
                                "bidi",
                                "adjustRightInd",
                                "snapToGrid",
                                "spacing",
                                "ind",
                                "contextualSpacing",
                                "mirrorIndents",
                                "suppressOverlap",
                                "jc",
                                "textDirection",
                                "textAlignment",
                                "textboxTightWrap",
                                "outlineLvl",
                                "divId",
                                "cnfStyle",
                                "rPr",
                                "sectPr",
                                "pPrChange"};

std::size_t Rank(const char* name, const TOrder& order)
{
    const char* local = LocalName(name);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(order[i], local) == 0) return i;
    return order.size();
}

// The child that a new child of this name stands before, empty at the end.
pugi::xml_node PlaceFor(const pugi::xml_node& parent, const char* name, const TOrder& order)
{
    const std::size_t rank = Rank(name, order);
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && Rank(c.name(), order) > rank) return c;
    return {};
}

pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, const TOrder& order)
{
    const pugi::xml_node at = PlaceFor(parent, name, order);
    return at ? parent.insert_child_before(name, at) : parent.append_child(name);
}

pugi::xml_node CopyInOrder(pugi::xml_node parent, const pugi::xml_node& node, const TOrder& order)
{
    const pugi::xml_node at = PlaceFor(parent, node.name(), order);
    return at ? parent.insert_copy_before(node, at) : parent.append_copy(node);
}

} // namespace

struct TWordDocument::Impl {
    TDocxPackage pkg;
    std::string name;
    TDocxLimits limits;
    std::unique_ptr<pugi::xml_document> doc;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> extra; // headers, footers, styles, rels ...
    pugi::xml_node before; // the selection: insert before this block; empty = at the end of the body
    // The final page setup came from the document inserted last; a page break
    // right after it ends its section.
    bool sectionOpen = false;
    int nextPartNo = 1;
    // Binary parts by size and hash, so the same picture is stored once.
    std::multimap<std::pair<std::size_t, std::size_t>, std::string> media;
    bool mediaIndexed = false;
    // Per set of styles inserted before (their bytes): the names they got here
    // and the default paragraph style of that set.
    struct TStyleSet {
        std::map<std::string, std::string> renames;
        std::string defaultParagraph; // set when that style was renamed
    };
    std::map<std::string, TStyleSet> styleSets;

    pugi::xml_node Body() const { return doc->document_element().child("w:body"); }

    pugi::xml_document& PartXml(const std::string& part, const char* emptyXml = nullptr)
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

    void ReplacePartXml(const std::string& part, std::unique_ptr<pugi::xml_document> xml)
    {
        pkg.SetPart(part, std::string());
        extra[part] = std::move(xml);
    }

    pugi::xml_node InsertPoint() const
    {
        if (before) return before;
        pugi::xml_node last = Body().last_child();
        return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
    }

    pugi::xml_node InsertCopy(const pugi::xml_node& block)
    {
        const pugi::xml_node at = InsertPoint();
        return at ? Body().insert_copy_before(block, at) : Body().append_copy(block);
    }

    pugi::xml_node FinalSection() const
    {
        pugi::xml_node last = Body().last_child();
        while (last && last.type() != pugi::node_element) last = last.previous_sibling();
        return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
    }

    // No section break stands between the selection and the end of the body.
    bool InFinalSection() const
    {
        for (pugi::xml_node n = InsertPoint(); n; n = n.next_sibling())
            if (Is(n, "p") && n.child("w:pPr").child("w:sectPr")) return false;
        return true;
    }

    // The relationships of a part: id -> node.
    std::map<std::string, pugi::xml_node> Relationships(const std::string& owner)
    {
        std::map<std::string, pugi::xml_node> out;
        const std::string rels = RelsOf(owner);
        if (!pkg.Has(rels) && extra.count(rels) == 0) return out;
        for (pugi::xml_node r : PartXml(rels).document_element().children())
            if (r.type() == pugi::node_element) out[r.attribute("Id").value()] = r;
        return out;
    }

    // A relationship of owner to target; one that exists already is used again.
    std::string AddRelationship(const std::string& owner, const std::string& type, const std::string& target,
                                const char* targetMode)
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

    std::string TargetOfType(const std::string& type)
    {
        for (const auto& [id, r] : Relationships(kDocumentPart))
            if (type == r.attribute("Type").value() && std::string(r.attribute("TargetMode").value()) != "External")
                return ResolveTarget(FolderOf(kDocumentPart), r.attribute("Target").value());
        return {};
    }

    // The content type of a part: its override, else its extension's default; empty when neither.
    std::string ContentTypeOf(const std::string& part)
    {
        pugi::xml_node types = PartXml("[Content_Types].xml").document_element();
        for (pugi::xml_node o : types.children("Override"))
            if (("/" + part) == o.attribute("PartName").value()) return o.attribute("ContentType").value();
        const std::string ext = Extension(part);
        for (pugi::xml_node d : types.children("Default"))
            if (Lower(d.attribute("Extension").value()) == ext) return d.attribute("ContentType").value();
        return {};
    }

    // Gives part the content type: through its extension's default when that
    // says the same, else an override.
    void EnsureContentType(const std::string& part, const std::string& type)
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

    std::string FreshPartName(const std::string& folder, const std::string& ext)
    {
        for (;;) {
            std::string part = folder + "inserted" + std::to_string(nextPartNo++) + (ext.empty() ? "" : "." + ext);
            if (!pkg.Has(part) && extra.count(part) == 0) return part;
        }
    }

    // A part of this package with exactly these bytes, empty when none.
    std::string SameBinaryPart(const TDocxPackage::TBytes& bytes)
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

    void IndexMedia(const std::string& part)
    {
        const TDocxPackage::TBytes& bytes = pkg.SharedPart(part);
        media.emplace(std::make_pair(bytes->size(), std::hash<std::string_view>()(*bytes)), part);
    }

    std::vector<std::string> StoryParts()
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
};

namespace {

// Copies what one document's body needs into another: parts through their
// relationships, notes, numbering and styles, each under a name or number of
// its own in the target.
class TMerge {
public:
    TMerge(TWordDocument::Impl& to, TWordDocument::Impl& from) : to_(to), from_(from) {}

    // The target's name of a part of the source, copied on first use. Pictures
    // that the target holds already are not copied again.
    std::string CopyPart(const std::string& part)
    {
        if (auto it = parts_.find(part); it != parts_.end()) return it->second;
        if (!from_.pkg.Has(part)) throw EWordError("\"" + from_.name + "\" belgesinde \"" + part + "\" bölümü yok.");
        const std::string type = from_.ContentTypeOf(part);
        const std::string ext = Extension(part);
        std::string fresh;
        if (IsXmlPartName(part)) {
            fresh = to_.FreshPartName(FolderOf(part), ext);
            parts_[part] = fresh;
            const std::string rels = RelsOf(part);
            if (from_.pkg.Has(rels)) {
                // Parts that link to parts that link on (a chart's workbook) are
                // followed only so far: a crafted chain must not exhaust the stack.
                struct TDepth {
                    int& depth;
                    explicit TDepth(int& d) : depth(d) { ++depth; }
                    ~TDepth() { --depth; }
                } nested(depth_);
                if (depth_ > MaxLinkDepth)
                    throw EWordError("\"" + from_.name +
                                     "\" Word belgesi okunamadı: bölümleri çok derin iç içe bağlı.");
                // Its own links are copied along and renumbered.
                auto xml = std::make_unique<pugi::xml_document>();
                xml->reset(from_.PartXml(part));
                ForEachElement(*xml, [&](pugi::xml_node n) { MapRelAttributes(n, part, fresh); });
                to_.ReplacePartXml(fresh, std::move(xml));
            } else if (from_.extra.count(part) != 0) {
                to_.pkg.SetPart(fresh, Serialize(*from_.extra.at(part)));
            } else {
                to_.pkg.SetPart(fresh, from_.pkg.SharedPart(part));
            }
        } else {
            const TDocxPackage::TBytes& bytes = from_.pkg.SharedPart(part);
            fresh = to_.SameBinaryPart(bytes);
            if (fresh.empty()) {
                fresh = to_.FreshPartName(FolderOf(part), ext);
                to_.pkg.SetPart(fresh, bytes);
                to_.IndexMedia(fresh);
            }
            parts_[part] = fresh;
        }
        to_.EnsureContentType(fresh, type);
        return fresh;
    }

    // The target's relationship id (of toOwner) for the source's id of fromOwner.
    std::string MapRel(const std::string& fromOwner, const std::string& toOwner, const std::string& oldId)
    {
        const std::string key = fromOwner + "\n" + toOwner + "\n" + oldId;
        if (auto it = rels_.find(key); it != rels_.end()) return it->second;
        auto& known = RelsOfSource(fromOwner);
        const auto rel = known.find(oldId);
        if (rel == known.end()) return oldId;
        const std::string type = rel->second.attribute("Type").value();
        const std::string mode = rel->second.attribute("TargetMode").value();
        std::string target = rel->second.attribute("Target").value();
        if (mode != "External") target = RelativeTarget(toOwner, CopyPart(ResolveTarget(FolderOf(fromOwner), target)));
        return rels_[key] = to_.AddRelationship(toOwner, type, target, mode.c_str());
    }

    void MapRelAttributes(pugi::xml_node n, const std::string& fromOwner, const std::string& toOwner)
    {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (IsRelAttribute(a)) a.set_value(MapRel(fromOwner, toOwner, a.value()).c_str());
    }

    // A part of the source found through its relationship type, adopted by the
    // target when the target has none of that type.
    void AdoptPartOfType(const char* typeWord, const std::function<void(pugi::xml_document&)>& clean = {})
    {
        const std::string type = std::string(kRelTypeBase) + typeWord;
        const std::string theirs = from_.TargetOfType(type);
        if (theirs.empty() || !from_.pkg.Has(theirs) || !to_.TargetOfType(type).empty()) return;
        std::string ours;
        if (clean) {
            // Cleaned of what points outside it, so it needs no links of its own.
            auto xml = std::make_unique<pugi::xml_document>();
            xml->reset(from_.PartXml(theirs));
            clean(*xml);
            ours = to_.FreshPartName(FolderOf(theirs), Extension(theirs));
            to_.ReplacePartXml(ours, std::move(xml));
            to_.EnsureContentType(ours, from_.ContentTypeOf(theirs));
        } else {
            ours = CopyPart(theirs);
        }
        to_.AddRelationship(kDocumentPart, type, RelativeTarget(kDocumentPart, ours), nullptr);
    }

private:
    std::map<std::string, pugi::xml_node>& RelsOfSource(const std::string& owner)
    {
        auto it = sourceRels_.find(owner);
        if (it == sourceRels_.end()) it = sourceRels_.emplace(owner, from_.Relationships(owner)).first;
        return it->second;
    }

    static constexpr int MaxLinkDepth = 16;

    TWordDocument::Impl& to_;
    TWordDocument::Impl& from_;
    int depth_ = 0;
    std::map<std::string, std::string> parts_;
    std::map<std::string, std::string> rels_;
    std::map<std::string, std::map<std::string, pugi::xml_node>> sourceRels_;
};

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

// Styles of New(): nothing a template's styles need to be kept apart from.
bool PlainStyles(const pugi::xml_document& styles)
{
    pugi::xml_node root = styles.document_element();
    for (pugi::xml_node c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        if (!Is(c, "style")) return false;
        if (std::string(AttrByLocal(c, "styleId").value()) != "Normal") return false;
        for (pugi::xml_node p : c.children())
            if (p.type() == pugi::node_element && !Is(p, "name")) return false;
    }
    return true;
}

} // namespace

TWordDocument::TWordDocument() : d_(std::make_unique<Impl>()) {}
TWordDocument::~TWordDocument() = default;
TWordDocument::TWordDocument(TWordDocument&&) noexcept = default;
TWordDocument& TWordDocument::operator=(TWordDocument&&) noexcept = default;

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
    w.d_->doc = Parse(w.d_->pkg.Part(kDocumentPart), kDocumentPart, name, limits);
    if (!w.d_->Body()) Refuse(name, "belgenin gövdesi yok.");
    w.GoToFirstPage();
    return w;
}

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

bool TWordDocument::ReplaceFirst(const std::string& find, const std::string& replacement, bool matchCase)
{
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const auto& p : paragraphs)
        if (ReplaceInParagraph(p, find, replacement, matchCase, 1) > 0) return true;
    return false;
}

void TWordDocument::GoToFirstPage()
{
    pugi::xml_node first = d_->Body().first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    d_->before = (first && !Is(first, "sectPr")) ? first : pugi::xml_node();
}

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

void TWordDocument::InsertFile(const std::string& path) { InsertDocument(Open(path, d_->limits)); }

void TWordDocument::InsertDocument(const TWordDocument& source)
{
    // Work on a copy of the other document, so it stays as it is; the parts'
    // bytes are shared, not copied.
    TWordDocument other = FromPackage(source.Package(), source.d_->name, source.d_->limits);
    Impl& from = *other.d_;
    Impl& to = *d_;
    pugi::xml_node body = from.Body();
    TMerge merge(to, from);
    MergeNamespaces(to.doc->document_element(), from.doc->document_element());

    // What the first template brings along and later ones share: its theme
    // (the fonts and colours its styles name), its layout settings, its fonts.
    merge.AdoptPartOfType("theme");
    merge.AdoptPartOfType("fontTable");
    merge.AdoptPartOfType("settings", CleanSettings);

    // Styles: a first template's styles become the document's own; a later
    // template's style that differs from one of the same name is renamed, so no
    // paper takes another template's look.
    const std::string fromStyles = from.TargetOfType(kStylesType);
    Impl::TStyleSet styleSet;
    std::vector<pugi::xml_node> stylesToAdd;
    pugi::xml_node toStylesRoot;
    bool addDefaults = false;
    pugi::xml_node fromDefaults;
    if (!fromStyles.empty() && from.pkg.Has(fromStyles)) {
        std::string ours = to.TargetOfType(kStylesType);
        if (ours.empty()) {
            ours = "word/styles.xml";
            to.PartXml(ours, kStylesXml);
            to.AddRelationship(kDocumentPart, kStylesType, "styles.xml", nullptr);
            to.EnsureContentType(ours, std::string(kContentTypeBase) + "styles+xml");
        }
        const std::string key = Serialize(from.PartXml(fromStyles));
        if (auto known = to.styleSets.find(key); known != to.styleSets.end()) {
            styleSet = known->second;
        } else if (PlainStyles(to.PartXml(ours, kStylesXml))) {
            auto xml = std::make_unique<pugi::xml_document>();
            xml->reset(from.PartXml(fromStyles));
            to.ReplacePartXml(ours, std::move(xml));
            to.styleSets[key] = styleSet;
        } else {
            pugi::xml_node dst = to.PartXml(ours, kStylesXml).document_element();
            pugi::xml_node src = from.PartXml(fromStyles).document_element();
            MergeNamespaces(dst, src);
            toStylesRoot = dst;
            fromDefaults = src.child("w:docDefaults");
            const pugi::xml_node toDefaults = dst.child("w:docDefaults");
            const bool sameDefaults = (fromDefaults ? Serialize(fromDefaults) : std::string()) ==
                                      (toDefaults ? Serialize(toDefaults) : std::string());
            addDefaults = !sameDefaults && fromDefaults;
            std::map<std::string, pugi::xml_node> have;
            for (pugi::xml_node s : dst.children("w:style")) have[AttrByLocal(s, "styleId").value()] = s;
            std::set<std::string> taken;
            for (const auto& [id, node] : have) taken.insert(id);
            for (pugi::xml_node s : src.children("w:style")) {
                const std::string id = AttrByLocal(s, "styleId").value();
                const auto mine = have.find(id);
                if (sameDefaults && mine != have.end() && Serialize(mine->second) == Serialize(s)) continue;
                std::string newId = id;
                if (!sameDefaults || mine != have.end())
                    for (int k = 2; taken.count(newId) != 0 || newId == id; ++k) newId = id + "_" + std::to_string(k);
                taken.insert(newId);
                if (newId != id) styleSet.renames[id] = newId;
                if (newId != id && std::string(AttrByLocal(s, "default").value()) == "1" &&
                    std::string(AttrByLocal(s, "type").value()) == "paragraph")
                    styleSet.defaultParagraph = newId;
                stylesToAdd.push_back(s);
            }
            to.styleSets[key] = styleSet;
        }
    }
    const auto renamed = [&](const char* id) -> const char* {
        const auto it = styleSet.renames.find(id);
        return it != styleSet.renames.end() ? it->second.c_str() : id;
    };

    // Numbering: every list of the other document gets fresh numbers here.
    std::map<int, int> numMap;
    const std::string otherNumbering = from.TargetOfType(kNumberingType);
    bool usesNumbering = false;
    ForEachElement(body, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    for (pugi::xml_node s : stylesToAdd)
        ForEachElement(s, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    if (usesNumbering && !otherNumbering.empty() && from.pkg.Has(otherNumbering)) {
        std::string ours = to.TargetOfType(kNumberingType);
        if (ours.empty()) {
            ours = "word/numbering.xml";
            to.PartXml(ours, kNumberingXml);
            to.AddRelationship(kDocumentPart, kNumberingType, "numbering.xml", nullptr);
            to.EnsureContentType(ours, std::string(kContentTypeBase) + "numbering+xml");
        }
        pugi::xml_node dst = to.PartXml(ours, kNumberingXml).document_element();
        pugi::xml_node src = from.PartXml(otherNumbering).document_element();
        MergeNamespaces(dst, src);
        int nextAbstract = MaxAttr(dst, "abstractNum", "abstractNumId") + 1;
        int nextNum = MaxAttr(dst, "num", "numId") + 1;
        std::map<int, int> abstractMap;
        pugi::xml_node firstNum = dst.child("w:num");
        for (pugi::xml_node a : src.children("w:abstractNum")) {
            const int old = AttrByLocal(a, "abstractNumId").as_int();
            abstractMap[old] = nextAbstract;
            pugi::xml_node copy = firstNum ? dst.insert_copy_before(a, firstNum) : dst.append_copy(a);
            AttrByLocal(copy, "abstractNumId").set_value(nextAbstract++);
            // A list definition linked to a style by id would clash; drop the link.
            copy.remove_child("w:nsid");
            ForEachElement(copy, [&](pugi::xml_node n) {
                if (Is(n, "pStyle") || Is(n, "styleLink") || Is(n, "numStyleLink")) {
                    pugi::xml_attribute v = AttrByLocal(n, "val");
                    v.set_value(renamed(v.value()));
                }
            });
        }
        for (pugi::xml_node num : src.children("w:num")) {
            const int old = AttrByLocal(num, "numId").as_int();
            numMap[old] = nextNum;
            pugi::xml_node copy = dst.append_copy(num);
            AttrByLocal(copy, "numId").set_value(nextNum++);
            pugi::xml_node an = copy.child("w:abstractNumId");
            if (auto it = abstractMap.find(an.attribute("w:val").as_int()); an && it != abstractMap.end())
                an.attribute("w:val").set_value(it->second);
        }
    }

    // The styles that the other document brings, under their names here.
    for (pugi::xml_node s : stylesToAdd) {
        pugi::xml_node copy = toStylesRoot.append_copy(s);
        const std::string id = AttrByLocal(copy, "styleId").value();
        const std::string newId = renamed(id.c_str());
        AttrByLocal(copy, "styleId").set_value(newId.c_str());
        if (newId != id) {
            copy.remove_attribute(AttrByLocal(copy, "default"));
            pugi::xml_attribute nameAttr = AttrByLocal(copy.child("w:name"), "val");
            if (nameAttr)
                nameAttr.set_value((std::string(nameAttr.value()) + " " + newId.substr(id.size() + 1)).c_str());
        }
        ForEachElement(copy, [&](pugi::xml_node n) {
            if (Is(n, "basedOn") || Is(n, "next") || Is(n, "link")) {
                pugi::xml_attribute v = AttrByLocal(n, "val");
                v.set_value(renamed(v.value()));
            }
            if (Is(n, "numId")) {
                pugi::xml_attribute v = AttrByLocal(n, "val");
                if (auto it = numMap.find(v.as_int()); it != numMap.end()) v.set_value(it->second);
            }
        });
        // The other template's document defaults go into its styles that rest on nothing else.
        if (addDefaults && !copy.child("w:basedOn")) {
            for (const char* kind : {"rPr", "pPr"}) {
                const pugi::xml_node defaults = fromDefaults.child((std::string("w:") + kind + "Default").c_str())
                                                    .child((std::string("w:") + kind).c_str());
                if (!defaults) continue;
                pugi::xml_node props = copy.child((std::string("w:") + kind).c_str());
                if (!props) props = InsertInOrder(copy, (std::string("w:") + kind).c_str(), kStyleOrder);
                const auto& order = std::string(kind) == "rPr" ? kRunPropsOrder : kParaPropsOrder;
                for (pugi::xml_node d : defaults.children())
                    if (d.type() == pugi::node_element && !props.child(d.name())) CopyInOrder(props, d, order);
            }
        }
    }

    // Drawing ids and bookmark ids must stay unique in the merged document.
    int nextDrawing = MaxAttr(to.Body(), "docPr", "id") + 1;
    std::map<std::string, int> bookmarkMap;
    int nextBookmark = std::max(MaxAttr(to.Body(), "bookmarkStart", "id"), MaxAttr(to.Body(), "bookmarkEnd", "id")) + 1;

    // Footnotes, endnotes and comments that the body refers to, under fresh numbers.
    std::map<std::string, std::map<std::string, std::string>> noteMaps; // kind -> old -> new
    std::vector<std::pair<std::string, std::string>> noteOwners;        // (source part, target part)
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
        }
        pugi::xml_node dst = to.PartXml(ours).document_element();
        MergeNamespaces(dst, src);
        int next = std::max(MaxAttr(dst, kind.entry + 2, "id"), 0) + 1;
        auto& map = noteMaps[kind.relType];
        for (pugi::xml_node e : src.children(kind.entry)) {
            const std::string id = AttrByLocal(e, "id").value();
            if (IsSpecialNote(e) || used.count(id) == 0 || map.count(id) != 0) continue;
            pugi::xml_node copy = dst.append_copy(e);
            AttrByLocal(copy, "id").set_value(next);
            map[id] = std::to_string(next++);
            ForEachElement(copy, [&](pugi::xml_node n) {
                merge.MapRelAttributes(n, theirs, ours);
                if (Is(n, "pStyle") || Is(n, "rStyle") || Is(n, "tblStyle")) {
                    pugi::xml_attribute v = AttrByLocal(n, "val");
                    v.set_value(renamed(v.value()));
                }
                if (Is(n, "numId")) {
                    pugi::xml_attribute v = AttrByLocal(n, "val");
                    if (auto it = numMap.find(v.as_int()); it != numMap.end()) v.set_value(it->second);
                }
                if (Is(n, "docPr")) AttrByLocal(n, "id").set_value(nextDrawing++);
            });
        }
        noteOwners.emplace_back(theirs, ours);
    }

    // The other document's page setup (paper, margins, columns, headers) for
    // what is inserted, when nothing after the selection has a setup of its own.
    const pugi::xml_node fromSection = [&] {
        pugi::xml_node last = body.last_child();
        while (last && last.type() != pugi::node_element) last = last.previous_sibling();
        return (last && Is(last, "sectPr")) ? last : pugi::xml_node();
    }();
    if (fromSection && to.FinalSection() && to.InFinalSection()) {
        const pugi::xml_node old = to.FinalSection();
        pugi::xml_node copy = to.Body().insert_copy_after(fromSection, old);
        to.Body().remove_child(old);
        ForEachElement(copy, [&](pugi::xml_node n) { merge.MapRelAttributes(n, kDocumentPart, kDocumentPart); });
        for (pugi::xml_attribute a = copy.first_attribute(); a; a = a.next_attribute())
            if (IsRelAttribute(a)) a.set_value(merge.MapRel(kDocumentPart, kDocumentPart, a.value()).c_str());
        // A section without a header or footer of some kind shows the one of the
        // section before it: a paper would carry another student's header.
        for (const char* kind : {"header", "footer"})
            for (const char* type : {"default", "first", "even"}) {
                const std::string ref = std::string(kind) + "Reference";
                const auto hasRef = [&](const pugi::xml_node& sect) {
                    for (pugi::xml_node c : sect.children())
                        if (Is(c, ref.c_str()) && std::string(AttrByLocal(c, "type").value()) == type) return true;
                    return false;
                };
                if (hasRef(copy)) continue;
                bool before = false;
                for (pugi::xml_node p : to.Body().children("w:p"))
                    before = before || hasRef(p.child("w:pPr").child("w:sectPr"));
                if (!before) continue;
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
                pugi::xml_node r = copy.prepend_child(("w:" + ref).c_str());
                r.append_attribute("w:type") = type;
                r.append_attribute("r:id") = id.c_str();
            }
        to.sectionOpen = true;
    }

    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element || Is(block, "sectPr")) continue;
        pugi::xml_node copy = to.InsertCopy(block);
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
        // A picture's own id follows its frame's.
        ForEachElement(copy, [&](pugi::xml_node n) {
            if (!Is(n, "cNvPr")) return;
            for (pugi::xml_node up = n.parent(); up; up = up.parent())
                if (Is(up, "inline") || Is(up, "anchor")) {
                    for (pugi::xml_node c : up.children())
                        if (Is(c, "docPr")) AttrByLocal(n, "id").set_value(AttrByLocal(c, "id").value());
                    break;
                }
        });
    }
}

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
    CommitFileByPath(path, [&](const std::string& temp) {
        pkg.WriteTo(temp, path);
        CheckFile(temp, path, own);
    });
}

std::string TWordDocument::Text() const
{
    std::string out;
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const auto& p : paragraphs) {
        Walk(p, [&](pugi::xml_node n) {
            if (Is(n, "p")) return false; // a nested paragraph's text is its own
            if (Is(n, "t")) out += n.text().get();
            if (Is(n, "br") && std::string(n.attribute("w:type").value()) == "page") out += '\f';
            return true;
        });
        const pugi::xml_node sect = p.child("w:pPr").child("w:sectPr");
        if (sect && StartsNewPage(sect)) out += '\f';
        out += '\n';
    }
    return out;
}

void TWordDocument::CheckFile(const std::string& path, const std::string& shownName, const TDocxLimits& limits)
{
    // The pictures are read through (their checksums tested) but not kept: the check needs their names only.
    CheckPackage(TDocxPackage::Read(path, limits, TDocxPackage::TBinaryParts::NamesOnly, shownName), shownName, limits);
}

void TWordDocument::CheckPackage(const TDocxPackage& package, const std::string& shownName, const TDocxLimits& limits)
{
    const auto broken = [&](const std::string& why) {
        throw EWordError("\"" + shownName + "\" Word belgesi bozuk yazıldı: " + why);
    };
    TWordDocument w = FromPackage(package, shownName, limits);
    Impl& d = *w.d_;
    const std::vector<std::string> names = package.Names();
    // Every part has a content type.
    for (const std::string& part : names)
        if (part != "[Content_Types].xml" && d.ContentTypeOf(part).empty())
            broken("\"" + part + "\" bölümünün içerik türü yok.");
    // Every relationship names a part that is there.
    std::map<std::string, std::set<std::string>> idsOf; // owner -> relationship ids
    for (const std::string& rels : names) {
        if (Extension(rels) != "rels") continue;
        const std::string owner = OwnerOfRels(rels);
        for (pugi::xml_node r : d.PartXml(rels).document_element().children()) {
            if (r.type() != pugi::node_element) continue;
            idsOf[owner].insert(r.attribute("Id").value());
            if (std::string(r.attribute("TargetMode").value()) == "External") continue;
            const std::string target = ResolveTarget(FolderOf(owner), r.attribute("Target").value());
            if (!package.Has(target))
                broken("\"" + (owner.empty() ? std::string("paket") : owner) + "\" bölümünün gösterdiği \"" + target +
                       "\" bölümü yok.");
        }
    }
    // Every relationship that a part uses exists, and every note that the text names.
    std::map<std::string, std::set<std::string>> notes; // kind -> ids present
    for (const TNoteKind& kind : kNoteKinds) {
        const std::string part = d.TargetOfType(std::string(kRelTypeBase) + kind.relType);
        if (part.empty() || !package.Has(part)) continue;
        for (pugi::xml_node e : d.PartXml(part).document_element().children(kind.entry))
            notes[kind.relType].insert(AttrByLocal(e, "id").value());
    }
    std::vector<std::string> owners{kDocumentPart};
    for (const std::string& part : d.StoryParts()) owners.push_back(part);
    for (const std::string& owner : owners) {
        const std::set<std::string>& ids = idsOf[owner];
        ForEachElement(d.PartXml(owner).document_element(), [&](pugi::xml_node n) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (IsRelAttribute(a) && *a.value() != '\0' && ids.count(a.value()) == 0)
                    broken("\"" + owner + "\" bölümündeki \"" + a.value() + "\" bağlantısı yok.");
            for (const TNoteKind& kind : kNoteKinds)
                if (IsNoteRef(n, kind) && notes[kind.relType].count(AttrByLocal(n, "id").value()) == 0)
                    broken("\"" + owner + "\" bölümünün gösterdiği " + AttrByLocal(n, "id").value() + " numaralı " +
                           (std::string(kind.relType) == "footnotes"  ? "dipnot"
                            : std::string(kind.relType) == "endnotes" ? "son not"
                                                                      : "açıklama") +
                           " yok.");
        });
    }
}
