#pragma once
// Text of the paragraphs of a Word part: collecting paragraphs and their
// text nodes, and replacing a text that Word may have split over runs.

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace docx {

// The w:t nodes of a paragraph in order, leaving out paragraphs nested inside it (text boxes).
void CollectTexts(const pugi::xml_node& p, std::vector<pugi::xml_node>& out);
void CollectParagraphs(const pugi::xml_node& root, std::vector<pugi::xml_node>& out);
void SetText(pugi::xml_node t, const std::string& text);
// Replaces up to limit occurrences of find (all when limit < 0) in the
// paragraph's text; the number replaced.
int ReplaceInParagraph(const pugi::xml_node& p, const std::string& find, const std::string& replacement, bool matchCase,
                       int limit);

} // namespace docx
