#include "PaperPrinter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FileUtil.h"
#include "IOError.h"
#include "LibreOffice.h"
#include "PrivateFolder.h"
#include "XlsConverter.h"

namespace fs = std::filesystem;

namespace {

// A name for a kept PDF that no file in the folder has yet.
std::string FreePdfName(const std::string& folder, const std::string& stem)
{
    for (int n = 1;; ++n) {
        const std::string candidate =
            WithSlash(folder) + stem + (n > 1 ? "_" + std::to_string(n) : std::string()) + ".pdf";
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

void RemoveFiles(const std::vector<std::string>& files)
{
    std::error_code ec;
    for (const std::string& f : files)
        if (!f.empty()) fs::remove(f, ec);
}

} // namespace

TPaperPrinter::TPaperPrinter(TLibreOffice& office) : office_(office) {}

TPaperPrinter::~TPaperPrinter() = default;

void TPaperPrinter::Add(const TWordDocument& paper, const std::string& printer, const std::string& pdfFolder,
                        const std::string& pdfName)
{
    if (printer.empty() && pdfFolder.empty()) throw EWordError("Yazıcı yok; PDF dosyalarının klasörü belirtilmedi.");
    if (!work_) work_ = std::make_unique<TPrivateFolder>("pelorin-print");
    char name[32];
    std::snprintf(name, sizeof name, "kagit%05d.docx", ++made_);
    const std::string docx = work_->File(name);
    paper.SaveAs(docx);
    queue_.push_back({docx, printer, pdfFolder, pdfName.empty() ? "Belge" : pdfName});
}

void TPaperPrinter::Discard()
{
    std::vector<std::string> docs;
    for (const TPaper& p : queue_) docs.push_back(p.Docx);
    RemoveFiles(docs);
    queue_.clear();
}

bool TPaperPrinter::Flush()
{
    if (queue_.empty()) return true;
    const std::vector<TPaper> papers = std::move(queue_);
    queue_.clear();
    std::vector<std::string> docs;
    for (const TPaper& p : papers) docs.push_back(p.Docx);
    const TLibreOffice::TResult r = office_.Convert(docs, work_->Path(), "pdf");
    RemoveFiles(docs);
    if (r.Cancelled) {
        RemoveFiles(r.Files);
        return false;
    }
    // The papers up to the first that failed go out, in order; then the failure is told.
    std::size_t good = 0;
    while (good < papers.size() && !r.Files[good].empty()) ++good;
    try {
        Send(std::vector<TPaper>(papers.begin(), papers.begin() + static_cast<std::ptrdiff_t>(good)),
             std::vector<std::string>(r.Files.begin(), r.Files.begin() + static_cast<std::ptrdiff_t>(good)));
    } catch (...) {
        RemoveFiles(r.Files);
        throw;
    }
    RemoveFiles(r.Files);
    if (good < papers.size()) throw EWordError("Kağıt yazdırılamadı: " + r.Failure);
    return true;
}

void TPaperPrinter::Send(const std::vector<TPaper>& papers, const std::vector<std::string>& pdfs)
{
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const TPaper& paper = papers[i];
        if (paper.Printer.empty()) {
            if (!ForceDirs(paper.PdfFolder)) throw EWordError("\"" + paper.PdfFolder + "\" klasörü oluşturulamadı.");
            const std::string target = FreePdfName(paper.PdfFolder, paper.PdfName);
            // Under the program's marked temporary name, so a user's "<name>.pdf.tmp" there stays.
            try {
                CopyFileAtomic(pdfs[i], target);
            } catch (const EIOError& e) {
                if (e.Path() == pdfs[i]) throw EWordError("Yazdırılan kağıt okunamadı.");
                throw;
            }
            targets_.push_back(target);
            continue;
        }
        // One job per paper, in order.
        const std::string lp = FindProgram("lp");
        if (lp.empty())
            throw EWordError("Yazıcıya göndermek için \"lp\" programı gerekir; bu bilgisayarda bulunamadı.");
        std::vector<std::string> args = {
            lp, "-d", paper.Printer, "-t", paper.PdfName, "-n", std::to_string(std::max(Copies, 1))};
        if (!Sides.empty()) args.insert(args.end(), {"-o", "sides=" + Sides});
        args.push_back(pdfs[i]);
        const TChildRun run = office_.Runner().Run(args, office_.TimeLimitSeconds);
        if (run.Result == TChildRun::Cancelled) return;
        if (!run.Ok())
            throw EWordError("\"" + paper.PdfName + "\" kağıdı \"" + paper.Printer +
                             "\" yazıcısının kuyruğuna gönderilemedi (yazıcı işi kabul etmedi).");
        targets_.push_back(paper.Printer);
    }
}
