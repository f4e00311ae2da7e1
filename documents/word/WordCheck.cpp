#include <map>
#include <set>

#include "DocxXml.h"
#include "WordDocument.h"
#include "WordDocumentImpl.h"
#include "WordNotes.h"

using namespace docx;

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
