#pragma once
// One document open in TWordApplication: Word's Document object with the
// members the papers call (SaveAs, Close, PrintOut). It knows its application
// only as the host that prints and saves it.

#include <string>

#include "WordDocument.h"

class TWordHost;

class TWordOpenDocument {
public:
    // path: the file it is saved to by Close with changes; empty for a new document
    // or one converted from another format. name: how messages call it.
    TWordOpenDocument(TWordHost& host, TWordDocument doc, std::string path, std::string name);

    TWordDocument& Content() { return doc_; }
    const TWordDocument& Content() const { return doc_; }
    const std::string& FullName() const { return path_; }
    const std::string& Name() const { return name_; }
    bool Closed() const { return closed_; }

    // Saved as .docx (format 16 only) through a temporary file, or into the
    // host's file store under one of its scratch names; the document is then that file.
    void SaveAs(const std::string& path, int format = 16);
    // saveChanges 0: closed as it is on disk; -1 or 1 (True): saved to its file first, when it has one.
    void Close(int saveChanges = 0);
    // Printed once on the application's ActivePrinter (as PDF into its PdfFolder when none is named).
    void PrintOut();

private:
    void CheckOpen() const;

    TWordHost& host_;
    TWordDocument doc_;
    std::string path_;
    std::string name_;
    bool closed_ = false;
};
