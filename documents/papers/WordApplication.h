#pragma once
// The Word application of the exam papers: an object of our own with the
// members the papers call (Visible, Documents.Open/Add, Selection,
// ActiveDocument, ActivePrinter, Quit) over TWordDocument. Opening a ".doc"
// file and printing go through LibreOffice in a child process; everything else
// works on the .docx package in memory. Plain C++, no display needed.
//
//     TWordApplication word;
//     word.Documents.Open(path);
//     word.Selection.Find.Text = "X_ADI"; ... word.Selection.Find.Execute(wdReplaceAll);
//     word.ActiveDocument().PrintOut();
//     word.ActiveDocument().Close(wdDoNotSaveChanges);
//     word.Quit();

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "WordDocument.h"
#include "WordHost.h"
#include "WordOpenDocument.h"
#include "WordSelection.h"

class TChildRunner;
class TLibreOffice;
class TPaperPrinter;

class TWordApplication : public TWordHost {
public:
    TWordApplication();
    ~TWordApplication() override;

    // Word is never shown here; kept so callers read as they do against Word.
    bool Visible = false;
    // Printer that PrintOut sends to; empty: the PDF is kept in PdfFolder.
    std::string ActivePrinter;
    // Folder of the PDF files printed while no printer is named (created when missing).
    std::string PdfFolder;
    // Name of such a PDF file without ".pdf"; empty: the document's name. "_2", "_3" ...
    // is added when a file of that name exists already.
    std::string PdfName;
    // Seconds LibreOffice may take for one conversion.
    int TimeLimitSeconds = 120;
    // Waits for LibreOffice and "lp"; nullptr: they are waited for on this thread.
    TChildRunner* Runner = nullptr;
    // Where PrintOut puts the papers of a run, which sends them all at once
    // (PaperPrinter.h); nullptr: each PrintOut prints at once.
    TPaperPrinter* PrintQueue = nullptr;

    class TDocuments {
    public:
        explicit TDocuments(TWordApplication& app) : app_(app) {}
        // The file becomes the active document with the selection at its start.
        // A name of the Files store opens what the store holds (a run's template),
        // which Close never saves over.
        TWordOpenDocument& Open(const std::string& path);
        // A new empty document becomes the active document.
        TWordOpenDocument& Add();
        int Count() const;

    private:
        TWordApplication& app_;
    } Documents;

    TWordSelection Selection;

    // The document opened or added last and not closed; throws EWordError when none is open.
    TWordOpenDocument& ActiveDocument() override;
    bool HasActiveDocument() const;
    // Closes every open document without saving; the application can no longer be used.
    void Quit();
    bool Quitted() const { return quitted_; }

    // The document in a file: a .docx package, or a Word 97-2003 ".doc" file that
    // LibreOffice converts first. With a file store, a file is read from the
    // disk once and then taken from the store. Throws EWordError with a Turkish message.
    TWordDocument Load(const std::string& path) const override;
    void PrintDocument(const TWordDocument& doc, const std::string& name) override;
    // The file or printer that the last PrintOut went to (the printer or the
    // folder, for a paper left in the PrintQueue).
    const std::string& LastPrintTarget() const { return lastPrintTarget_; }

private:
    TWordDocument LoadFromDisk(const std::string& path) const;
    // The one LibreOffice of this application: its profile is made at the first
    // conversion and reused by the later ones, which then start far faster.
    TLibreOffice& Office() const;
    TWordOpenDocument& Adopt(TWordDocument doc, std::string path, std::string name);
    void CheckRunning() const;
    void Print(const TWordDocument& doc, const std::string& name);

    std::vector<std::unique_ptr<TWordOpenDocument>> docs_;
    mutable std::unique_ptr<TLibreOffice> office_;
    mutable TChildRunner* officeRunner_ = nullptr; // the Runner office_ was made with
    std::string lastPrintTarget_;
    bool quitted_ = false;
};

// Whether the file starts as a Word 97-2003 (OLE compound) file.
bool IsLegacyWordFile(const std::string& path);
// Whether a file's bytes start so.
bool IsLegacyWordBytes(std::string_view bytes);
// Why a Word 97-2003 file cannot be opened on a computer without LibreOffice.
EWordError LegacyNeedsLibreOffice(const std::string& fileName);
