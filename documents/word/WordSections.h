#pragma once
// Sections of a Word body: where a section break starts a new page.

#include <pugixml.hpp>

namespace docx {

// A section break that starts a new page (every kind but continuous and next column).
bool StartsNewPage(const pugi::xml_node& sectPr);

// The section numbers its pages from 1, unless it says where it starts.
void RestartPageNumbers(pugi::xml_node sectPr);

// Every page-count field (NUMPAGES) under root counts its section's pages
// instead (SECTIONPAGES), switches and shown result kept: a paper in a room
// file says "2 / 2", not the page of the whole file.
void CountSectionPages(pugi::xml_node root);

} // namespace docx
