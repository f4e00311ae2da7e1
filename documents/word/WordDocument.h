#pragma once
// One Word document (.docx) being worked on: opened from a file or new, its
// placeholders replaced, other documents inserted at the selection with page
// breaks between them, saved back as .docx. Plain C++ over libzip and pugixml.
//
// The selection is a place between two blocks of the body (paragraphs and
// tables): after GoToFirstPage it stands before the first block, and each
// insertion leaves it after what was inserted.

#include <memory>
#include <string>

#include "DocxPackage.h"

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

class TWordDocument {
public:
    TWordDocument();
    ~TWordDocument();
    TWordDocument(TWordDocument&&) noexcept;
    TWordDocument& operator=(TWordDocument&&) noexcept;

    // A new empty document: one empty paragraph and a page of A4.
    static TWordDocument New();
    // Throws EWordError (Turkish message) when the file is missing or not a .docx package.
    static TWordDocument Open(const std::string& path);
    static TWordDocument FromPackage(TDocxPackage package, const std::string& nameForMessages);

    // Every occurrence of find in the text of the body, the headers and the
    // footers is replaced by the text replacement, also when Word has split the
    // occurrence over several runs: the replacement goes into the run where the
    // occurrence begins (keeping its formatting) and the rest of it is removed.
    // Returns the number of replacements.
    int ReplaceAll(const std::string& find, const std::string& replacement, bool matchCase);
    // The first occurrence in the body only, in the same way; false when there is none.
    bool ReplaceFirst(const std::string& find, const std::string& replacement, bool matchCase);

    void GoToFirstPage();
    void InsertPageBreak();
    // The body of another document at the selection, with its styles, numbering,
    // pictures and links brought along under fresh names and numbers.
    void InsertFile(const std::string& path);
    void InsertDocument(const TWordDocument& other);

    // The package as it stands now.
    TDocxPackage Package() const;
    // Written through a temporary file in the same folder, renamed when complete.
    void SaveAs(const std::string& path) const;

    // The body's text: paragraphs ended by '\n', page breaks as '\f'.
    std::string Text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
