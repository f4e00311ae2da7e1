#pragma once
// The papers of a print run on their way to the printer: each paper is kept as
// a .docx file until Flush, which converts all of them to PDF with one
// LibreOffice process and hands them, in the order they were added, to "lp"
// (an argument list, one job per paper, titled with its name, so a printer
// that takes one document per job prints every paper, and a duplex printer
// starts each on a sheet of its own) or, where no printer is named, keeps each
// as a PDF file of its own in a folder. One LibreOffice process for a room of
// papers instead of one per paper: starting it is what takes time.

#include <memory>
#include <string>
#include <vector>

#include "WordDocument.h"

class TLibreOffice;
class TPrivateFolder;

class TPaperPrinter {
public:
    explicit TPaperPrinter(TLibreOffice& office);
    ~TPaperPrinter();
    TPaperPrinter(const TPaperPrinter&) = delete;
    TPaperPrinter& operator=(const TPaperPrinter&) = delete;

    // Copies of every paper ("lp -n"), and its sides ("lp -o sides=…": "one-sided",
    // "two-sided-long-edge", "two-sided-short-edge"; empty: the printer's own choice).
    int Copies = 1;
    std::string Sides;

    // Queues the paper for printer, its job titled pdfName; with no printer, for "<pdfName>.pdf" in pdfFolder
    // ("_2", "_3" ... added when such a file exists). Throws EWordError when it cannot be kept.
    void Add(const TWordDocument& paper, const std::string& printer, const std::string& pdfFolder,
             const std::string& pdfName);
    std::size_t Pending() const { return queue_.size(); }
    // Converts and sends the queued papers; the queue is empty afterwards. False when
    // the conversion was cancelled: then nothing of the queue is sent. Throws
    // EWordError when a paper could not be converted or "lp" refused it: the papers
    // before it have been sent (Targets), the others not.
    bool Flush();
    // Drops the queued papers unsent.
    void Discard();
    // Where each sent paper went, in order: the printer's name or the PDF file.
    const std::vector<std::string>& Targets() const { return targets_; }

private:
    struct TPaper {
        std::string Docx;
        std::string Printer;
        std::string PdfFolder;
        std::string PdfName;
    };
    void Send(const std::vector<TPaper>& papers, const std::vector<std::string>& pdfs);

    TLibreOffice& office_;
    std::unique_ptr<TPrivateFolder> work_;
    std::vector<TPaper> queue_;
    std::vector<std::string> targets_;
    int made_ = 0; // papers kept so far, for unique file names
};
