#include <set>
#include <string>
#include <vector>

#include "AsciiText.h"
#include "DocxXml.h"
#include "WordFields.h"
#include "WordInsertion.h"

namespace docx {

namespace {

// Word reads no bookmark name longer than this.
constexpr std::size_t MaxBookmarkName = 40;

// The first bytes of name, at most size of them, never cutting a letter of several bytes.
std::string CutName(const std::string& name, std::size_t size)
{
    if (name.size() <= size) return name;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
    return name.substr(0, size);
}

} // namespace

void RenameBookmarks(TInsertion& x)
{
    TWordDocument::Impl& to = x.to;
    std::vector<std::string> names;
    const auto note = [&](pugi::xml_node n) {
        if (Is(n, "bookmarkStart")) names.emplace_back(AttrByLocal(n, "name").value());
    };
    ForEachElement(x.body, note);
    for (const std::string& part : x.from.StoryParts()) ForEachElement(x.from.PartXml(part).document_element(), note);
    std::set<std::string> own; // the paper's names, none of which a new name may take
    for (const std::string& name : names) own.insert(AsciiLowerText(name));
    for (const std::string& name : names) {
        const std::string key = AsciiLowerText(name);
        if (x.bookmarkRenames.count(key) != 0 || x.paperBookmarks.count(key) != 0) continue;
        if (to.bookmarkNames.count(key) == 0) {
            x.paperBookmarks.insert(key);
            continue;
        }
        // The name with a number of its own, cut so that the whole stays within Word's length; a
        // hidden bookmark ("_Ref…") stays hidden.
        int& next = to.nextBookmarkSuffix.try_emplace(key, 2).first->second;
        for (;;) {
            const std::string suffix = "_" + std::to_string(next++);
            const std::string fresh = CutName(name, MaxBookmarkName - suffix.size()) + suffix;
            const std::string freshKey = AsciiLowerText(fresh);
            if (to.bookmarkNames.count(freshKey) != 0 || x.paperBookmarks.count(freshKey) != 0 ||
                own.count(freshKey) != 0)
                continue;
            x.bookmarkRenames[key] = fresh;
            x.paperBookmarks.insert(freshKey);
            break;
        }
    }
}

void RenameBookmarkRefs(TInsertion& x, const std::vector<pugi::xml_node>& roots)
{
    if (x.bookmarkRenames.empty()) return;
    const auto rename = [&](const std::string& name) {
        const auto it = x.bookmarkRenames.find(AsciiLowerText(name));
        return it != x.bookmarkRenames.end() ? it->second : name;
    };
    for (const pugi::xml_node& root : roots) {
        const auto fix = [&](pugi::xml_node n) {
            pugi::xml_attribute a;
            if (Is(n, "bookmarkStart"))
                a = AttrByLocal(n, "name");
            else if (Is(n, "hyperlink"))
                a = AttrByLocal(n, "anchor");
            if (a) a.set_value(rename(a.value()).c_str());
        };
        fix(root);
        ForEachElement(root, fix);
    }
    for (const TFieldCode& field : FieldCodes(roots)) {
        const std::string code = RenameBookmarksInFieldCode(field.code, rename);
        if (code != field.code) SetFieldCode(field, code);
    }
}

void TakeBookmarkNames(TInsertion& x) { x.to.bookmarkNames.insert(x.paperBookmarks.begin(), x.paperBookmarks.end()); }

} // namespace docx
