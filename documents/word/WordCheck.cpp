#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "DocxXml.h"
#include "OleStorage.h"
#include "WordDocument.h"
#include "WordDocumentImpl.h"
#include "WordFields.h"
#include "WordNotes.h"

using namespace docx;

namespace {

// Objects inside objects inside the template: deeper ones are refused unread. An
// embedded package is checked as the template is, so this bounds the check's
// one recursion.
constexpr int kMaxNesting = 3;

constexpr const char* kRelNamespaces[] = {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                                          "http://purl.oclc.org/ooxml/officeDocument/relationships"};
constexpr const char* kOfficeNamespace = "urn:schemas-microsoft-com:office:office";

bool IsExternal(const pugi::xml_node& r) { return SameTextAscii(r.attribute("TargetMode").value(), "External"); }

// A target that names an address or a path of the computer ("http://…", "file:…", "C:\…", "\\server\…"),
// whatever mode the relationship gives it.
bool NamesAnAddress(const std::string& target)
{
    const std::size_t colon = target.find(':');
    return (colon != std::string::npos && colon < target.find('/')) || target.rfind("\\\\", 0) == 0 ||
           target.rfind("//", 0) == 0;
}

// The last word of a relationship type: "image", "hyperlink" ...
std::string TypeWord(const std::string& type) { return type.substr(type.rfind('/') + 1); }

// What a relationship of this type brings into the document, for the message;
// empty for a hyperlink, which is only followed when a reader clicks it.
std::string LinkedKind(const std::string& type)
{
    const std::string word = TypeWord(type);
    if (word == "hyperlink") return {};
    if (word == "image") return "bir resim";
    if (word == "oleObject" || word == "package" || word == "control") return "bir nesne";
    if (word == "header") return "bir üst bilgi";
    if (word == "footer") return "bir alt bilgi";
    if (word == "attachedTemplate") return "bir belge şablonu";
    if (word == "subDocument") return "bir alt belge";
    if (word == "aFChunk") return "bir metin parçası";
    if (word == "externalLinkPath" || word == "externalLink") return "bir dış bağlantı";
    return "bir bölüm";
}

// What an element that uses a relationship takes in through it, for the message.
std::string UsedKind(const pugi::xml_node& n)
{
    const std::string local = LocalName(n.name());
    if (local == "blip" || local == "imagedata" || local == "fill" || local == "stroke" || local == "pict")
        return "bir resim";
    if (local == "OLEObject" || local == "control" || local == "object" || local == "oleObj") return "bir nesne";
    if (local == "headerReference") return "bir üst bilgi";
    if (local == "footerReference") return "bir alt bilgi";
    if (local == "attachedTemplate") return "bir belge şablonu";
    if (local == "subDoc") return "bir alt belge";
    if (local == "altChunk") return "bir metin parçası";
    return "bir bölüm";
}

// A field's code as written: up to 200 characters, for the message.
std::string ShownCode(std::string code)
{
    const std::size_t first = code.find_first_not_of(' ');
    code = first == std::string::npos ? std::string() : code.substr(first);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (code.size() > 200) code = code.substr(0, 200) + "...";
    return code;
}

std::string Shown(const std::string& text) { return text.size() > 200 ? text.substr(0, 200) + "..." : text; }

// Where in the template a thing stands: in the template itself, or inside an
// embedded object or a picture of it (outermost first).
struct TPlace {
    std::string shownName;
    struct TStep {
        std::string part;
        bool object; // an embedded object; else a picture
    };
    std::vector<TStep> path;

    TPlace Into(const std::string& part, bool object) const
    {
        TPlace inner = *this;
        inner.path.push_back({part, object});
        return inner;
    }
    bool InObject() const
    {
        return std::any_of(path.begin(), path.end(), [](const TStep& s) { return s.object; });
    }
    // "\"word/embeddings/a.docx\" gömülü nesnesinin içinde ", empty in the template itself.
    std::string Inside() const
    {
        std::string out;
        for (std::size_t i = 0; i < path.size(); ++i)
            out += "\"" + path[i].part + "\" " + (path[i].object ? "gömülü nesnesinin" : "resminin") +
                   (i + 1 < path.size() ? " içindeki " : " içinde ");
        return out;
    }
};

enum class TFix { Field, Embed };

[[noreturn]] void RefuseLink(const TPlace& at, const std::string& kind, const std::string& target, TFix fix)
{
    std::string advice;
    if (at.InObject())
        advice = "gömülü nesneyi açıp içindeki bağlantıyı kaldırın ya da nesneyi şablondan silin";
    else if (!at.path.empty())
        advice = "resmi PNG ya da JPEG olarak ekleyin ya da bağlantıyı resmin kendisinden kaldırın";
    else if (fix == TFix::Field)
        advice = "Word'de alanı seçip Ctrl+Shift+F9 ile bağlantısını kaldırın";
    else
        advice = "resmi ya da nesneyi şablonun içine gömün (Word'de \"Dosyaya Bağla\" seçmeden ekleyin) ya da "
                 "bağlantıyı kaldırın";
    throw EWordError("\"" + at.shownName + "\" şablonunda " + at.Inside() + "dosyanın dışından bağlanmış " + kind +
                     " var: \"" + Shown(target) + "\". Kağıtlar yalnız şablonun içindekilerle yapılır: " + advice +
                     " ve şablonu yeniden kaydedin.");
}

// Something whose content the check cannot read through, so cannot show to hold no link.
[[noreturn]] void RefuseUnchecked(const TPlace& at, const std::string& kind, const std::string& part)
{
    throw EWordError("\"" + at.shownName + "\" şablonunda " + at.Inside() + "içi denetlenemeyen " + kind + " var: \"" +
                     part +
                     "\". Kağıtlar yalnız şablonun içindekilerle yapılır: onu şablondan kaldırın ya da içeriğini "
                     "şablonun kendisine yapıştırın ve şablonu yeniden kaydedin.");
}

// The namespace that a prefix stands for at element n.
std::string NamespaceOf(pugi::xml_node n, const std::string& prefix)
{
    const std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    for (; n; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    return {};
}

// Whether attribute a of n names a relationship of the part (r:id, r:embed, r:link, o:relid ...).
bool IsRelationshipAttribute(const pugi::xml_node& n, const pugi::xml_attribute& a)
{
    const std::string name = a.name();
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return false;
    if (IsRelAttribute(a)) return true;
    const std::string ns = NamespaceOf(n, name.substr(0, colon));
    for (const char* r : kRelNamespaces)
        if (ns == r) return true;
    return ns == kOfficeNamespace && name.substr(colon + 1) == "relid";
}

// The first element under root that uses relationship id otherwise than as a
// link a reader clicks; empty when there is none.
pugi::xml_node UsedOtherwiseThanClicked(const pugi::xml_node& root, const std::string& id)
{
    static const char* const clicked[] = {"hyperlink", "hlinkClick", "hlinkHover", "hlinkMouseOver"};
    pugi::xml_node found;
    Walk(root, [&](pugi::xml_node n) {
        if (found) return false;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (id != a.value() || !IsRelationshipAttribute(n, a)) continue;
            const char* local = LocalName(n.name());
            if (std::none_of(std::begin(clicked), std::end(clicked),
                             [&](const char* c) { return std::strcmp(local, c) == 0; })) {
                found = n;
                return false;
            }
        }
        return true;
    });
    return found;
}

// A reference inside the picture itself: to one of its own elements ("#id"),
// or a raster picture written out in it ("data:image/png;base64,…").
bool StaysInside(std::string v)
{
    const std::size_t first = v.find_first_not_of(" \t\r\n");
    v = first == std::string::npos ? std::string() : v.substr(first);
    if (v.empty() || v.front() == '#') return true;
    static const char* const raster[] = {"data:image/png", "data:image/jpeg", "data:image/jpg",
                                         "data:image/gif", "data:image/bmp",  "data:image/webp"};
    for (const char* r : raster)
        if (StartsWithAscii(v, r) && v.size() > std::strlen(r) &&
            (v[std::strlen(r)] == ';' || v[std::strlen(r)] == ','))
            return true;
    return false;
}

// The first url(…) in a style text that leads out of the picture; empty when none.
std::string OutsideUrl(const std::string& text)
{
    for (std::size_t at = FindAscii(text, "url("); at != std::string::npos; at = FindAscii(text, "url(", at + 4)) {
        const std::size_t close = text.find(')', at + 4);
        std::string inner = text.substr(at + 4, close == std::string::npos ? std::string::npos : close - at - 4);
        inner.erase(std::remove_if(inner.begin(), inner.end(), [](char c) { return c == '"' || c == '\''; }),
                    inner.end());
        if (!StaysInside(inner)) return inner.empty() ? text.substr(at, 200) : inner;
    }
    return {};
}

// What an element of a picture drawing takes in through its address, for the message.
std::string SvgKind(const pugi::xml_node& n)
{
    const std::string local = LocalName(n.name());
    if (local == "image" || local == "feImage") return "bir resim";
    if (local == "use" || local == "tref" || local == "textPath") return "bir çizim";
    if (local == "script") return "bir betik";
    if (local == "font-face-uri") return "bir yazı tipi";
    return "bir dosya";
}

// The text from a declaration on to its end, for the message.
std::string Excerpt(const std::string& bytes, std::size_t at)
{
    const std::size_t end = bytes.find('>', at);
    return bytes.substr(at, end == std::string::npos ? 200 : std::min<std::size_t>(end + 1 - at, 200));
}

// Reads a template and everything embedded in it for what reaches outside.
class TOutsideCheck {
public:
    TOutsideCheck(const std::string& shownName, const TDocxLimits& limits)
        : shownName_(shownName), limits_(limits), budget_(limits.MaxTotalBytes)
    {}

    void Package(const TDocxPackage& pkg, const TPlace& at)
    {
        std::map<std::string, std::unique_ptr<pugi::xml_document>> parsed;
        const auto xml = [&](const std::string& part) -> pugi::xml_node {
            auto it = parsed.find(part);
            if (it == parsed.end()) it = parsed.emplace(part, ParseIn(pkg.Part(part), part, at)).first;
            return it->second->document_element();
        };
        const std::vector<std::string> names = pkg.Names();
        for (const std::string& rels : names)
            if (Extension(rels) == "rels") Relationships(pkg, rels, xml, at);
        for (const std::string& part : names)
            if (Extension(part) != "rels" && IsXmlPartName(part)) XmlPart(xml(part), part, at);
        for (const std::string& part : names)
            if (!IsXmlPartName(part)) BinaryPart(pkg.Part(part), part, at);
    }

private:
    template <class Xml>
    void Relationships(const TDocxPackage& pkg, const std::string& rels, Xml&& xml, const TPlace& at)
    {
        const std::string owner = OwnerOfRels(rels);
        for (pugi::xml_node r : xml(rels).children()) {
            if (r.type() != pugi::node_element) continue;
            const std::string type = r.attribute("Type").value();
            const std::string target = r.attribute("Target").value();
            if (IsExternal(r) || NamesAnAddress(target)) {
                const std::string kind = LinkedKind(type);
                if (!kind.empty()) RefuseLink(at, kind, target, TFix::Embed);
                // A hyperlink's relationship may serve only a link that a reader clicks.
                if (!owner.empty() && pkg.Has(owner) && IsXmlPartName(owner))
                    if (const pugi::xml_node user = UsedOtherwiseThanClicked(xml(owner), r.attribute("Id").value()))
                        RefuseLink(at, UsedKind(user), target, TFix::Embed);
            } else if (TypeWord(type) == "aFChunk") {
                // A chunk is taken into the text as it stands: only a Word package can be read through (below).
                const std::string part = ResolveTarget(FolderOf(owner), target);
                if (pkg.Has(part) && !IsZip(pkg.Part(part))) {
                    const std::string ext = AsciiUpperText(Extension(part));
                    RefuseUnchecked(at, "bir metin parçası (" + (ext.empty() ? std::string("altChunk") : ext) + ")",
                                    part);
                }
            }
        }
    }

    void XmlPart(const pugi::xml_node& root, const std::string& part, const TPlace& at)
    {
        // Fields that would fetch a picture or a text when they are updated, in every story of the part.
        for (const TFieldCode& f : FieldCodes({root}, true))
            if (f.kindFromField || IsLinkingFieldKind(FieldKind(f.code)))
                RefuseLink(at, "bir alan", ShownCode(f.code), TFix::Field);
        const std::string rootName = LocalName(root.name());
        if (rootName == "svg") Svg(pugi::xml_node(root), part, at.Into(part, false));
        // A workbook's links to other workbooks (DDE and OLE links hold no relationship) and its data connections.
        if (rootName == "externalLink") RefuseLink(at, "bir dış bağlantı", part, TFix::Embed);
        if (rootName == "connections" && root.first_child())
            RefuseLink(at, "bir veri bağlantısı", root.first_child().attribute("name").value(), TFix::Embed);
        ForEachElement(root, [&](pugi::xml_node n) {
            const char* local = LocalName(n.name());
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const char* attr = LocalName(a.name());
                // A VML picture may name its file directly.
                if ((std::strcmp(attr, "src") == 0 ||
                     (std::strcmp(attr, "href") == 0 && std::strcmp(local, "imagedata") == 0)) &&
                    !StaysInside(a.value()))
                    RefuseLink(at, "bir resim", a.value(), TFix::Embed);
            }
            if (std::strcmp(local, "f") == 0 && FindAscii(n.text().get(), "WEBSERVICE") != std::string::npos)
                RefuseLink(at, "bir formül", n.text().get(), TFix::Embed);
        });
    }

    void BinaryPart(const std::string& bytes, const std::string& part, const TPlace& at)
    {
        if (IsZip(bytes)) return Embedded(bytes, part, at);
        if (IsOleStorage(bytes)) return OleObject(bytes, part, at);
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
            static_cast<unsigned char>(bytes[1]) == 0x8B)
            RefuseUnchecked(at, "sıkıştırılmış bir resim (SVGZ)", part);
        if (bytes.size() >= 2 &&
            ((static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ||
             (static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF)))
            RefuseUnchecked(at, "UTF-16 yazılmış bir resim ya da metin", part);
        // A drawing written as XML (SVG), whatever the part's name says: a reader knows it by its content.
        std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
        while (start < bytes.size() && IsAsciiSpace(bytes[start])) ++start;
        if (start < bytes.size() && bytes[start] == '<') {
            const TPlace inPicture = at.Into(part, false);
            if (const std::size_t d = FindAscii(bytes, "<!DOCTYPE"); d != std::string::npos)
                RefuseLink(inPicture, "bir belge tanımı (DOCTYPE)", Excerpt(bytes, d), TFix::Embed);
            if (const std::size_t d = FindAscii(bytes, "<!ENTITY"); d != std::string::npos)
                RefuseLink(inPicture, "bir belge tanımı (ENTITY)", Excerpt(bytes, d), TFix::Embed);
            if (const std::size_t d = FindAscii(bytes, "<?xml-stylesheet"); d != std::string::npos)
                RefuseLink(inPicture, "bir stil sayfası", Excerpt(bytes, d), TFix::Embed);
            std::unique_ptr<pugi::xml_document> doc;
            try {
                doc = Parse(bytes, part, shownName_, limits_);
            } catch (const EWordError&) {
                RefuseUnchecked(at, "okunamayan bir resim ya da metin", part);
            }
            Svg(doc->document_element(), part, inPicture);
        }
    }

    // A drawing (SVG) takes nothing from outside: no picture, drawing, style or font by address.
    void Svg(const pugi::xml_node& root, const std::string& /*part*/, const TPlace& at)
    {
        const auto visit = [&](pugi::xml_node n) {
            const char* local = LocalName(n.name());
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const char* attr = LocalName(a.name());
                // A link a reader clicks (<a href>) is followed only then, as a hyperlink of the text.
                if ((std::strcmp(attr, "href") == 0 || std::strcmp(attr, "src") == 0) && std::strcmp(local, "a") != 0 &&
                    !StaysInside(a.value()))
                    RefuseLink(at, SvgKind(n), a.value(), TFix::Embed);
                if (const std::string url = OutsideUrl(a.value()); !url.empty())
                    RefuseLink(at, "bir resim ya da stil", url, TFix::Embed);
            }
            for (pugi::xml_node t = n.first_child(); t; t = t.next_sibling()) {
                if (t.type() != pugi::node_pcdata && t.type() != pugi::node_cdata) continue;
                const std::string text = t.value();
                if (std::strcmp(local, "style") == 0) {
                    if (const std::string url = OutsideUrl(text); !url.empty())
                        RefuseLink(at, "bir resim ya da stil", url, TFix::Embed);
                    if (const std::size_t i = FindAscii(text, "@import"); i != std::string::npos)
                        RefuseLink(at, "bir stil sayfası", text.substr(i, 200), TFix::Embed);
                }
            }
        };
        visit(root);
        ForEachElement(root, visit);
    }

    // An object embedded as a package of parts (a Word document, a workbook, a presentation): read through as
    // the template is, within what is left of the template's limits.
    void Embedded(const std::string& bytes, const std::string& part, const TPlace& at)
    {
        const TPlace inside = at.Into(part, true);
        if (static_cast<int>(inside.path.size()) > kMaxNesting)
            RefuseUnchecked(at, "çok iç içe gömülü bir nesne", part);
        TDocxLimits limits = limits_;
        limits.MaxTotalBytes = std::min(limits.MaxTotalBytes, budget_);
        TDocxPackage nested;
        try {
            nested = TDocxPackage::AnyFromBytes(bytes, part, limits);
        } catch (const EWordError&) {
            RefuseUnchecked(at, "okunamayan gömülü bir nesne", part);
        }
        std::uint64_t size = 0;
        for (const std::string& name : nested.Names()) size += nested.Part(name).size();
        budget_ -= std::min(budget_, size);
        Package(nested, inside);
    }

    // An OLE object (a compound file): its own streams are not read, but what it is and whether it links is
    // written in its directory.
    void OleObject(const std::string& bytes, const std::string& part, const TPlace& at)
    {
        const auto entries = OleStorageEntries(bytes);
        if (!entries) RefuseUnchecked(at, "okunamayan gömülü bir nesne (OLE)", part);
        static const std::pair<const char*, const char*> documents[] = {
            {"WordDocument", "gömülü bir Word 97-2003 belgesi"},
            {"Workbook", "gömülü bir Excel çalışma kitabı"},
            {"Book", "gömülü bir Excel çalışma kitabı"},
            {"PowerPoint Document", "gömülü bir PowerPoint sunusu"},
            {"Package", "gömülü bir Office belgesi"},
            {"EmbeddedOdf", "gömülü bir OpenDocument belgesi"}};
        for (const TOleEntry& e : *entries) {
            // The object's own data stream: 20 bytes for an embedded object, a moniker (the
            // linked file's name) after them for a linked one.
            if (e.stream && e.name == "\x01Ole" && e.size > 20)
                RefuseLink(at, "bir nesne (OLE bağlantısı)", part, TFix::Embed);
            for (const auto& [stream, kind] : documents)
                if (SameTextAscii(e.name, stream)) RefuseUnchecked(at, kind, part);
        }
    }

    static bool IsZip(const std::string& bytes)
    {
        return bytes.rfind("PK\x03\x04", 0) == 0 || bytes.rfind("PK\x05\x06", 0) == 0;
    }

    std::unique_ptr<pugi::xml_document> ParseIn(const std::string& bytes, const std::string& part, const TPlace& at)
    {
        if (at.path.empty()) return Parse(bytes, part, shownName_, limits_);
        try {
            return Parse(bytes, part, shownName_, limits_);
        } catch (const EWordError&) {
            RefuseUnchecked(at, "okunamayan bir bölüm", part);
        }
    }

    std::string shownName_;
    TDocxLimits limits_;
    std::uint64_t budget_; // unpacked bytes that embedded packages may still take
};

} // namespace

void TWordDocument::CheckTemplate(const std::string& path, const std::string& shownName, const TDocxLimits& limits)
{
    // The pictures and objects are kept: the check reads through what the template embeds.
    CheckTemplatePackage(TDocxPackage::Read(path, limits, TDocxPackage::TBinaryParts::Keep, shownName), shownName,
                         limits);
}

// Links first (a template that reaches outside is refused for that, whatever else it holds), then the
// checks of a written file.
void TWordDocument::CheckTemplatePackage(const TDocxPackage& package, const std::string& shownName,
                                         const TDocxLimits& limits)
{
    TOutsideCheck(shownName, limits).Package(package, TPlace{shownName, {}});
    CheckPackage(package, shownName, limits);
}

void TWordDocument::CheckFile(const std::string& path, const std::string& shownName, const TDocxLimits& limits)
{
    // The pictures are read through (their checksums tested) but not kept: the check needs their names only.
    CheckPackage(TDocxPackage::Read(path, limits, TDocxPackage::TBinaryParts::NamesOnly, shownName), shownName, limits);
}

void TWordDocument::CheckPackage(const TDocxPackage& package, const std::string& shownName, const TDocxLimits& limits)
{
    const auto broken = [&](const std::string& why) {
        throw EWordError("\"" + shownName + "\" Word belgesi bozuk: " + why);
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
            if (IsExternal(r)) continue;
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
