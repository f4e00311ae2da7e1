/*
 * Helpers over pugixml trees of a Word package's XML parts. They match elements by local name
 * whatever the prefix, parse under limits, serialize, work out part names for relationships, merge
 * namespace declarations, and insert children in schema order. Parse takes untrusted bytes: it
 * refuses by a count of '<' before building anything, then walks the tree iteratively, counting
 * elements, paragraphs and depth. The part-name functions work on slash-separated names without a
 * leading slash. RelsOf and OwnerOfRels undo each other, and ResolveTarget and RelativeTarget
 * convert between relationship targets and part names. The TOrder tables give the child order that
 * InsertInOrder and CopyInOrder keep.
 */
#include "DocxXml.h"

#include "AsciiText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace docx {

// Local name of an element or attribute: what follows its prefix.
const char* LocalName(const char* name)
{
    // Uses the last colon: "w:p" gives "p", and a name with no colon is returned whole.
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

bool Is(const pugi::xml_node& n, const char* local)
{
    // Only elements match, and the prefix is ignored, so both "w:p" and "x:p" match "p".
    return n.type() == pugi::node_element && std::strcmp(LocalName(n.name()), local) == 0;
}

std::string Lower(std::string s) { return AsciiLowerText(s); }

void Refuse(const std::string& name, const std::string& why)
{
    throw EWordError("\"" + name + "\" Word belgesi okunamadı: " + why);
}

// A part parsed, refused when it holds more elements or paragraphs than the
// limits allow or nests deeper than they allow. The count of '<' bounds the
// elements before anything is built.
std::unique_ptr<pugi::xml_document> Parse(const std::string& bytes, const std::string& part, const std::string& name,
                                          const TDocxLimits& limits)
{
    // Each element with content has an opening and a closing tag, so half the '<' count is used.
    // With MaxElements at 1,000,000, 2,000,002 or more '<' are refused before parsing; the walk
    // below then counts exactly.
    const std::size_t tags = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<'));
    const std::string tooMany =
        "\"" + part + "\" bölümünde çok fazla öğe var (en çok " + std::to_string(limits.MaxElements) + ").";
    if (tags / 2 > limits.MaxElements) Refuse(name, tooMany);
    auto doc = std::make_unique<pugi::xml_document>();
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is its element's only
    // child, such as a run text holding a single space.
    if (!doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        Refuse(name, "\"" + part + "\" bölümü bozuk.");
    std::size_t elements = 0, paragraphs = 0, depth = 0;
    pugi::xml_node n = doc->first_child();
    // Top-level nodes are at depth 1, so the root element is checked at depth 1.
    depth = 1;
    while (n) {
        if (n.type() == pugi::node_element) {
            if (++elements > limits.MaxElements) Refuse(name, tooMany);
            if (Is(n, "p") && ++paragraphs > limits.MaxParagraphs)
                Refuse(name, "\"" + part + "\" bölümünde çok fazla paragraf var (en çok " +
                                 std::to_string(limits.MaxParagraphs) + ").");
            // Checked before descending. A child at depth MaxDepth+1 is refused as soon as the
            // walk reaches it.
            if (depth > limits.MaxDepth)
                Refuse(name, "\"" + part + "\" bölümünde öğeler çok derin iç içe (en çok " +
                                 std::to_string(limits.MaxDepth) + ").");
            // Only elements are descended into, and depth follows each step down.
            if (n.first_child()) {
                n = n.first_child();
                ++depth;
                continue;
            }
        }
        // Climbs until a node with a next sibling turns up, undoing depth on the way. Reaching the
        // document node means the walk is done.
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
    // format_raw adds no indentation or newlines, so whitespace in text comes out exactly as it
    // was held.
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::string Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // Unlike the node form, saving the document also writes an XML declaration when it has none,
    // which is pugixml's default without format_no_declaration.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_attribute AttrByLocal(const pugi::xml_node& n, const char* local)
{
    // Returns the first attribute whose local name matches, whatever its prefix. The empty
    // attribute returned when none matches reads as 0 through as_int.
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(LocalName(a.name()), local) == 0) return a;
    return {};
}

// Largest number among the given attribute of every element of that local name, 0 when none.
int MaxAttr(const pugi::xml_node& root, const char* local, const char* attrLocal)
{
    // Starting from 0, negative values never win, and values that are not numbers count as 0.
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
    // Only a dot after the last slash counts: "word/media.d/img" gives no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return Lower(path.substr(dot + 1));
}

// The folder of a part with its slash ("word/"), empty at the package's root.
std::string FolderOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    // "word/document.xml" gives "word/", and "a.xml" gives "".
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of a part: "word/_rels/document.xml.rels".
std::string RelsOf(const std::string& part)
{
    // An empty part gives "_rels/.rels", the package's own relationships.
    return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// The part that a relationships part belongs to; empty for the package's own.
std::string OwnerOfRels(const std::string& rels)
{
    const std::string folder = FolderOf(rels); // ".../_rels/"
    const std::string file = rels.substr(folder.size());
    // The folder must end in "_rels/". The last five characters of the file name are cut without
    // being compared to ".rels". "word/_rels/document.xml.rels" gives "word/document.xml", and
    // "_rels/.rels" gives "".
    if (folder.size() < 6 || folder.compare(folder.size() - 6, 6, "_rels/") != 0 || file.size() < 5) return {};
    return folder.substr(0, folder.size() - 6) + file.substr(0, file.size() - 5);
}

// A relationship's target as a part name, seen from a part in folder base.
std::string ResolveTarget(const std::string& base, const std::string& target)
{
    // A leading slash means the target is counted from the package's root, not from base.
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::stringstream bs(base);
    std::string piece;
    while (std::getline(bs, piece, '/'))
        if (!piece.empty()) parts.push_back(piece);
    std::stringstream ss(target);
    while (std::getline(ss, piece, '/')) {
        // ".." above the root is dropped silently. Base "word/" with target "../media/a.png" gives
        // "media/a.png".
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
    // With owner "word/document.xml", "word/media/a.png" gives "media/a.png", while
    // "customXml/item1.xml" gives "/customXml/item1.xml", which ResolveTarget reads from the root.
    // An owner at the root always gets absolute targets.
    if (!folder.empty() && part.compare(0, folder.size(), folder) == 0) return part.substr(folder.size());
    return "/" + part;
}

// Checks the literal "r:" prefix of the name, not the namespace it is bound to.
bool IsRelAttribute(const pugi::xml_attribute& a) { return std::strncmp(a.name(), "r:", 2) == 0; }

// Namespace declarations of from's root that to's root lacks are added, and
// the prefixes that from marks ignorable are marked ignorable in to.
void MergeNamespaces(pugi::xml_node to, const pugi::xml_node& from)
{
    for (pugi::xml_attribute a = from.first_attribute(); a; a = a.next_attribute()) {
        const std::string name = a.name();
        // A declaration is added only when to has none of the same name, the default "xmlns"
        // included. Existing declarations are kept even if their URIs differ.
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

// The child local names of a style, in the order these tables keep. An element's rank is its
// position in the list.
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
    // Names missing from the table rank after every listed name.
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
    // The copy carries node's attributes and children to the same place InsertInOrder would
    // choose.
    return at ? parent.insert_copy_before(node, at) : parent.append_copy(node);
}

} // namespace docx
