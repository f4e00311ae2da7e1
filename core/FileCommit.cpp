#include "FileCommit.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "FileBasics.h"
#include "IOError.h"

namespace fs = std::filesystem;

namespace {

TFileOps RealOps;
TFileOps* CurrentOps = &RealOps;

constexpr std::size_t SinkBufferSize = 1 << 20;
constexpr std::string_view RecordHeader = "PELORIN-COMMIT 1\n";
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::string_view DataTempSuffix = ".plr2.tmp";
constexpr std::uint64_t MaxRecordBytes = 65536;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

const std::string Unchanged = " Hiçbir dosya değiştirilmedi; veriler kaydetmeden önceki halinde kaldı.";

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error, const std::string& tail)
{
    throw ECommitError(Quoted(path) + " " + what + " (" + FileErrorText(error) + ").", tail, path, tail == Unchanged,
                       error);
}

bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A plain file name inside the folder: no separator, no "." or "..".
bool ValidName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.find('\n') == std::string_view::npos;
}

std::string Crc32Hex(std::string_view bytes)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return text;
}

std::string EncodeRecord(const std::vector<TCommitFile>& files)
{
    std::string body(RecordHeader);
    body += std::to_string(files.size()) + "\n";
    for (const auto& f : files) body += f.Name + "\n";
    return body + "END " + Crc32Hex(body) + "\n";
}

// The names of a complete, intact record; nothing for a torn or foreign one.
std::optional<std::vector<std::string>> DecodeRecord(const std::string& bytes)
{
    const std::size_t end = bytes.rfind("END ");
    if (end == std::string::npos || bytes.size() != end + 4 + 8 + 1 || bytes.back() != '\n') return std::nullopt;
    const std::string_view body(bytes.data(), end);
    if (bytes.compare(end + 4, 8, Crc32Hex(body)) != 0) return std::nullopt;
    if (body.substr(0, RecordHeader.size()) != RecordHeader) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t pos = RecordHeader.size();
    while (pos < body.size()) {
        const std::size_t nl = body.find('\n', pos);
        if (nl == std::string_view::npos) return std::nullopt;
        lines.emplace_back(body.substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (lines.empty() || lines.front() != std::to_string(lines.size() - 1)) return std::nullopt;
    lines.erase(lines.begin());
    for (const auto& name : lines)
        if (!ValidName(name)) return std::nullopt;
    return lines;
}

// An open file that is closed when left without an explicit Close.
class TOpenFile {
public:
    TOpenFile() = default;
    ~TOpenFile()
    {
        if (fd_ < 0) return;
        try {
            FileOps().Close(fd_);
        } catch (...) {}
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    int& Fd() { return fd_; }
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return FileOps().Close(fd);
    }

private:
    int fd_ = -1;
};

// Writes, syncs and closes one file. shownPath names it in messages.
void WriteSynced(const std::string& path, const std::string& shownPath, const std::function<void(TFileSink&)>& write,
                 const std::string& tail)
{
    TOpenFile file;
    if (const int err = FileOps().Create(path, file.Fd())) Fail("dosyası yazılamadı", shownPath, err, tail);
    TFileSink sink(file.Fd(), shownPath);
    write(sink);
    sink.Flush();
    if (const int err = FileOps().Sync(file.Fd())) Fail("dosyası diske yazılamadı", shownPath, err, tail);
    if (const int err = file.Close()) Fail("dosyası yazılamadı", shownPath, err, tail);
}

// Cleanup after a failure; the failure already reported matters more than these.
void RemoveQuietly(const std::string& path)
{
    try {
        FileOps().Remove(path);
    } catch (...) {}
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace

// ---- Real steps ------------------------------------------------------------

int TFileOps::Create(const std::string& path, int& fd)
{
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd < 0 ? errno : 0;
}

int TFileOps::Write(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int TFileOps::Sync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int TFileOps::Close(int fd) { return ::close(fd) == 0 ? 0 : errno; }

int TFileOps::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TFileOps::SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; their renames are as safe as they get.
    if (err == EINVAL || err == ENOTSUP) err = 0;
    ::close(fd);
    return err;
}

int TFileOps::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

TFileOps& FileOps() { return *CurrentOps; }

TFileOpsOverride::TFileOpsOverride(TFileOps& ops) : previous_(CurrentOps) { CurrentOps = &ops; }

TFileOpsOverride::~TFileOpsOverride() { CurrentOps = previous_; }

// ---- Sink ------------------------------------------------------------------

TFileSink::TFileSink(int fd, std::string shownPath) : fd_(fd), shownPath_(std::move(shownPath))
{
    buffer_.reserve(SinkBufferSize);
}

void TFileSink::Write(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t n = std::min(size, SinkBufferSize - buffer_.size());
        buffer_.append(p, n);
        p += n;
        size -= n;
        if (buffer_.size() == SinkBufferSize) Flush();
    }
}

void TFileSink::Flush()
{
    if (buffer_.empty()) return;
    const int err = FileOps().Write(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    if (err) Fail("dosyası yazılamadı", shownPath_, err, Unchanged);
}

TCommitFile TCommitFile::FromBytes(std::string name, std::string bytes)
{
    return {std::move(name), [b = std::move(bytes)](TFileSink& sink) { sink.Write(b); }};
}

// ---- Commits ---------------------------------------------------------------

void CommitFiles(const std::string& folderIn, const std::vector<TCommitFile>& files)
{
    if (files.empty()) return;
    const std::string folder = WithSlash(folderIn);
    for (const auto& f : files)
        if (!ValidName(f.Name)) throw EIOError("Geçersiz dosya adı: " + Quoted(f.Name), folder + f.Name);
    // A rename can only fail after the commit record has been written for want of
    // room or an I/O error; a folder in a file's place is refused before anything
    // is written, so the set stays whole.
    for (const auto& f : files) {
        std::error_code ec;
        const auto st = fs::symlink_status(folder + f.Name, ec);
        if (!ec && fs::exists(st) && !fs::is_regular_file(st))
            Fail("dosyası yazılamadı", folder + f.Name, fs::is_directory(st) ? EISDIR : EEXIST, Unchanged);
    }
    const std::string record = folder + CommitRecordName;
    // A commit left unfinished is finished first, so its record cannot be
    // mistaken for this one's.
    if (FileExists(record)) {
        RecoverFolder(folder);
        if (FileExists(record)) throw ECommitError(Quoted(record) + " dosyası silinemedi.", Unchanged, record, true);
    }

    const bool withRecord = files.size() > 1;
    std::vector<std::string> written; // temporary files that may exist
    bool recordWritten = false;
    try {
        for (const auto& f : files) {
            const std::string target = folder + f.Name;
            const std::string temp = target + std::string(TempSuffix);
            written.push_back(temp);
            WriteSynced(temp, target, f.Write, Unchanged);
        }
        if (withRecord) {
            recordWritten = true;
            const std::string bytes = EncodeRecord(files);
            WriteSynced(
                record, record, [&](TFileSink& s) { s.Write(bytes); }, Unchanged);
            // The record and the temporary files must be found after a power cut.
            if (const int err = FileOps().SyncFolder(folder)) Fail("klasörü diske yazılamadı", folder, err, Unchanged);
        }
    } catch (...) {
        if (recordWritten) RemoveQuietly(record);
        for (const auto& t : written) RemoveQuietly(t);
        throw;
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string target = folder + files[i].Name;
        if (const int err = FileOps().Rename(written.at(i), target)) {
            if (!withRecord) {
                RemoveQuietly(written.at(i));
                Fail("dosyası yerine konamadı", target, err, Unchanged);
            }
            Fail("dosyası yerine konamadı", target, err,
                 " Kayıt yarıda kaldı; veriler yeniden yüklenirken tamamlanacak.");
        }
    }
    if (const int err = FileOps().SyncFolder(folder))
        Fail("klasörü diske yazılamadı", folder, err, " Kaydın diske ulaştığı doğrulanamadı.");
    // A record left behind is harmless: finishing it again renames nothing.
    if (withRecord) RemoveQuietly(record);
}

void CommitFile(const std::string& path, std::string_view bytes)
{
    CommitFile(path, [bytes](TFileSink& sink) { sink.Write(bytes); });
}

void CommitFile(const std::string& path, const std::function<void(TFileSink&)>& write)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = FolderOf(path);
    CommitFiles(folder, {TCommitFile{slash == std::string::npos ? path : path.substr(slash + 1), write}});
}

void CommitTempFile(const std::string& tempPath, const std::string& path)
{
    try {
        TOpenFile file;
        file.Fd() = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.Fd() < 0) Fail("dosyası yazılamadı", path, errno, Unchanged);
        if (const int err = FileOps().Sync(file.Fd())) Fail("dosyası diske yazılamadı", path, err, Unchanged);
        if (const int err = file.Close()) Fail("dosyası yazılamadı", path, err, Unchanged);
        if (const int err = FileOps().Rename(tempPath, path)) Fail("dosyası yerine konamadı", path, err, Unchanged);
    } catch (...) {
        RemoveQuietly(tempPath);
        throw;
    }
    const std::string folder = FolderOf(path);
    if (const int err = FileOps().SyncFolder(folder))
        Fail("klasörü diske yazılamadı", folder, err, " Dosyanın diske ulaştığı doğrulanamadı.");
}

std::string OwnTempPath(const std::string& path) { return path + std::string(OwnTempSuffix); }

void CommitFileByPath(const std::string& path, const std::function<void(const std::string& tempPath)>& writeTemp)
{
    const std::string temp = OwnTempPath(path);
    try {
        writeTemp(temp);
    } catch (...) {
        RemoveQuietly(temp);
        throw;
    }
    CommitTempFile(temp, path);
}

namespace {

// Whether fd is still the file at path (a sweep may have removed it between its
// creation and its locking).
bool StillAt(int fd, const std::string& path)
{
    struct stat byFd {};
    struct stat byPath {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(path.c_str(), &byPath) == 0 && byFd.st_dev == byPath.st_dev &&
           byFd.st_ino == byPath.st_ino;
}

} // namespace

int CreateLockedTemp(const std::string& tempPath)
{
    // A sweep that removed the new file before it was locked costs one more try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(tempPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        if (locked == 0 && StillAt(fd, tempPath)) return fd;
        ::close(fd);
    }
    return -1;
}

void CommitLockedFileByPath(const std::string& path, const std::function<void(const std::string& tempPath)>& writeTemp)
{
    // The lock is held on a descriptor of its own; the writer's truncating
    // open of the same file keeps it. Without a lock the file is still
    // written, only not guarded.
    const TFdCloser lock{CreateLockedTemp(OwnTempPath(path))};
    CommitFileByPath(path, writeTemp);
}

void CommitLockedFile(const std::string& path, std::string_view bytes)
{
    CommitLockedFile(path, [bytes](TFileSink& sink) { sink.Write(bytes); });
}

void CommitLockedFile(const std::string& path, const std::function<void(TFileSink&)>& write)
{
    const std::string temp = OwnTempPath(path);
    const std::string kept = " Dosya değiştirilmedi.";
    // Until the rename the file at path is as it was.
    const auto failKept = [&](const char* what, int error) {
        throw ECommitError(Quoted(path) + " " + what + " (" + FileErrorText(error) + ").", kept, path, true, error);
    };
    TOpenFile file;
    bool ours = false; // the temporary file at its path is this call's
    try {
        // A sweep that removed the new file before it was locked costs one more try.
        for (int attempt = 0; attempt < 3 && !ours; ++attempt) {
            if (file.Fd() >= 0) file.Close();
            if (const int err = FileOps().Create(temp, file.Fd())) failKept("dosyası yazılamadı", err);
            ours = true;
            while (::flock(file.Fd(), LOCK_EX) != 0)
                if (errno != EINTR) failKept("dosyası kilitlenemedi", errno);
            ours = StillAt(file.Fd(), temp);
        }
        if (!ours) failKept("dosyası yazılamadı", EBUSY);
        TFileSink sink(file.Fd(), path);
        try {
            write(sink);
            sink.Flush();
        } catch (const ECommitError& e) {
            // The sink speaks of saved data; this file is all that was written.
            throw ECommitError(e.Cause(), kept, path, true, e.Error());
        }
        if (const int err = FileOps().Sync(file.Fd())) failKept("dosyası diske yazılamadı", err);
        // Renamed while still locked, so no sweep sees it unlocked under its temporary name.
        if (const int err = FileOps().Rename(temp, path)) failKept("dosyası yerine konamadı", err);
    } catch (...) {
        if (ours) RemoveQuietly(temp);
        throw;
    }
    if (const int err = file.Close()) Fail("dosyası yazılamadı", path, err, " Dosyanın diske ulaştığı doğrulanamadı.");
    const std::string folder = FolderOf(path);
    if (const int err = FileOps().SyncFolder(folder))
        Fail("klasörü diske yazılamadı", folder, err, " Dosyanın diske ulaştığı doğrulanamadı.");
}

bool RemoveAbandonedTemp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool removed = false;
    // Held by a running writer: its lock is refused at once.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path))
        removed = FileOps().Remove(path) == 0;
    ::close(fd);
    return removed;
}

int RemoveAbandonedTemps(const std::string& folder, const std::function<bool(const std::string& target)>& ours)
{
    // Collected first: the folder is not changed while it is read.
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > OwnTempSuffix.size() && EndsWith(name, OwnTempSuffix) &&
            ours(name.substr(0, name.size() - OwnTempSuffix.size())))
            found.push_back(it->path().string());
    }
    int removed = 0;
    for (const std::string& path : found)
        if (RemoveAbandonedTemp(path)) ++removed;
    return removed;
}

void RecoverFolder(const std::string& folderIn)
{
    const std::string folder = WithSlash(folderIn);
    if (!DirExists(folder)) return;
    const std::string record = folder + CommitRecordName;
    std::string bytes;
    // A record names a few files; a longer one is foreign or torn, as one that does not decode.
    const ReadResult rr = ReadFileBytes(record, bytes, MaxRecordBytes);
    if (rr == ReadResult::Error)
        throw EIOError(Quoted(record) + " dosyası okunamadı; yarım kalan kayıt tamamlanamadı.", record);
    if (rr == ReadResult::Ok || rr == ReadResult::TooLarge) {
        if (const auto names = rr == ReadResult::Ok ? DecodeRecord(bytes) : std::nullopt) {
            for (const auto& name : *names) {
                const std::string target = folder + name;
                const std::string temp = target + std::string(TempSuffix);
                if (!FileExists(temp)) continue; // renamed before the stop
                if (const int err = FileOps().Rename(temp, target))
                    Fail("dosyası yerine konamadı", target, err, " Yarım kalan kayıt tamamlanamadı.");
            }
            if (const int err = FileOps().SyncFolder(folder))
                Fail("klasörü diske yazılamadı", folder, err, " Yarım kalan kayıt tamamlanamadı.");
        }
        FileOps().Remove(record);
    }
    // Temporary data files of a save that never reached its commit record.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fec;
        if (EndsWith(name, DataTempSuffix) && it->is_regular_file(fec)) FileOps().Remove(folder + name);
    }
}

std::string FileErrorText(int error)
{
    switch (error) {
    case ENOSPC: return "diskte yeterli yer yok";
    case EDQUOT: return "disk kotası doldu";
    case EACCES:
    case EPERM: return "erişim izni yok";
    case EROFS: return "disk yalnızca okunabilir";
    case EIO: return "disk okuma/yazma hatası";
    case ENOENT: return "klasör bulunamadı";
    case ENOTDIR: return "yoldaki bir ad klasör değil";
    case EISDIR: return "bu adda bir klasör var";
    case EEXIST: return "bu adda dosya olmayan bir öğe var";
    case ENAMETOOLONG: return "dosya adı çok uzun";
    case EFBIG: return "dosya çok büyük";
    case EBUSY: return "dosya kullanımda";
    case ENOTEMPTY: return "klasör boş değil";
    case EXDEV: return "dosya başka bir diske taşınamaz";
    case ETXTBSY: return "dosya çalışan bir program tarafından kullanılıyor";
    case EMFILE:
    case ENFILE: return "açık dosya sayısı sınırına ulaşıldı";
    case ELOOP: return "yolda çok fazla bağlantı var";
    default: return "sistem hata kodu " + std::to_string(error);
    }
}
