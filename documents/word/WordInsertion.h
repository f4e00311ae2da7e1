#pragma once
// One document inserted into another at the selection (TWordDocument's
// InsertDocument), in steps by concern: styles (WordStyles.cpp), numbering
// (WordNumbering.cpp), notes (WordNotes.cpp), page setup (WordSections.cpp)
// and the blocks themselves (WordInsertion.cpp). The steps share what the
// earlier ones decided: the styles' names, the lists' numbers, the notes'
// numbers and the next free ids.

#include <pugixml.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WordDocumentImpl.h"
#include "WordMerge.h"

namespace docx {

struct TInsertion {
    TInsertion(TWordDocument::Impl& target, TWordDocument::Impl& source);

    TWordDocument::Impl& to;
    TWordDocument::Impl& from;
    pugi::xml_node body; // the other document's body
    TMerge merge;
    // Styles.
    TWordDocument::Impl::TStyleSet styleSet;
    std::vector<pugi::xml_node> stylesToAdd;
    pugi::xml_node toStylesRoot;
    bool addDefaults = false;
    pugi::xml_node fromDefaults;
    // Numbering: the other document's list numbers -> ours.
    std::map<int, int> numMap;
    // Drawing ids and bookmark ids must stay unique in the merged document.
    int nextDrawing = 0;
    std::map<std::string, int> bookmarkMap;
    int nextBookmark = 0;
    // Footnotes, endnotes and comments: kind -> old number -> new number.
    std::map<std::string, std::map<std::string, std::string>> noteMaps;
    std::vector<std::pair<std::string, std::string>> noteOwners; // (source part, target part)

    // The style's name here.
    const char* Renamed(const char* id) const;
};

void MergeStyles(TInsertion& x);
void MergeNumbering(TInsertion& x);
void AddStyles(TInsertion& x);
void MergeNotes(TInsertion& x);
void CarrySection(TInsertion& x);
void InsertBlocks(TInsertion& x);

} // namespace docx
