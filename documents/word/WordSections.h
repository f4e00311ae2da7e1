#pragma once
// Sections of a Word body: where a section break starts a new page.

#include <pugixml.hpp>

namespace docx {

// A section break that starts a new page (every kind but continuous and next column).
bool StartsNewPage(const pugi::xml_node& sectPr);

} // namespace docx
