#include "DocxXml.h"
#include "WordInsertion.h"

namespace docx {

// Numbering: every list of the other document gets fresh numbers here.
void MergeNumbering(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    TWordDocument::Impl& from = x.from;
    const pugi::xml_node body = x.body;
    std::vector<pugi::xml_node>& stylesToAdd = x.stylesToAdd;
    std::map<int, int>& numMap = x.numMap;
    const auto renamed = [&x](const char* id) { return x.Renamed(id); };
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
}

} // namespace docx
