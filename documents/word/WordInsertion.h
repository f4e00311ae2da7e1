#pragma once
// One document inserted into another at the selection (TWordDocument's
// InsertDocument), in steps by concern: styles (WordStyles.cpp), numbering
// (WordNumbering.cpp), notes (WordNotes.cpp), page setup (WordSections.cpp)
// and the blocks themselves (WordInsertion.cpp). The steps share what the
// earlier ones decided: the styles' names, the lists' numbers, the notes'
// numbers and the next free ids.

#include <pugixml.hpp>

#include <map>
#include <set>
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
    // The first template's styles taken over whole (the target had none of its own).
    pugi::xml_node adoptedStyles;
    // Drawing ids and bookmark ids must stay unique in the merged document:
    // the package's counters, and the body's bookmarks old -> new.
    int& nextDrawing;
    std::map<std::string, int> bookmarkMap;
    int& nextBookmark;
    // Bookmark names: those of the other document that a bookmark of the room
    // file holds already, old (lower case) -> new, and the names its bookmarks
    // have here (lower case).
    std::map<std::string, std::string> bookmarkRenames;
    std::set<std::string> paperBookmarks;
    int& nextNote;
    int& nextComment;
    // Footnotes, endnotes and comments: kind -> old number -> new number.
    std::map<std::string, std::map<std::string, std::string>> noteMaps;
    std::vector<std::pair<std::string, std::string>> noteOwners; // (source part, target part)
    // The room file's settings are the other document's, taken over by this insertion.
    bool ownSettings = false;
    // The blocks inserted into the body, in order.
    std::vector<pugi::xml_node> inserted;
    // The other document keeps a section of its own, which numbers its own pages.
    bool ownSection = false;
    // Such a document's page counts name the bookmark at its end; how many there are.
    std::string paperEnd;
    int pageCounts = 0;

    // The style's name here.
    const char* Renamed(const char* id) const;
};

// A copied part of text other than the body (a header, a footer, a note):
// its drawings and bookmarks under fresh ids (bookmarks: old -> new of that
// part), its styles under their names here, its lists under their numbers here.
void FixStory(TInsertion& x, pugi::xml_node root, std::map<std::string, int>& bookmarks);

void MergeStyles(TInsertion& x);
void MergeNumbering(TInsertion& x);
void AddStyles(TInsertion& x);
void MergeNotes(TInsertion& x);
// Where the room file numbers notes already, or by settings other than the
// template's, the inserted blocks' footnote and endnote marks are written as
// the template numbers them (each paper from its template's start, in its
// format), the way a custom mark is.
void MarkNotesAsPrinted(TInsertion& x);
// Once the room file holds such marks, a page break at a paragraph's start
// or end among the inserted blocks becomes that paragraph's (or the next
// one's) break before it, which LibreOffice keeps.
void BreaksBeforeParagraphs(TInsertion& x);
// Whether the other document keeps its page setup in a section of its own
// (nothing after the selection has a setup of its own); sets nothing.
bool KeepsOwnSection(TInsertion& x);
// The other document's page setup for what is inserted; a document that keeps
// a section of its own also numbers its own pages (from 1, its total the
// section's pages).
void CarrySection(TInsertion& x);
// Even and odd headers are one switch of the whole file: once a template has
// them, the room file has them, and every section of a paper from a template
// without them shows its default header and footer on even pages too.
// roomHadThem: the room file had the switch on before this insertion.
void KeepEvenAndOddHeaders(TInsertion& x, bool roomHadThem);
bool HasEvenAndOddHeaders(TWordDocument::Impl& doc);
// Every section of the inserted document shows its own headers and footers,
// never those of the document before it.
void KeepOwnHeaders(TInsertion& x);
// Every bookmark of the other document whose name the room file holds already
// gets a name of its own ("Ogrenci_2"), so a cross-reference of a paper
// shows that paper's text or page; sets bookmarkRenames and paperBookmarks.
void RenameBookmarks(TInsertion& x);
// The renamed bookmarks under the roots, and what names them: REF, PAGEREF,
// NOTEREF and HYPERLINK fields, hyperlinks to a place in the document.
void RenameBookmarkRefs(TInsertion& x, const std::vector<pugi::xml_node>& roots);
// The paper's bookmark names taken in the room file, once it is inserted.
void TakeBookmarkNames(TInsertion& x);
// A name for the bookmark at the inserted document's end, unused in both documents.
std::string PaperEndName(TInsertion& x);
// The bookmark at the end of what was inserted, when a page count names it.
void MarkPaperEnd(TInsertion& x);
// A paper whose later section numbers its pages from a start of its own (an
// answer sheet from 1): each such part counts its own pages, its page counts
// naming a bookmark at its own end, so no page shows a total below its own
// number. Its sections name their headers and footers each, copies where a
// part's count names another end.
void CountPartsApart(TInsertion& x);
void InsertBlocks(TInsertion& x);
// Every list of the inserted blocks starts again where its template's starts.
void RestartLists(TInsertion& x);

} // namespace docx
