#pragma once
// One Word document (.docx) being worked on: opened from a file or new, its
// placeholders replaced, other documents inserted at the selection with page
// breaks between them, saved back as .docx. Plain C++ over libzip and pugixml.
//
// The selection is a place between two blocks of the body (paragraphs and
// tables): after GoToFirstPage it stands before the first block, and each
// insertion leaves it after what was inserted.
//
// Every walk over the XML is a loop, never a recursion, and every document is
// checked against TDocxLimits when it is read, so no file can exhaust the
// stack or the memory.

#include <memory>
#include <string>
#include <string_view>

#include "DocxPackage.h"

class TWordDocument {
public:
    TWordDocument();
    ~TWordDocument();
    TWordDocument(TWordDocument&&) noexcept;
    TWordDocument& operator=(TWordDocument&&) noexcept;

    // A new empty document: one empty paragraph and a page of A4.
    static TWordDocument New();
    // Throws EWordError (Turkish message naming the file) when the file is
    // missing, not a .docx package, or beyond the limits.
    static TWordDocument Open(const std::string& path, const TDocxLimits& limits = {});
    // The same for a file's bytes already in memory.
    static TWordDocument FromBytes(std::string_view bytes, const std::string& nameForMessages,
                                   const TDocxLimits& limits = {});
    static TWordDocument FromPackage(TDocxPackage package, const std::string& nameForMessages,
                                     const TDocxLimits& limits = {});

    // Every occurrence of find in the text of the body, the headers, the
    // footers, the footnotes, the endnotes and the comments is replaced by the
    // text replacement, also when Word has split the occurrence over several
    // runs: the replacement goes into the run where the occurrence begins
    // (keeping its formatting) and the rest of it is removed. Returns the number
    // of replacements.
    int ReplaceAll(const std::string& find, const std::string& replacement, bool matchCase);
    // The first occurrence in the body only, in the same way; false when there is none.
    bool ReplaceFirst(const std::string& find, const std::string& replacement, bool matchCase);

    void GoToFirstPage();
    // A page break at the selection. Right after an inserted document whose
    // page setup was carried over, the break ends that document's section, so
    // each paper keeps its own paper size, margins and headers.
    void InsertPageBreak();
    // The body of another document at the selection, with its styles (renamed
    // when one of the same name differs), numbering, footnotes, endnotes,
    // comments, pictures (stored once however often they are inserted), links
    // and page setup brought along under fresh names and numbers.
    void InsertFile(const std::string& path);
    void InsertDocument(const TWordDocument& other);

    // The package as it stands now.
    TDocxPackage Package() const;
    // Written through a temporary file in the same folder that is read back
    // (CheckFile) before it is renamed over path: a file that would not open is
    // never put in place. Throws EIOError or EWordError naming the file.
    void SaveAs(const std::string& path) const;

    // The body's text: paragraphs ended by '\n', page and section breaks as '\f'.
    std::string Text() const;

    // Reads a written file back: a readable package in which every part that a
    // relationship names is present, every relationship that a part uses
    // exists, every footnote, endnote and comment that the text refers to is
    // there, and every part has a content type. Throws EWordError naming shownName.
    static void CheckFile(const std::string& path, const std::string& shownName, const TDocxLimits& limits = {});
    static void CheckPackage(const TDocxPackage& package, const std::string& shownName, const TDocxLimits& limits = {});
    // A template of exam papers: as CheckFile, and nothing of it reaches outside
    // the file: no picture, object, header, footer, attached template or other
    // part linked from a file or an address, no field that takes one in (only a
    // hyperlink, followed when a reader clicks it). Throws EWordError naming shownName.
    static void CheckTemplate(const std::string& path, const std::string& shownName, const TDocxLimits& limits = {});
    // The same for a package already read: the bytes that were checked are the
    // ones the papers are made from.
    static void CheckTemplatePackage(const TDocxPackage& package, const std::string& shownName,
                                     const TDocxLimits& limits = {});

    // The document's state; opaque outside its source file.
    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};
