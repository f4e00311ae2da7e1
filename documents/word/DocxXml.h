#pragma once
// The XML and package plumbing under the Word documents: walking and parsing
// parts within the limits, attributes by local name, part names and
// relationship targets, and the schema order of properties. Every walk is a
// loop, never a recursion.

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "DocxPackage.h"

namespace docx {

inline constexpr const char* kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr const char* kNumberingType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kDocumentRels = "word/_rels/document.xml.rels";
inline constexpr const char* kDocumentPart = "word/document.xml";
inline constexpr const char* kEmptyRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
inline constexpr const char* kContentTypeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
// The parts of a new document that have nothing in them yet.
inline constexpr const char* kStylesXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(</w:styles>)";
inline constexpr const char* kNumberingXml =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)";

// Local name of an element or attribute: what follows its prefix.
const char* LocalName(const char* name);
bool Is(const pugi::xml_node& n, const char* local);
std::string Lower(std::string s);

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

// Throws EWordError: the named document cannot be read, and why.
[[noreturn]] void Refuse(const std::string& name, const std::string& why);
// A part parsed, refused when it holds more elements or paragraphs than the
// limits allow or nests deeper than they allow.
std::unique_ptr<pugi::xml_document> Parse(const std::string& bytes, const std::string& part, const std::string& name,
                                          const TDocxLimits& limits);
std::string Serialize(const pugi::xml_node& node);
std::string Serialize(const pugi::xml_document& doc);

pugi::xml_attribute AttrByLocal(const pugi::xml_node& n, const char* local);
// Largest number among the given attribute of every element of that local name, 0 when none.
int MaxAttr(const pugi::xml_node& root, const char* local, const char* attrLocal);

// A part name's extension in lower case, empty when it has none.
std::string Extension(const std::string& path);
// The folder of a part with its slash ("word/"), empty at the package's root.
std::string FolderOf(const std::string& part);
// The relationships part of a part: "word/_rels/document.xml.rels".
std::string RelsOf(const std::string& part);
// The part that a relationships part belongs to; empty for the package's own.
std::string OwnerOfRels(const std::string& rels);
// A relationship's target as a part name, seen from a part in folder base.
std::string ResolveTarget(const std::string& base, const std::string& target);
// The target that names part seen from the part owner.
std::string RelativeTarget(const std::string& owner, const std::string& part);
bool IsRelAttribute(const pugi::xml_attribute& a);

// Namespace declarations of from's root that to's root lacks are added, and
// the prefixes that from marks ignorable are marked ignorable in to.
void MergeNamespaces(pugi::xml_node to, const pugi::xml_node& from);

// Schema order of the children of a style, of run properties and of paragraph
// properties: Word refuses a file whose properties stand in another order.
using TOrder = std::vector<const char*>;
extern const TOrder kStyleOrder;
extern const TOrder kRunPropsOrder;
extern const TOrder kParaPropsOrder;
std::size_t Rank(const char* name, const TOrder& order);
// The child that a new child of this name stands before, empty at the end.
pugi::xml_node PlaceFor(const pugi::xml_node& parent, const char* name, const TOrder& order);
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, const TOrder& order);
pugi::xml_node CopyInOrder(pugi::xml_node parent, const pugi::xml_node& node, const TOrder& order);

} // namespace docx
