#include "LibreOffice.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "PrivateFolder.h"

namespace fs = std::filesystem;

namespace {

// The settings of the program's LibreOffice profile: a document converted
// here never reaches outside itself. Writer's and Calc's links (pictures,
// objects, sections and fields linked to files or addresses) are never
// updated, and links of documents from places not trusted are blocked, so a
// conversion sends no request to the network and reads no other local file.
const char* const ProfileSettings =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Writer/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Content/Update"><prop oor:name="Link" oor:op="fuse"><value>1</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="BlockUntrustedRefererLinks" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)";

} // namespace

std::string LibreOfficeProfileSettings() { return ProfileSettings; }

void WriteLibreOfficeProfile(const std::string& folder)
{
    std::error_code ec;
    fs::create_directories(fs::path(folder) / "user", ec);
    std::ofstream out(fs::path(folder) / "user" / "registrymodifications.xcu", std::ios::binary | std::ios::trunc);
    out << ProfileSettings;
    out.close();
    if (ec || !out) throw std::runtime_error("LibreOffice için ayar klasörü hazırlanamadı.");
}

TLibreOffice::TLibreOffice(TChildRunner* runner) : runner_(runner != nullptr ? *runner : own_) {}

TLibreOffice::~TLibreOffice() = default;

namespace {

// LibreOffice's exit code when it asks to be started again (after making a new profile).
constexpr int RestartRequested = 81;
// Restarts followed in one conversion: a new profile asks once.
constexpr int MostRestarts = 2;

// How every conversion is started: without the network, so that no link of a
// document reaches an address whatever the profile lets through (a .doc
// file's linked pictures are asked for even with links never updated); and
// with LibreOffice's temporary files ("lu*.tmp") in the profile's folder, so
// that those of a killed conversion go with that folder (at the end of the
// run, or at the next start-up's sweep) instead of staying in the system's
// temporary folder.
TChildSetup ConversionSetup(const TPrivateFolder& profile)
{
    const std::string temp = profile.File("tmp");
    std::error_code ec;
    fs::create_directories(temp, ec);
    if (ec) throw std::runtime_error("LibreOffice için geçici klasör hazırlanamadı.");
    TChildSetup setup;
    setup.WithoutNetwork = true;
    setup.Environment = {"TMPDIR=" + temp, "TMP=" + temp, "TEMP=" + temp};
    return setup;
}

} // namespace

std::string TLibreOffice::Program() { return FindLibreOffice(); }

std::string TLibreOffice::ConvertingProgram(const std::string& program)
{
    std::error_code ec;
    const fs::path real = fs::canonical(program, ec);
    if (ec) return program;
    const fs::path bin = real.parent_path() / "soffice.bin";
    return access(bin.c_str(), X_OK) == 0 ? bin.string() : program;
}

TLibreOffice::TResult TLibreOffice::Convert(const std::vector<std::string>& files, const std::string& outDir,
                                            const std::string& format)
{
    TResult result;
    result.Files.resize(files.size());
    if (files.empty()) return result;
    if (Program().empty()) {
        result.Failure = "LibreOffice bu bilgisayarda kurulu değil.";
        return result;
    }
    std::set<std::string> stems;
    for (const std::string& f : files)
        if (!stems.insert(fs::path(f).stem().string()).second) {
            result.Failure = "Aynı adlı iki dosya birlikte dönüştürülemez.";
            return result;
        }
    const std::size_t step = std::max<std::size_t>(FilesPerProcess, 1);
    for (std::size_t at = 0; at < files.size(); at += step) {
        const auto first = files.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = files.begin() + static_cast<std::ptrdiff_t>(std::min(files.size(), at + step));
        TResult part = ConvertBatch(std::vector<std::string>(first, last), outDir, format);
        std::copy(part.Files.begin(), part.Files.end(), result.Files.begin() + static_cast<std::ptrdiff_t>(at));
        result.Cancelled = part.Cancelled;
        if (result.Failure.empty()) result.Failure = part.Failure;
        // After a failure or a cancel no further process is started.
        if (!part.Ok()) break;
    }
    return result;
}

TLibreOffice::TResult TLibreOffice::ConvertBatch(const std::vector<std::string>& files, const std::string& outDir,
                                                 const std::string& format)
{
    TResult result;
    result.Files.resize(files.size());
    const std::string program = ConvertingProgram(Program());
    if (!profile_) {
        profile_ = std::make_unique<TPrivateFolder>("pelorin-lo");
        WriteLibreOfficeProfile(profile_->Path());
    }
    std::vector<std::string> args = {program,         "-env:UserInstallation=file://" + profile_->Path(),
                                     "--headless",    "--norestore",
                                     "--nolockcheck", "--convert-to",
                                     format,          "--outdir",
                                     outDir};
    args.insert(args.end(), files.begin(), files.end());
    const int limit = TimeLimitSeconds + SecondsPerFile * static_cast<int>(files.size() - 1);
    const TChildSetup setup = ConversionSetup(*profile_);
    TChildRun run = runner_.Run(args, limit, setup);
    for (int restarts = 0;
         restarts < MostRestarts && run.Result == TChildRun::Finished && run.ExitCode == RestartRequested; ++restarts)
        run = runner_.Run(args, limit, setup);
    switch (run.Result) {
    case TChildRun::NotStarted: result.Failure = "LibreOffice başlatılamadı."; return result;
    case TChildRun::Lost: result.Failure = "LibreOffice çalışırken bir hata oluştu."; return result;
    case TChildRun::Cancelled: result.Cancelled = true; return result;
    case TChildRun::TimedOut:
        result.Failure = "LibreOffice dönüştürmeyi " + std::to_string(limit) + " saniyede bitiremedi; dosya yazılmadı.";
        return result;
    case TChildRun::Finished: break;
    }
    // A process that ended badly may have left a file half-written: none of its files is used.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string out = (fs::path(outDir) / fs::path(files[i]).stem()).string() + "." + format;
        std::error_code ec;
        if (run.ExitCode == 0 && fs::is_regular_file(out, ec) && fs::file_size(out, ec) > 0)
            result.Files[i] = out;
        else if (result.Failure.empty())
            result.Failure = "LibreOffice dosyayı \"" + format + "\" biçimine dönüştüremedi.";
    }
    return result;
}

void TLibreOffice::Cancel() { runner_.Cancel(); }

std::string FindLibreOffice()
{
    std::string found = FindProgram("soffice");
    return found.empty() ? FindProgram("libreoffice") : found;
}
