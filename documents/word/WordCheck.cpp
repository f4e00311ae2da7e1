#include <map>
#include <set>

#include "DocxXml.h"
#include "WordDocument.h"
#include "WordDocumentImpl.h"
#include "WordNotes.h"

using namespace docx;

namespace {

// What a relationship of this type brings into the document, for the message;
// empty for a hyperlink, which is only followed when a reader clicks it.
std::string LinkedKind(const std::string& type)
{
    const std::string base = kRelTypeBase;
    const std::string word = type.rfind(base, 0) == 0 ? type.substr(base.size()) : type.substr(type.rfind('/') + 1);
    if (word == "hyperlink") return {};
    if (word == "image") return "bir resim";
    if (word == "oleObject" || word == "package" || word == "control") return "bir nesne";
    if (word == "header") return "bir üst bilgi";
    if (word == "footer") return "bir alt bilgi";
    if (word == "attachedTemplate") return "bir belge şablonu";
    if (word == "subDocument") return "bir alt belge";
    return "bir bölüm";
}

// The fields that take in an outside file or address when they are updated.
bool IsLinkingField(std::string code)
{
    std::size_t at = code.find_first_not_of(" \t\r\n");
    if (at == std::string::npos) return false;
    code = code.substr(at, code.find_first_of(" \t\r\n\\\"", at) - at);
    for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return code == "INCLUDEPICTURE" || code == "INCLUDETEXT" || code == "LINK" || code == "DDE" || code == "DDEAUTO" ||
           code == "IMPORT";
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

[[noreturn]] void RefuseLink(const std::string& shownName, const std::string& kind, const std::string& target)
{
    const std::string shown = target.size() > 200 ? target.substr(0, 200) + "..." : target;
    const bool field = kind == "bir alan";
    throw EWordError("\"" + shownName + "\" şablonunda dosyanın dışından bağlanmış " + kind + " var: \"" + shown +
                     "\". Kağıtlar yalnız şablonun içindekilerle yapılır: " +
                     (field ? std::string("Word'de alanı seçip Ctrl+Shift+F9 ile bağlantısını kaldırın")
                            : std::string("resmi ya da nesneyi şablonun içine gömün (Word'de \"Dosyaya Bağla\" "
                                          "seçmeden ekleyin) ya da bağlantıyı kaldırın")) +
                     " ve şablonu yeniden kaydedin.");
}

} // namespace

void TWordDocument::CheckTemplate(const std::string& path, const std::string& shownName, const TDocxLimits& limits)
{
    CheckTemplatePackage(TDocxPackage::Read(path, limits, TDocxPackage::TBinaryParts::NamesOnly, shownName), shownName,
                         limits);
}

void TWordDocument::CheckTemplatePackage(const TDocxPackage& package, const std::string& shownName,
                                         const TDocxLimits& limits)
{
    // Links first: a template that reaches outside is refused for that, whatever else it holds.
    TWordDocument w = FromPackage(package, shownName, limits);
    Impl& d = *w.d_;
    for (const std::string& rels : package.Names()) {
        if (Extension(rels) != "rels") continue;
        for (pugi::xml_node r : d.PartXml(rels).document_element().children()) {
            if (r.type() != pugi::node_element || std::string(r.attribute("TargetMode").value()) != "External")
                continue;
            const std::string kind = LinkedKind(r.attribute("Type").value());
            if (!kind.empty()) RefuseLink(shownName, kind, r.attribute("Target").value());
        }
    }
    // Fields that would fetch a picture or a text when they are updated.
    std::vector<std::string> stories{kDocumentPart};
    for (const std::string& part : d.StoryParts()) stories.push_back(part);
    for (const std::string& part : stories) {
        if (part != kDocumentPart && !package.Has(part)) continue;
        std::vector<std::string> open; // the codes of the fields begun and not yet past their code
        ForEachElement(d.PartXml(part).document_element(), [&](pugi::xml_node n) {
            if (Is(n, "fldSimple")) {
                const std::string code = AttrByLocal(n, "instr").value();
                if (IsLinkingField(code)) RefuseLink(shownName, "bir alan", ShownCode(code));
            } else if (Is(n, "fldChar")) {
                const std::string type = AttrByLocal(n, "fldCharType").value();
                if (type == "begin") {
                    open.emplace_back();
                } else if (!open.empty() && (type == "separate" || type == "end")) {
                    if (IsLinkingField(open.back())) RefuseLink(shownName, "bir alan", ShownCode(open.back()));
                    open.pop_back();
                    if (type == "separate") open.emplace_back("\x01"); // the result: no code any more
                }
            } else if (Is(n, "instrText") && !open.empty() && open.back() != "\x01") {
                open.back() += n.text().get();
            }
        });
    }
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
