#include "RunTemplates.h"

#include <filesystem>
#include <utility>

#include "AsciiText.h"
#include "FileBasics.h"
#include "FileCommit.h"
#include "LibreOffice.h"
#include "PrivateFolder.h"
#include "WordApplication.h"
#include "WordDocument.h"
#include "WordFileStore.h"

namespace fs = std::filesystem;

namespace {

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

bool IsDocName(const std::string& path) { return SameTextAscii(fs::path(path).extension().string(), ".doc"); }

// The whole file, no longer than a Word file may be; the error names the file as shown.
std::string ReadBounded(const std::string& path, const std::string& shown, const TDocxLimits& limits)
{
    std::string bytes;
    switch (ReadFileBytes(path, bytes, limits.MaxTotalBytes)) {
    case ReadResult::Ok: return bytes;
    case ReadResult::Missing: throw EWordError("\"" + shown + "\" dosyası bulunamadı.");
    case ReadResult::TooLarge:
        throw EWordError("\"" + shown + "\" Word belgesi okunamadı: dosya çok büyük (en çok " +
                         std::to_string(limits.MaxTotalBytes / (1024u * 1024u)) + " MB).");
    case ReadResult::Error: break;
    }
    throw EWordError("\"" + shown + "\" dosyası okunamadı.");
}

} // namespace

TRunTemplates::TRunTemplates(std::shared_ptr<TWordFileStore> files, std::function<TLibreOffice&()> office)
    : files_(files ? std::move(files) : std::make_shared<TWordFileStore>()), office_(std::move(office))
{}

TRunTemplates::~TRunTemplates() = default;

std::string TRunTemplates::Hold(const std::string& path)
{
    if (const auto known = held_.find(path); known != held_.end()) return known->second;
    std::string bytes = ReadBounded(path, path, Limits);
    ++reads_;
    if (AfterRead) AfterRead(path);
    if (IsLegacyWordBytes(bytes)) {
        if (FindLibreOffice().empty() || !office_) throw LegacyNeedsLibreOffice(FileName(path));
        if (!Convert(path, bytes)) return {};
    }
    TDocxPackage package;
    try {
        package = TDocxPackage::FromBytes(bytes, path, Limits);
        (void)TWordDocument::FromPackage(package, path, Limits); // a body that can be read
    } catch (const EWordError&) {
        // A ".doc" that cannot be read is told as the .doc it is, never as the .docx it was converted to or taken for.
        if (!IsDocName(path)) throw;
        throw EWordError("\"" + FileName(path) +
                         "\" bir Word 97-2003 belgesi (.doc) olarak okunamadı; dosya bozuk olabilir. Şablonu "
                         "Word'de açıp yeniden kaydedin.");
    }
    bytes = std::string();
    TWordDocument::CheckTemplatePackage(package, FileName(path), Limits);
    // A name of its own for each template: a paper saved under its template's file name never replaces it.
    const std::string name = files_->ScratchPath("sablon" + std::to_string(held_.size() + 1) + "/" + FileName(path));
    files_->Keep(name, std::move(package));
    held_[path] = name;
    return name;
}

bool TRunTemplates::Convert(const std::string& path, std::string& bytes)
{
    if (!folder_) folder_ = std::make_unique<TPrivateFolder>("pelorin-doc");
    // A copy of the bytes read, under a plain name: the name of the user's file never reaches the command line.
    const std::string copy = folder_->File("sablon" + std::to_string(++conversions_) + ".doc");
    try {
        CommitFile(copy, bytes);
    } catch (const std::exception& e) {
        throw EWordError("\"" + FileName(path) + "\" dönüştürülmek üzere kopyalanamadı: " + e.what());
    }
    const TLibreOffice::TResult r = office_().Convert({copy}, folder_->Path(), "docx");
    std::error_code ec;
    fs::remove(copy, ec);
    if (r.Cancelled) return false;
    if (!r.Ok()) throw EWordError("\"" + FileName(path) + "\" açılamadı: " + r.Failure);
    bytes = ReadBounded(r.Files.front(), FileName(path), Limits);
    fs::remove(r.Files.front(), ec);
    return true;
}
