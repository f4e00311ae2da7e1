#pragma once
// Fields of Word text. A field's code is read whole: Word may store it over
// several runs (" NUM", "PAGES", " \* MERGEFORMAT " when the code was edited
// in parts), and a field may hold other fields in its code.

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace docx {

// A field's code, read over all its instruction runs between its begin and
// separate marks (or its end, when it shows no result), or a simple field's
// instruction.
struct TFieldCode {
    std::string code;
    pugi::xml_node simple;                  // the w:fldSimple, or empty
    pugi::xml_node begin;                   // the begin mark of a field of runs
    std::vector<pugi::xml_node> instrTexts; // its own instruction texts, in order (not its inner fields')
    // Another field stands before any word of the code: the field's kind is
    // what that field works out to, unknown until it is updated.
    bool kindFromField = false;
};

// Every whole field under the roots, in document order; a field may begin in
// one root and go on in the next. Fields whose code has no end are left out,
// unless unfinishedToo: then they follow, with the code read so far.
std::vector<TFieldCode> FieldCodes(const std::vector<pugi::xml_node>& roots, bool unfinishedToo = false);

// Gives the field a new code: the first of its instruction runs holds it all,
// the others are left empty (each keeps its run and formatting).
void SetFieldCode(const TFieldCode& field, const std::string& code);

// The first word of a field code (its kind), as written.
std::string FieldKind(const std::string& code);

// Whether a field of this kind (in any case) takes in an outside file or
// address when it is updated: a picture, a text, a linked object, a database.
bool IsLinkingFieldKind(const std::string& kind);

// The code with the bookmarks it names renamed: the argument of REF, PAGEREF
// and NOTEREF, the argument of HYPERLINK's \l switch, and a code that is only
// a bookmark's name (Word takes it as a REF). rename gets each such word as
// written (without its quotes) and gives it back unchanged when it is no name
// to change.
std::string RenameBookmarksInFieldCode(const std::string& code,
                                       const std::function<std::string(const std::string&)>& rename);

} // namespace docx
