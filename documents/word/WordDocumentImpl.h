#pragma once
// The state of a TWordDocument: its package, the parsed parts, the selection,
// and what earlier insertions left for later ones (media by content, style
// sets). Shared by the document's source files only.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WordDocument.h"

// The names of the bookmarks at the papers' ends in a room file: "_PaperEnd1" ...; the
// underscore hides them from Word's list of bookmarks.
inline constexpr const char* kPaperEndPrefix = "_PaperEnd";

struct TWordDocument::Impl {
    TDocxPackage pkg;
    std::string name;
    TDocxLimits limits;
    std::unique_ptr<pugi::xml_document> doc;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> extra; // headers, footers, styles, rels ...
    pugi::xml_node before; // the selection: insert before this block; empty = at the end of the body
    // The final page setup came from the document inserted last; a page break
    // right after it ends its section.
    bool sectionOpen = false;
    int nextPartNo = 1;
    // Binary parts by size and hash, so the same picture is stored once.
    std::multimap<std::pair<std::size_t, std::size_t>, std::string> media;
    bool mediaIndexed = false;
    // Per set of styles inserted before (their bytes): the names they got here
    // and the default paragraph style of that set.
    struct TStyleSet {
        std::map<std::string, std::string> renames;
        std::string defaultParagraph; // set when that style was renamed
    };
    std::map<std::string, TStyleSet> styleSets;
    // The next free drawing, bookmark, note and comment number of the whole
    // package (body, headers, footers, notes, comments): ids stay unique in the
    // package. Footnotes and endnotes share one counter, comments count in a
    // range of their own far above it: LibreOffice shows a paper another
    // paper's footnote when comment numbers lie among the footnotes'.
    // Counted once, then kept up by the insertions.
    static constexpr int CommentIdBase = 1000000;
    bool idsCounted = false;
    int nextDrawing = 1;
    int nextBookmark = 0;
    int nextNote = 1;
    int nextComment = CommentIdBase;
    // Bookmark names are the document's, not a part's: the names taken (in
    // lower case, as Word tells names apart), the next number of the bookmarks
    // at the papers' ends, and per name taken the next number a paper's own
    // bookmark of that name may take ("Ogrenci_2").
    std::set<std::string> bookmarkNames;
    int nextPaperEnd = 1;
    std::map<std::string, int> nextBookmarkSuffix;
    // The body refers to footnotes (endnotes) that the reader numbers: a paper
    // inserted later writes its notes' marks as its printed paper shows them.
    bool numberedFootnotes = false;
    bool numberedEndnotes = false;
    // The body holds such marks: LibreOffice 7.4 loses the first page break
    // of a run after one, so later page breaks are written as a paragraph's.
    bool markedNotes = false;
    void CountIds();
    pugi::xml_node Body() const { return doc->document_element().child("w:body"); }

    pugi::xml_document& PartXml(const std::string& part, const char* emptyXml = nullptr);
    void ReplacePartXml(const std::string& part, std::unique_ptr<pugi::xml_document> xml);
    pugi::xml_node InsertPoint() const;
    pugi::xml_node InsertCopy(const pugi::xml_node& block);
    pugi::xml_node FinalSection() const;

    // No section break stands between the selection and the end of the body.
    bool InFinalSection() const;

    // The relationships of a part: id -> node.
    std::map<std::string, pugi::xml_node> Relationships(const std::string& owner);

    // A relationship of owner to target; one that exists already is used again.
    std::string AddRelationship(const std::string& owner, const std::string& type, const std::string& target,
                                const char* targetMode);
    std::string TargetOfType(const std::string& type);

    // The content type of a part: its override, else its extension's default; empty when neither.
    std::string ContentTypeOf(const std::string& part);

    // Gives part the content type: through its extension's default when that
    // says the same, else an override.
    void EnsureContentType(const std::string& part, const std::string& type);
    std::string FreshPartName(const std::string& folder, const std::string& ext);

    // A part of this package with exactly these bytes, empty when none.
    std::string SameBinaryPart(const TDocxPackage::TBytes& bytes);
    void IndexMedia(const std::string& part);
    std::vector<std::string> StoryParts();
};
