#pragma once
// Footnotes, endnotes and comments: parts of entries that the text refers to
// by number.

#include <pugixml.hpp>

namespace docx {

// Footnotes, endnotes and comments: parts of entries that the text refers to by number.
struct TNoteKind {
    const char* relType;     // relationship type's last word
    const char* partName;    // name of a new part
    const char* root;        // root element
    const char* entry;       // entry element
    const char* refs[3];     // elements of the text that carry an entry's number
    const char* contentType; // last word of the content type
};
extern const TNoteKind kNoteKinds[3];

bool IsNoteRef(const pugi::xml_node& n, const TNoteKind& kind);
// The separator entries of notes ("separator", "continuationSeparator") keep their numbers.
bool IsSpecialNote(const pugi::xml_node& n);

} // namespace docx
