/*
 * Carries the list definitions that inserted text needs from the source's numbering part into the
 * target's under fresh ids, then gives each list of the inserted paragraphs an instance of its own
 * that restarts every level. MergeNumbering records source to target list ids in x.numMap and
 * renumbers adopted styles' lists itself. RestartLists then works only on the target's numbering
 * part, walking x.inserted; paragraphs that get a list only from their style have it written onto
 * them directly.
 */
#include <cstring>
#include <set>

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
    // Numbering is needed when any numId turns up in the body, in the styles to add or in adopted
    // styles.
    ForEachElement(body, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    for (pugi::xml_node s : stylesToAdd)
        ForEachElement(s, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    // Styles taken over whole number their lists too.
    if (x.adoptedStyles)
        ForEachElement(x.adoptedStyles, [&](pugi::xml_node n) { usesNumbering = usesNumbering || Is(n, "numId"); });
    // Nothing is copied when no list is used or the source has no numbering part.
    if (usesNumbering && !otherNumbering.empty() && from.pkg.Has(otherNumbering)) {
        std::string ours = to.TargetOfType(kNumberingType);
        if (ours.empty()) {
            // A target without numbering gets a part from kNumberingXml, linked from the document
            // part by a relative target.
            ours = "word/numbering.xml";
            to.PartXml(ours, kNumberingXml);
            to.AddRelationship(kDocumentPart, kNumberingType, "numbering.xml", nullptr);
            to.EnsureContentType(ours, std::string(kContentTypeBase) + "numbering+xml");
        }
        pugi::xml_node dst = to.PartXml(ours, kNumberingXml).document_element();
        pugi::xml_node src = from.PartXml(otherNumbering).document_element();
        MergeNamespaces(dst, src);
        // Fresh ids start above the target's highest: with abstract definitions 0 to 3 there, the
        // source's get 4, 5 and so on.
        int nextAbstract = MaxAttr(dst, "abstractNum", "abstractNumId") + 1;
        int nextNum = MaxAttr(dst, "num", "numId") + 1;
        std::map<int, int> abstractMap;
        // Definitions go in before the first num, keeping every definition ahead of the lists;
        // with no num they are appended.
        pugi::xml_node firstNum = dst.child("w:num");
        for (pugi::xml_node a : src.children("w:abstractNum")) {
            const int old = AttrByLocal(a, "abstractNumId").as_int();
            abstractMap[old] = nextAbstract;
            pugi::xml_node copy = firstNum ? dst.insert_copy_before(a, firstNum) : dst.append_copy(a);
            AttrByLocal(copy, "abstractNumId").set_value(nextAbstract++);
            // A list definition linked to a style by id would clash; drop the link.
            copy.remove_child("w:nsid");
            // Style names inside the definition take the names those styles were given in the
            // target.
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
            // A list pointing to a definition the source does not have keeps its id.
            if (auto it = abstractMap.find(an.attribute("w:val").as_int()); an && it != abstractMap.end())
                an.attribute("w:val").set_value(it->second);
        }
        // Adopted styles keep numIds that are not in the map.
        if (x.adoptedStyles)
            ForEachElement(x.adoptedStyles, [&](pugi::xml_node n) {
                if (!Is(n, "numId")) return;
                pugi::xml_attribute v = AttrByLocal(n, "val");
                if (auto it = numMap.find(v.as_int()); it != numMap.end()) v.set_value(it->second);
            });
    }
}

namespace {

// The style of that id in the styles part, empty when there is none.
pugi::xml_node StyleById(const pugi::xml_node& styles, const char* id)
{
    // The first style whose id matches exactly; a null node when none does.
    for (pugi::xml_node s : styles.children("w:style"))
        if (std::strcmp(AttrByLocal(s, "styleId").value(), id) == 0) return s;
    return {};
}

// What a paragraph style gives a paragraph, through the styles it rests on:
// its list (number and level) and its indentation.
struct TStyleList {
    int numId = 0;
    int ilvl = -1;
    pugi::xml_node ind;
};

// Walks the basedOn chain from the named style, and the nearest style giving a field wins, each
// field on its own. A numId of 0 counts as given, so it stops a base style's list; an ilvl of -1
// means none was given.
TStyleList StyleList(const pugi::xml_node& styles, const char* id)
{
    TStyleList out;
    bool haveNum = false;
    std::set<std::string> seen; // a style resting on itself ends the walk
    // The walk ends at an id that matches no style, or at one already visited.
    for (pugi::xml_node s = StyleById(styles, id); s && seen.insert(AttrByLocal(s, "styleId").value()).second;
         s = StyleById(styles, AttrByLocal(s.child("w:basedOn"), "val").value())) {
        const pugi::xml_node pPr = s.child("w:pPr");
        const pugi::xml_node numPr = pPr.child("w:numPr");
        if (!haveNum && numPr.child("w:numId")) {
            haveNum = true;
            out.numId = AttrByLocal(numPr.child("w:numId"), "val").as_int();
        }
        if (out.ilvl < 0 && numPr.child("w:ilvl")) out.ilvl = AttrByLocal(numPr.child("w:ilvl"), "val").as_int();
        if (!out.ind && pPr.child("w:ind")) out.ind = pPr.child("w:ind");
    }
    return out;
}

} // namespace

// Makes each list used by the inserted paragraphs start afresh in the target: one new instance per
// list, on the same definition, with a start override on every level.
void RestartLists(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    const std::string numberingPart = to.TargetOfType(kNumberingType);
    // Without a numbering part in the target, there is nothing to restart.
    if (numberingPart.empty() || !to.pkg.Has(numberingPart)) return;
    const std::string stylesPart = to.TargetOfType(kStylesType);
    const pugi::xml_node styles =
        !stylesPart.empty() && to.pkg.Has(stylesPart) ? to.PartXml(stylesPart).document_element() : pugi::xml_node();
    pugi::xml_node numbering = to.PartXml(numberingPart).document_element();

    // A fresh list per list of this paper: the same definition, every level
    // starting again at its own start. A list that a later paper takes up
    // through the same definition would otherwise go on counting.
    std::map<int, int> fresh; // list of the paper -> its fresh list
    // Computed on the first new instance and counted up from there.
    int nextNum = -1;
    const auto freshList = [&](int numId) -> int {
        if (auto it = fresh.find(numId); it != fresh.end()) return it->second;
        pugi::xml_node num;
        for (pugi::xml_node n : numbering.children("w:num"))
            if (AttrByLocal(n, "numId").as_int() == numId) num = n;
        // A list id the part does not hold maps to itself and stays as it is.
        if (!num) return fresh[numId] = numId;
        const auto abstractOf = [&](const pugi::xml_node& n) {
            const int abstractId = AttrByLocal(n.child("w:abstractNumId"), "val").as_int();
            for (pugi::xml_node a : numbering.children("w:abstractNum"))
                if (AttrByLocal(a, "abstractNumId").as_int() == abstractId) return a;
            return pugi::xml_node();
        };
        pugi::xml_node abstract = abstractOf(num);
        // A list of a numbering style holds no levels of its own: they are the
        // style's list's.
        if (const pugi::xml_node link = abstract.child("w:numStyleLink"); link && styles) {
            const TStyleList styleList = StyleList(styles, AttrByLocal(link, "val").value());
            for (pugi::xml_node n : numbering.children("w:num"))
                if (AttrByLocal(n, "numId").as_int() == styleList.numId && styleList.numId != numId)
                    abstract = abstractOf(n);
        }
        if (nextNum < 0) nextNum = MaxAttr(numbering, "num", "numId") + 1;
        // The copy keeps the original's level overrides.
        pugi::xml_node copy = numbering.append_copy(num);
        AttrByLocal(copy, "numId").set_value(nextNum);
        // For example, level 0 starting at 1 gets an override with startOverride 1; a level
        // without a start gets 0.
        for (pugi::xml_node lvl : abstract.children("w:lvl")) {
            const char* level = AttrByLocal(lvl, "ilvl").value();
            pugi::xml_node override;
            for (pugi::xml_node o : copy.children("w:lvlOverride"))
                if (std::strcmp(AttrByLocal(o, "ilvl").value(), level) == 0) override = o;
            if (!override) {
                override = copy.append_child("w:lvlOverride");
                override.append_attribute("w:ilvl") = level;
            }
            // A level already overridden, by a start or by a whole level, keeps its override.
            if (override.child("w:startOverride") || override.child("w:lvl")) continue;
            override.prepend_child("w:startOverride").append_attribute("w:val") =
                AttrByLocal(lvl.child("w:start"), "val").as_int(0);
        }
        // Within one call every paragraph of a list shares one instance, while the map is local,
        // so the next insertion gets new ones.
        return fresh[numId] = nextNum++;
    };

    for (const pugi::xml_node& block : x.inserted) {
        std::vector<pugi::xml_node> paragraphs;
        if (Is(block, "p")) paragraphs.push_back(block);
        ForEachElement(block, [&](pugi::xml_node n) {
            if (Is(n, "p")) paragraphs.push_back(n);
        });
        for (pugi::xml_node p : paragraphs) {
            pugi::xml_node pPr = p.child("w:pPr");
            pugi::xml_node numId = pPr.child("w:numPr").child("w:numId");
            if (numId) {
                const int id = AttrByLocal(numId, "val").as_int();
                // A numId of 0 means no list and is left alone.
                if (id != 0) AttrByLocal(numId, "val").set_value(freshList(id));
                continue;
            }
            const pugi::xml_attribute style = AttrByLocal(pPr.child("w:pStyle"), "val");
            if (!style || !styles) continue;
            const TStyleList list = StyleList(styles, style.value());
            if (list.numId == 0) continue;
            // The list given on the paragraph itself; the style's indentation kept,
            // which a list given there would otherwise replace by the list's own.
            const int ilvl = pPr.child("w:numPr").child("w:ilvl")
                                 ? AttrByLocal(pPr.child("w:numPr").child("w:ilvl"), "val").as_int()
                                 : std::max(list.ilvl, 0);
            pugi::xml_node numPr = pPr.child("w:numPr");
            if (!numPr) numPr = InsertInOrder(pPr, "w:numPr", kParaPropsOrder);
            // The level is written again before the numId, keeping ilvl ahead of numId.
            numPr.remove_child("w:ilvl");
            numPr.append_child("w:ilvl").append_attribute("w:val") = ilvl;
            numPr.append_child("w:numId").append_attribute("w:val") = freshList(list.numId);
            // Indentation is copied only when the paragraph has none of its own.
            if (list.ind && !pPr.child("w:ind")) CopyInOrder(pPr, list.ind, kParaPropsOrder);
        }
    }
}

} // namespace docx
