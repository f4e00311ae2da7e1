#include "WordDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "FileUtil.h"

namespace {

constexpr const char* kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kNumberingType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kDocumentRels = "word/_rels/document.xml.rels";
constexpr const char* kDocumentPart = "word/document.xml";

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

std::unique_ptr<pugi::xml_document> Parse(const std::string& bytes, const std::string& part)
{
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        throw EWordError("Word belgesinin \"" + part + "\" bölümü okunamadı.");
    return doc;
}

std::string Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Local name of an element or attribute: what follows its prefix.
std::string LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

bool Is(const pugi::xml_node& n, const char* local)
{
    return n.type() == pugi::node_element && LocalName(n.name()) == local;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The w:t nodes of a paragraph in order, leaving out paragraphs nested inside it (text boxes).
void CollectTexts(const pugi::xml_node& node, std::vector<pugi::xml_node>& out)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (Is(c, "p")) continue;
        if (Is(c, "t")) {
            out.push_back(c);
            continue;
        }
        CollectTexts(c, out);
    }
}

void CollectParagraphs(const pugi::xml_node& node, std::vector<pugi::xml_node>& out)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (Is(c, "p")) out.push_back(c);
        CollectParagraphs(c, out);
    }
}

void SetText(pugi::xml_node t, const std::string& text)
{
    t.text().set(text.c_str());
    if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

int ReplaceInParagraph(const pugi::xml_node& p, const std::string& find, const std::string& replacement, bool matchCase,
                       int limit)
{
    std::vector<pugi::xml_node> ts;
    CollectTexts(p, ts);
    if (ts.empty() || find.empty()) return 0;
    std::vector<std::string> texts;
    for (const auto& t : ts) texts.emplace_back(t.text().get());
    const std::string needle = matchCase ? find : Lower(find);
    int count = 0;
    std::size_t from = 0;
    while (limit < 0 || count < limit) {
        std::string joined;
        std::vector<std::size_t> starts;
        for (const auto& s : texts) {
            starts.push_back(joined.size());
            joined += s;
        }
        const std::size_t pos = (matchCase ? joined : Lower(joined)).find(needle, from);
        if (pos == std::string::npos) break;
        const std::size_t end = pos + find.size(); // one past the occurrence
        std::size_t i = 0;
        while (i + 1 < texts.size() && starts[i + 1] <= pos) ++i;
        // Skip empty pieces at the start so the replacement lands in a run that holds text.
        while (i + 1 < texts.size() && texts[i].empty()) ++i;
        std::size_t j = i;
        while (j + 1 < texts.size() && starts[j + 1] < end) ++j;
        const std::size_t inI = pos - starts[i];
        if (i == j) {
            texts[i] = texts[i].substr(0, inI) + replacement + texts[i].substr(end - starts[i]);
            SetText(ts[i], texts[i]);
        } else {
            texts[i] = texts[i].substr(0, inI) + replacement;
            SetText(ts[i], texts[i]);
            for (std::size_t k = i + 1; k < j; ++k) {
                texts[k].clear();
                SetText(ts[k], texts[k]);
            }
            texts[j] = texts[j].substr(end - starts[j]);
            SetText(ts[j], texts[j]);
        }
        from = pos + replacement.size();
        ++count;
    }
    return count;
}

// Largest number among the given attribute of every element of that local name, 0 when none.
int MaxAttr(const pugi::xml_node& root, const char* local, const char* attrLocal)
{
    int best = 0;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (Is(n, local))
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (LocalName(a.name()) == attrLocal) best = std::max(best, a.as_int());
        best = std::max(best, MaxAttr(n, local, attrLocal));
    }
    return best;
}

template <class F>
void ForEachElement(const pugi::xml_node& root, F&& f)
{
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        f(n);
        ForEachElement(n, f);
    }
}

pugi::xml_attribute AttrByLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (LocalName(a.name()) == local) return a;
    return {};
}

std::string Extension(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return Lower(path.substr(dot + 1));
}

// Resolves a relationship target of a part in word/ to a part name.
std::string ResolveTarget(const std::string& target)
{
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::vector<std::string> parts{"word"};
    std::stringstream ss(target);
    std::string piece;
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

} // namespace

struct TWordDocument::Impl {
    TDocxPackage pkg;
    std::string name;
    std::unique_ptr<pugi::xml_document> doc;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> extra; // headers, footers, styles, rels ...
    pugi::xml_node before; // the selection: insert before this block; empty = at the end of the body

    pugi::xml_node Body() const { return doc->document_element().child("w:body"); }

    pugi::xml_document& PartXml(const std::string& part, const char* emptyXml = nullptr)
    {
        auto it = extra.find(part);
        if (it != extra.end()) return *it->second;
        if (!pkg.Has(part)) {
            if (emptyXml == nullptr) throw EWordError("Word belgesinde \"" + part + "\" bölümü yok.");
            pkg.SetPart(part, emptyXml);
        }
        auto [pos, inserted] = extra.emplace(part, Parse(pkg.Part(part), part));
        return *pos->second;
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

    std::vector<std::string> HeaderFooterParts() const
    {
        std::vector<std::string> out;
        for (const auto& [part, bytes] : pkg.Parts())
            if (part.rfind("word/header", 0) == 0 || part.rfind("word/footer", 0) == 0)
                if (part.size() > 4 && part.substr(part.size() - 4) == ".xml") out.push_back(part);
        return out;
    }

    // Adds a relationship of the document and returns its id.
    std::string AddRelationship(const std::string& type, const std::string& target, const char* targetMode)
    {
        pugi::xml_document& rels = PartXml(
            kDocumentRels,
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)");
        std::set<std::string> ids;
        for (pugi::xml_node r : rels.document_element().children()) ids.insert(r.attribute("Id").value());
        int k = 1;
        while (ids.count("rId" + std::to_string(k)) != 0) ++k;
        const std::string id = "rId" + std::to_string(k);
        pugi::xml_node r = rels.document_element().append_child("Relationship");
        r.append_attribute("Id") = id.c_str();
        r.append_attribute("Type") = type.c_str();
        r.append_attribute("Target") = target.c_str();
        if (targetMode != nullptr && *targetMode != '\0') r.append_attribute("TargetMode") = targetMode;
        return id;
    }

    std::string TargetOfType(const std::string& type)
    {
        if (!pkg.Has(kDocumentRels)) return {};
        for (pugi::xml_node r : PartXml(kDocumentRels).document_element().children())
            if (type == r.attribute("Type").value()) return ResolveTarget(r.attribute("Target").value());
        return {};
    }

    void EnsureContentType(const std::string& part, const std::string& ext, const std::string& type)
    {
        pugi::xml_document& ct = PartXml("[Content_Types].xml");
        pugi::xml_node types = ct.document_element();
        if (!ext.empty()) {
            for (pugi::xml_node d : types.children("Default"))
                if (Lower(d.attribute("Extension").value()) == ext) return;
            pugi::xml_node d = types.prepend_child("Default");
            d.append_attribute("Extension") = ext.c_str();
            d.append_attribute("ContentType") = type.c_str();
            return;
        }
        const std::string name = "/" + part;
        for (pugi::xml_node o : types.children("Override"))
            if (name == o.attribute("PartName").value()) return;
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName") = name.c_str();
        o.append_attribute("ContentType") = type.c_str();
    }

    std::string FreshPartName(const std::string& folder, const std::string& ext) const
    {
        for (int k = 1;; ++k) {
            std::string name = folder + "inserted" + std::to_string(k) + (ext.empty() ? "" : "." + ext);
            if (!pkg.Has(name)) return name;
        }
    }
};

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

TWordDocument TWordDocument::Open(const std::string& path) { return FromPackage(TDocxPackage::Read(path), path); }

TWordDocument TWordDocument::FromPackage(TDocxPackage package, const std::string& name)
{
    TWordDocument w;
    w.d_->pkg = std::move(package);
    w.d_->name = name;
    w.d_->doc = Parse(w.d_->pkg.Part(kDocumentPart), kDocumentPart);
    if (!w.d_->Body()) throw EWordError("\"" + name + "\" belgesinin gövdesi yok.");
    w.GoToFirstPage();
    return w;
}

int TWordDocument::ReplaceAll(const std::string& find, const std::string& replacement, bool matchCase)
{
    int count = 0;
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const std::string& part : d_->HeaderFooterParts())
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
    pugi::xml_document tmp;
    tmp.load_string(
        R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:r><w:br w:type="page"/></w:r></w:p>)");
    pugi::xml_node p = d_->InsertCopy(tmp.document_element());
    p.remove_attribute("xmlns:w");
}

void TWordDocument::InsertFile(const std::string& path) { InsertDocument(Open(path)); }

void TWordDocument::InsertDocument(const TWordDocument& source)
{
    // Work on a copy of the other body, so the other document stays as it is.
    TWordDocument other = FromPackage(source.Package(), source.d_->name);
    pugi::xml_node body = other.d_->Body();

    // Relationships (pictures, links): copied under fresh part names and ids.
    std::map<std::string, pugi::xml_node> otherRels;
    if (other.d_->pkg.Has(kDocumentRels))
        for (pugi::xml_node r : other.d_->PartXml(kDocumentRels).document_element().children())
            otherRels[r.attribute("Id").value()] = r;
    std::map<std::string, std::string> relMap;
    const auto mapRel = [&](const std::string& oldId) -> std::string {
        if (auto it = relMap.find(oldId); it != relMap.end()) return it->second;
        auto rel = otherRels.find(oldId);
        if (rel == otherRels.end()) return oldId;
        const std::string type = rel->second.attribute("Type").value();
        const std::string mode = rel->second.attribute("TargetMode").value();
        std::string target = rel->second.attribute("Target").value();
        if (mode != "External") {
            const std::string part = ResolveTarget(target);
            if (!other.d_->pkg.Has(part)) return relMap[oldId] = oldId;
            const std::string ext = Extension(part);
            const std::string slash = part.substr(0, part.rfind('/') + 1);
            const std::string fresh = d_->FreshPartName(slash, ext);
            d_->pkg.SetPart(fresh, other.d_->pkg.Part(part));
            // The content type of the copied part, from the other package.
            pugi::xml_document& ct = other.d_->PartXml("[Content_Types].xml");
            std::string type2;
            for (pugi::xml_node o : ct.document_element().children("Override"))
                if (("/" + part) == o.attribute("PartName").value()) type2 = o.attribute("ContentType").value();
            if (!type2.empty()) {
                d_->EnsureContentType(fresh, {}, type2);
            } else {
                for (pugi::xml_node df : ct.document_element().children("Default"))
                    if (Lower(df.attribute("Extension").value()) == ext) type2 = df.attribute("ContentType").value();
                if (!type2.empty()) d_->EnsureContentType(fresh, ext, type2);
            }
            target = fresh.substr(std::string("word/").size());
        }
        return relMap[oldId] = d_->AddRelationship(type, target, mode.c_str());
    };

    // Numbering: every list of the other document gets fresh numbers here.
    std::map<int, int> numMap;
    const std::string otherNumbering = other.d_->TargetOfType(kNumberingType);
    bool usesNumbering = false;
    ForEachElement(body, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    if (usesNumbering && !otherNumbering.empty() && other.d_->pkg.Has(otherNumbering)) {
        std::string ours = d_->TargetOfType(kNumberingType);
        if (ours.empty()) {
            ours = "word/numbering.xml";
            d_->PartXml(ours, kNumberingXml);
            d_->AddRelationship(kNumberingType, "numbering.xml", nullptr);
            d_->EnsureContentType(ours, {},
                                  "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
        }
        pugi::xml_node dst = d_->PartXml(ours, kNumberingXml).document_element();
        pugi::xml_node src = other.d_->PartXml(otherNumbering).document_element();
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

    // Styles the other document has and this one lacks.
    const std::string otherStyles = other.d_->TargetOfType(kStylesType);
    if (!otherStyles.empty() && other.d_->pkg.Has(otherStyles)) {
        std::string ours = d_->TargetOfType(kStylesType);
        if (ours.empty()) {
            ours = "word/styles.xml";
            d_->PartXml(ours, kStylesXml);
            d_->AddRelationship(kStylesType, "styles.xml", nullptr);
        }
        pugi::xml_node dst = d_->PartXml(ours, kStylesXml).document_element();
        std::set<std::string> have;
        for (pugi::xml_node s : dst.children("w:style")) have.insert(s.attribute("w:styleId").value());
        for (pugi::xml_node s : other.d_->PartXml(otherStyles).document_element().children("w:style"))
            if (have.insert(s.attribute("w:styleId").value()).second) dst.append_copy(s).remove_attribute("w:default");
    }

    // Drawing ids and bookmark ids must stay unique in the merged document.
    int nextDrawing = MaxAttr(d_->Body(), "docPr", "id") + 1;
    std::map<std::string, int> bookmarkMap;
    int nextBookmark =
        std::max(MaxAttr(d_->Body(), "bookmarkStart", "id"), MaxAttr(d_->Body(), "bookmarkEnd", "id")) + 1;

    pugi::xml_node last;
    for (pugi::xml_node block = body.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element || Is(block, "sectPr")) continue;
        pugi::xml_node copy = d_->InsertCopy(block);
        ForEachElement(copy, [&](pugi::xml_node n) {
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const std::string name = a.name();
                if (name.rfind("r:", 0) == 0) a.set_value(mapRel(a.value()).c_str());
            }
            if (Is(n, "docPr")) AttrByLocal(n, "id").set_value(nextDrawing++);
            if (Is(n, "numId")) {
                pugi::xml_attribute v = AttrByLocal(n, "val");
                if (auto it = numMap.find(v.as_int()); it != numMap.end()) v.set_value(it->second);
            }
            if (Is(n, "bookmarkStart") || Is(n, "bookmarkEnd")) {
                pugi::xml_attribute id = AttrByLocal(n, "id");
                auto [it, fresh] = bookmarkMap.emplace(id.value(), nextBookmark);
                if (fresh) ++nextBookmark;
                id.set_value(it->second);
            }
        });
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
        last = copy;
    }
    (void)last;
}

TDocxPackage TWordDocument::Package() const
{
    TDocxPackage pkg = d_->pkg;
    pkg.SetPart(kDocumentPart, Serialize(*d_->doc));
    for (const auto& [part, xml] : d_->extra) pkg.SetPart(part, Serialize(*xml));
    return pkg;
}

void TWordDocument::SaveAs(const std::string& path) const { WriteFileAtomic(path, Package().ToBytes()); }

std::string TWordDocument::Text() const
{
    std::string out;
    std::vector<pugi::xml_node> paragraphs;
    CollectParagraphs(d_->Body(), paragraphs);
    for (const auto& p : paragraphs) {
        ForEachElement(p, [&](pugi::xml_node n) {
            if (Is(n, "t")) {
                // Only the paragraph's own text, not a nested paragraph's.
                for (pugi::xml_node up = n.parent(); up; up = up.parent())
                    if (Is(up, "p")) {
                        if (up == p) out += n.text().get();
                        break;
                    }
            }
            if (Is(n, "br") && std::string(n.attribute("w:type").value()) == "page") out += '\f';
        });
        out += '\n';
    }
    return out;
}
