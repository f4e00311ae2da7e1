#include "WordText.h"

#include <algorithm>

#include "DocxXml.h"

namespace docx {

// The w:t nodes of a paragraph in order, leaving out paragraphs nested inside it (text boxes).
void CollectTexts(const pugi::xml_node& p, std::vector<pugi::xml_node>& out)
{
    Walk(p, [&](pugi::xml_node n) {
        if (Is(n, "p")) return false;
        if (Is(n, "t")) {
            out.push_back(n);
            return false;
        }
        return true;
    });
}

void CollectParagraphs(const pugi::xml_node& root, std::vector<pugi::xml_node>& out)
{
    ForEachElement(root, [&](pugi::xml_node n) {
        if (Is(n, "p")) out.push_back(n);
    });
}

void SetText(pugi::xml_node t, const std::string& text)
{
    t.text().set(text.c_str());
    if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

// The occurrences are found in the paragraph's text once and replaced from the
// last to the first, so the offsets of the earlier ones stay valid: the work
// grows with the paragraph, not with the paragraph times its occurrences.
int ReplaceInParagraph(const pugi::xml_node& p, const std::string& find, const std::string& replacement, bool matchCase,
                       int limit)
{
    std::vector<pugi::xml_node> ts;
    CollectTexts(p, ts);
    if (ts.empty() || find.empty()) return 0;
    std::vector<std::string> texts;
    std::vector<std::size_t> starts;
    std::string joined;
    for (const auto& t : ts) {
        texts.emplace_back(t.text().get());
        starts.push_back(joined.size());
        joined += texts.back();
    }
    const std::string needle = matchCase ? find : Lower(find);
    const std::string hay = matchCase ? joined : Lower(joined); // same length: only ASCII letters change
    std::vector<std::size_t> found;
    for (std::size_t pos = hay.find(needle);
         pos != std::string::npos && (limit < 0 || static_cast<int>(found.size()) < limit);
         pos = hay.find(needle, pos + find.size()))
        found.push_back(pos);
    std::vector<bool> changed(texts.size(), false);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const std::size_t pos = *it;
        const std::size_t end = pos + find.size(); // one past the occurrence
        // The last piece that starts at or before the occurrence holds its first
        // character (an empty piece never does), and the last that starts before its end its last.
        const std::size_t i =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
        const std::size_t j =
            static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), end) - starts.begin()) - 1;
        const std::size_t inI = pos - starts[i];
        if (i == j) {
            texts[i] = texts[i].substr(0, inI) + replacement + texts[i].substr(end - starts[i]);
        } else {
            texts[i] = texts[i].substr(0, inI) + replacement;
            for (std::size_t k = i + 1; k < j; ++k) {
                texts[k].clear();
                changed[k] = true;
            }
            texts[j] = texts[j].substr(end - starts[j]);
            changed[j] = true;
        }
        changed[i] = true;
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (changed[k]) SetText(ts[k], texts[k]);
    return static_cast<int>(found.size());
}

} // namespace docx
