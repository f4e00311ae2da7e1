#pragma once
// Sections of a Word body: where a section break starts a new page.

#include <pugixml.hpp>

#include <vector>

namespace docx {

// A section break that starts a new page (every kind but continuous and next column).
bool StartsNewPage(const pugi::xml_node& sectPr);

// The section numbers its pages from 1, unless it says where it starts.
void RestartPageNumbers(pugi::xml_node sectPr);

// Every page-count field (NUMPAGES) under the roots counts its section's pages
// instead (SECTIONPAGES), switches and shown result kept: a paper in a room
// file says "2 / 2", not the page of the whole file. A field's code is read
// over all its runs, and may go on from one root into the next.
void CountSectionPages(const std::vector<pugi::xml_node>& roots);

} // namespace docx
