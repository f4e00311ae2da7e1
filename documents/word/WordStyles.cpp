#include <set>

#include "DocxXml.h"
#include "WordInsertion.h"

namespace docx {

namespace {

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

// Styles: a first template's styles become the document's own; a later
// template's style that differs from one of the same name is renamed, so no
// paper takes another template's look.
void MergeStyles(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    TWordDocument::Impl& from = x.from;
    TWordDocument::Impl::TStyleSet& styleSet = x.styleSet;
    std::vector<pugi::xml_node>& stylesToAdd = x.stylesToAdd;
    pugi::xml_node& toStylesRoot = x.toStylesRoot;
    bool& addDefaults = x.addDefaults;
    pugi::xml_node& fromDefaults = x.fromDefaults;
    const std::string fromStyles = from.TargetOfType(kStylesType);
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
            x.adoptedStyles = to.PartXml(ours).document_element();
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
}

// The styles that the other document brings, under their names here.
void AddStyles(TInsertion& x)
{
    std::vector<pugi::xml_node>& stylesToAdd = x.stylesToAdd;
    pugi::xml_node& toStylesRoot = x.toStylesRoot;
    bool& addDefaults = x.addDefaults;
    pugi::xml_node& fromDefaults = x.fromDefaults;
    std::map<int, int>& numMap = x.numMap;
    const auto renamed = [&x](const char* id) { return x.Renamed(id); };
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
}

} // namespace docx
