/*
 * Implements the Word application over .docx packages. Load takes a document from the run's file
 * store or from the disk, converting a legacy .doc through LibreOffice in a private folder first.
 * Documents.Open and Add adopt it into docs_, where the last document not closed is the active
 * one. Printing either queues the paper in PrintQueue or prints it at once on the one lazily made
 * LibreOffice. After Quit, which the destructor also calls, quitted_ makes Open, Add,
 * ActiveDocument and Print throw.
 */
#include "WordApplication.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FileUtil.h"
#include "LibreOffice.h"
#include "PaperPrinter.h"
#include "PrivateFolder.h"

namespace fs = std::filesystem;

namespace {

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

bool IsLegacyWordBytes(std::string_view bytes)
{
    static const char Signature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    // Fewer than 8 bytes is never legacy; the size test comes first, so std::equal never reads
    // past the view.
    return bytes.size() >= 8 && std::equal(Signature, Signature + 8, bytes.begin());
}

bool IsLegacyWordFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A missing or unreadable file, or one shorter than 8 bytes, counts as not legacy, so the
    // caller opens it as .docx.
    if (!in.read(head, 8)) return false;
    return IsLegacyWordBytes(std::string_view(head, 8));
}

EWordError LegacyNeedsLibreOffice(const std::string& fileName)
{
    return EWordError("\"" + fileName +
                      "\" eski Word biçiminde (.doc); açmak için LibreOffice gerekir, bu bilgisayarda kurulu "
                      "değil. Şablonu .docx olarak kaydedin.");
}

TWordApplication::TWordApplication() : Documents(*this), Selection(*this) {}

TWordApplication::~TWordApplication() { Quit(); }

void TWordApplication::CheckRunning() const
{
    if (quitted_) throw EWordError("Word uygulaması kapatıldı.");
}

TWordDocument TWordApplication::Load(const std::string& path) const
{
    // The order matters. A stored package wins. A scratch name that was never saved is refused,
    // since it has no file. Only then is the disk read; the read is counted and the package kept,
    // so a second Load of the same path comes from the store.
    if (Files) {
        if (const TDocxPackage* kept = Files->Find(path)) return TWordDocument::FromPackage(*kept, FileName(path));
        if (Files->IsScratch(path)) throw EWordError("\"" + FileName(path) + "\" belgesi kaydedilmedi.");
        TWordDocument doc = LoadFromDisk(path);
        Files->CountDiskRead();
        Files->Keep(path, doc.Package());
        return doc;
    }
    return LoadFromDisk(path);
}

TWordDocument TWordApplication::LoadFromDisk(const std::string& path) const
{
    std::error_code ec;
    // Checked first, so a missing file reports "not found" instead of being taken as non-legacy
    // and handed to TWordDocument::Open.
    if (!fs::is_regular_file(path, ec)) throw EWordError("\"" + path + "\" dosyası bulunamadı.");
    if (!IsLegacyWordFile(path)) return TWordDocument::Open(path);
    // Word 97-2003: LibreOffice writes it as .docx in a folder of our own, read from there.
    if (FindLibreOffice().empty()) throw LegacyNeedsLibreOffice(FileName(path));
    TPrivateFolder work("pelorin-doc");
    // A copy under a plain name, so the name of the user's file never reaches the command line.
    const std::string copy = work.File("sablon.doc");
    fs::copy_file(path, copy, ec);
    if (ec) throw EWordError("\"" + path + "\" dosyası okunamadı.");
    // The output takes the copy's stem, so it is sablon.docx in the same folder, and it is opened
    // at the return while work is still in scope.
    const TLibreOffice::TResult r = Office().Convert({copy}, work.Path(), "docx");
    if (!r.Ok())
        throw EWordError("\"" + FileName(path) +
                         "\" açılamadı: " + (r.Cancelled ? std::string("Dönüştürme durduruldu.") : r.Failure));
    return TWordDocument::Open(r.Files.front());
}

TLibreOffice& TWordApplication::Office() const
{
    // Remade when Runner has changed since office_ was made, so conversions wait through the
    // current runner. The limit is copied on every call, so a changed TimeLimitSeconds applies to
    // the next conversion.
    if (!office_ || officeRunner_ != Runner) {
        office_ = std::make_unique<TLibreOffice>(Runner);
        officeRunner_ = Runner;
    }
    office_->TimeLimitSeconds = TimeLimitSeconds;
    return *office_;
}

TWordOpenDocument& TWordApplication::Adopt(TWordDocument doc, std::string path, std::string name)
{
    // Closed documents are dropped here, never while one of them is still running a member.
    docs_.erase(std::remove_if(docs_.begin(), docs_.end(), [](const auto& d) { return d->Closed(); }), docs_.end());
    // Appended last, so ActiveDocument, which scans from the back, returns it.
    docs_.push_back(std::make_unique<TWordOpenDocument>(*this, std::move(doc), std::move(path), std::move(name)));
    return *docs_.back();
}

TWordOpenDocument& TWordApplication::TDocuments::Open(const std::string& path)
{
    app_.CheckRunning();
    TWordDocument doc = app_.Load(path);
    doc.GoToFirstPage();
    // A converted .doc is never written back over the original in another format,
    // nor a template that a run holds in its store over what the run read (the
    // disk is not asked about a name of the store, which is no file).
    const bool held = app_.Files && app_.Files->IsScratch(path);
    // With an empty path, Close with changes writes nothing, so such a document reaches a file
    // only through an explicit SaveAs.
    const std::string own = held || IsLegacyWordFile(path) ? std::string() : path;
    return app_.Adopt(std::move(doc), own, FileName(path));
}

TWordOpenDocument& TWordApplication::TDocuments::Add()
{
    app_.CheckRunning();
    TWordDocument doc = TWordDocument::New();
    doc.GoToFirstPage();
    return app_.Adopt(std::move(doc), {}, "Belge");
}

int TWordApplication::TDocuments::Count() const
{
    return static_cast<int>(
        std::count_if(app_.docs_.begin(), app_.docs_.end(), [](const auto& d) { return !d->Closed(); }));
}

bool TWordApplication::HasActiveDocument() const
{
    return std::any_of(docs_.begin(), docs_.end(), [](const auto& d) { return !d->Closed(); });
}

TWordOpenDocument& TWordApplication::ActiveDocument()
{
    CheckRunning();
    // Scans from the back: opening A, adding B and closing B makes A active again.
    for (auto it = docs_.rbegin(); it != docs_.rend(); ++it)
        if (!(*it)->Closed()) return **it;
    throw EWordError("Açık bir Word belgesi yok.");
}

void TWordApplication::Quit()
{
    for (auto& d : docs_)
        if (!d->Closed()) d->Close(wdDoNotSaveChanges);
    docs_.clear();
    office_.reset(); // its profile with it
    quitted_ = true;
}

void TWordApplication::PrintDocument(const TWordDocument& doc, const std::string& name) { Print(doc, name); }

void TWordApplication::Print(const TWordDocument& doc, const std::string& name)
{
    CheckRunning();
    if (FindLibreOffice().empty())
        throw EWordError("Sınav kağıtlarını yazdırmak için LibreOffice gerekir; bu bilgisayarda kurulu değil. "
                         "Kağıtları \"Word'e Aktar\" ile kaydedebilirsiniz.");
    // PdfName wins when set; otherwise the stem of the document name is used, e.g. "Sinav.docx"
    // gives "Sinav".
    const std::string stem = !PdfName.empty() ? PdfName : fs::path(name).stem().string();
    if (PrintQueue != nullptr) {
        PrintQueue->Add(doc, ActivePrinter, PdfFolder, stem);
        // Queued papers are not printed yet, so the target recorded is the printer, or the PDF
        // folder when no printer is named.
        lastPrintTarget_ = ActivePrinter.empty() ? PdfFolder : ActivePrinter;
        return;
    }
    TPaperPrinter printer(Office());
    printer.Add(doc, ActivePrinter, PdfFolder, stem);
    // A false Flush means the printing was stopped; otherwise the printer's last target becomes
    // LastPrintTarget.
    if (!printer.Flush()) throw EWordError("Yazdırma durduruldu.");
    if (!printer.Targets().empty()) lastPrintTarget_ = printer.Targets().back();
}
