#pragma once
// Sections of a Word body: where a section break starts a new page.

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace docx {

// A section break that starts a new page (every kind but continuous and next column).
bool StartsNewPage(const pugi::xml_node& sectPr);

// The section numbers its pages from 1, unless it says where it starts.
void RestartPageNumbers(pugi::xml_node sectPr);

// Every page-count field (NUMPAGES) under the roots counts its paper's pages
// instead: it names the page of the paper's end (PAGEREF paperEnd, switches
// and shown result kept), whose number is the paper's last, as its pages are
// numbered from 1. A paper in a room file says "2 / 2", not the page of the
// whole file, in Word and in LibreOffice alike (LibreOffice shows the saved
// result of a section's page count, SECTIONPAGES). A field's code is read
// over all its runs, and may go on from one root into the next; refresh marks
// the changed fields for Word to work out again when the file is opened (it
// does so by itself in headers and footers only). The number of fields changed.
int CountPaperPages(const std::vector<pugi::xml_node>& roots, const std::string& paperEnd, bool refresh);

} // namespace docx
