#pragma once
// What the documents of a Word application need from it, apart from the
// application itself: Word's constants, printing, and where a document goes
// when it is saved (the disk, or the run's file store for a scratch name).
// TWordApplication is the host; TWordOpenDocument and TWordSelection know only this.

#include <memory>
#include <string>

#include "WordDocument.h"
#include "WordFileStore.h"

class TWordOpenDocument;

// Values of Word's constants as the papers pass them.
constexpr int wdFindContinue = 1;
constexpr int wdReplaceOne = 1;
constexpr int wdReplaceAll = 2;
constexpr int wdGoToPage = 1;
constexpr int wdGoToFirst = 1;
constexpr int wdPageBreak = 7;
constexpr int wdFormatDocumentDefault = 16;
constexpr int wdDoNotSaveChanges = 0;
constexpr int wdSaveChanges = -1;

class TWordHost {
public:
    TWordHost() = default;
    virtual ~TWordHost();
    TWordHost(const TWordHost&) = delete;
    TWordHost& operator=(const TWordHost&) = delete;

    // The files of the run this application works for; none: every file is on disk.
    std::shared_ptr<TWordFileStore> Files;

    // The document opened or added last and not closed; throws EWordError when none is open.
    virtual TWordOpenDocument& ActiveDocument() = 0;
    // The document in a file; throws EWordError with a Turkish message.
    virtual TWordDocument Load(const std::string& path) const = 0;
    // Prints the document once.
    virtual void PrintDocument(const TWordDocument& doc, const std::string& name) = 0;
    // Writes the document to path: into Files when path is one of its scratch
    // names, else to the disk through the commit routine.
    void SaveDocument(const TWordDocument& doc, const std::string& path);
};
