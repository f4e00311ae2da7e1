/*
 * Reads a zip package into a map of named parts and writes it back out with libzip. Read,
 * FromBytes and AnyFromBytes each wrap their input in a zip source and hand it to FromSource.
 * FromSource checks every entry's claimed sizes against the limits and the packed size before it
 * unpacks anything, then reads each entry, taking at most one byte more than it claimed. Zip
 * builds the archive in an in-memory buffer source that outlives zip_close, then streams those
 * bytes to a sink: ToBytes gathers them in a string, and WriteTo passes them through a file sink.
 * Parts are held as shared pointers, so copies of a package share the bytes until SetPart replaces
 * a part in one of them.
 */
#include "DocxPackage.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "AsciiText.h"
#include "FileCommit.h"
#include "FileUtil.h"

namespace {

// Deleters for unique_ptr. An archive is dropped with zip_discard, which writes nothing back, so
// FromSource releases it on every exit, whether it throws or returns.
struct ZipCloser {
    void operator()(zip_t* z) const
    {
        if (z != nullptr) zip_discard(z);
    }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const
    {
        if (f != nullptr) zip_fclose(f);
    }
};

// Deflate packs no more than about 1:1032; an entry that claims more than this
// many bytes per packed byte lies about its size.
constexpr std::uint64_t MaxPackRatio = 1100;
// Added to the ratio bound so that a tiny entry is not refused for its headers alone. A deflated
// entry of 2 packed bytes may claim up to 2*1100+4096 = 6296 bytes.
constexpr std::uint64_t PackSlack = 4096;

[[noreturn]] void Unreadable(const std::string& name)
{
    throw EWordError("\"" + name + "\" bir Word belgesi (.docx) olarak okunamadı.");
}

[[noreturn]] void TooLarge(const std::string& name, const std::string& why)
{
    throw EWordError("\"" + name + "\" Word belgesi okunamadı: " + why);
}

// Integer division rounds down, so a 64 MiB limit reads "64 MB" and a limit under 1 MiB reads "0
// MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes / (1024u * 1024u)) + " MB"; }

std::string LowerExtension(const std::string& part)
{
    // Takes only the text after the last dot, and only when no slash follows it.
    // "word/media/Image1.PNG" gives "png", while "a.b/c" gives nothing.
    const auto dot = part.rfind('.');
    if (dot == std::string::npos || part.find('/', dot) != std::string::npos) return {};
    return AsciiLowerText(part.substr(dot + 1));
}

// Pictures and other parts that are packed already gain nothing from deflate.
bool StoredUnpacked(const std::string& part)
{
    // The extension arrives lower-cased, so "IMAGE.PNG" matches "png" here as well.
    static const char* const packed[] = {"png", "jpg", "jpeg", "jpe", "jfif", "gif",   "wdp",
                                         "hdp", "mp3", "mp4",  "m4a", "zip",  "odttf", "webp"};
    const std::string ext = LowerExtension(part);
    return std::any_of(std::begin(packed), std::end(packed), [&](const char* e) { return ext == e; });
}

void ZipFailed() { throw EWordError("Word belgesi hazırlanamadı."); }

} // namespace

bool IsXmlPartName(const std::string& part)
{
    // Only the extension decides. "word/document.XML" counts as XML, so reading holds it to
    // MaxXmlPartBytes.
    const std::string ext = LowerExtension(part);
    return ext == "xml" || ext == "rels";
}

TDocxPackage TDocxPackage::Read(const std::string& path, const TDocxLimits& limits, TBinaryParts binary,
                                const std::string& nameForMessages)
{
    const std::string& name = nameForMessages.empty() ? path : nameForMessages;
    std::error_code ec;
    // A failing check also sets ec and returns false, so an unreadable folder is reported as a
    // missing file.
    if (!std::filesystem::exists(path, ec)) throw EWordError("\"" + name + "\" dosyası bulunamadı.");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw EWordError("\"" + name + "\" dosyası okunamadı.");
    // The file itself can be no larger than the parts it may hold.
    if (size > limits.MaxTotalBytes)
        TooLarge(name, "dosya çok büyük (en çok " + Megabytes(limits.MaxTotalBytes) + ").");
    zip_error_t err;
    zip_error_init(&err);
    // Offset 0 and length -1 take the whole file. From here the source belongs to FromSource,
    // which frees it when the archive cannot be opened.
    zip_source_t* src = zip_source_file_create(path.c_str(), 0, -1, &err);
    // Only the null return is used, so the error object is finished at once.
    zip_error_fini(&err);
    if (src == nullptr) throw EWordError("\"" + name + "\" dosyası okunamadı.");
    return FromSource(src, size, name, limits, binary);
}

TDocxPackage TDocxPackage::FromBytes(std::string_view bytes, const std::string& name, const TDocxLimits& limits)
{
    zip_error_t err;
    zip_error_init(&err);
    // With freep 0 the buffer is borrowed, not copied or freed. That is enough because FromSource
    // unpacks every part into strings of its own before it returns.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_error_fini(&err);
    if (src == nullptr) Unreadable(name);
    return FromSource(src, bytes.size(), name, limits, TBinaryParts::Keep);
}

TDocxPackage TDocxPackage::AnyFromBytes(std::string_view bytes, const std::string& name, const TDocxLimits& limits)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    zip_error_fini(&err);
    if (src == nullptr) Unreadable(name);
    // wordDocument false: only "[Content_Types].xml" has to be present.
    return FromSource(src, bytes.size(), name, limits, TBinaryParts::Keep, false);
}

TDocxPackage TDocxPackage::FromSource(void* source, std::uint64_t packedBytes, const std::string& name,
                                      const TDocxLimits& limits, TBinaryParts binary, bool wordDocument)
{
    zip_source_t* src = static_cast<zip_source_t*>(source);
    zip_error_t err;
    zip_error_init(&err);
    // Once the archive is open it owns src. If opening fails, src is still ours, so it is freed
    // below before the throw.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!zip) {
        zip_source_free(src);
        zip_error_fini(&err);
        Unreadable(name);
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(zip.get(), 0);
    if (n < 0) Unreadable(name);
    // The count includes folder entries, because it is checked before they are skipped.
    if (static_cast<std::size_t>(n) > limits.MaxParts)
        TooLarge(name, "belgede çok fazla bölüm var (en çok " + std::to_string(limits.MaxParts) + ").");

    // Every claimed size is checked before anything is unpacked.
    struct Entry {
        zip_uint64_t index;
        std::string part;
        std::uint64_t size;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::uint64_t packedTotal = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr)
            Unreadable(name);
        std::string part = st.name;
        // Folder entries are neither counted in the totals nor stored as parts.
        if (!part.empty() && part.back() == '/') continue; // a folder entry
        const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
        // Without a known size, packed size and method, the checks below would compare values that
        // were never filled in.
        if ((st.valid & need) != need) Unreadable(name);
        // What the archive holds packed cannot be more than the file's bytes,
        // nor unpack to more than deflate can make of it.
        packedTotal += st.comp_size;
        // For example, in a 1000-byte file two entries claiming 600 and 500 packed bytes make
        // packedTotal 1100, and the file is refused.
        if (st.comp_size > packedBytes || packedTotal > packedBytes) Unreadable(name);
        // A stored entry must unpack to exactly its packed size. Any other method is held to the
        // deflate bound: 10 packed bytes may claim at most 15096.
        if (st.comp_method == ZIP_CM_STORE ? st.size != st.comp_size
                                           : st.size > st.comp_size * MaxPackRatio + PackSlack)
            Unreadable(name);
        const std::uint64_t bound = IsXmlPartName(part) ? limits.MaxXmlPartBytes : limits.MaxPartBytes;
        if (st.size > bound)
            TooLarge(name, "belgenin \"" + part + "\" bölümü çok büyük (en çok " + Megabytes(bound) + ").");
        total += st.size;
        if (total > limits.MaxTotalBytes)
            TooLarge(name, "belgenin açılmış hali çok büyük (en çok " + Megabytes(limits.MaxTotalBytes) + ").");
        entries.push_back({static_cast<zip_uint64_t>(i), std::move(part), st.size});
    }

    TDocxPackage pkg;
    std::vector<char> chunk(64 * 1024);
    for (const Entry& e : entries) {
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(zip.get(), e.index, 0));
        if (!f) Unreadable(name);
        // Read no more than was claimed (and checked): a directory that lies
        // about a size cannot make this take more.
        const bool keep = binary == TBinaryParts::Keep || IsXmlPartName(e.part);
        std::string data;
        // At most one chunk is reserved, so a lying size claims no memory up front. The string
        // grows only as bytes actually arrive.
        if (keep) data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(e.size, chunk.size())));
        std::uint64_t got = 0;
        for (;;) {
            // For example, with size 100 and got 100, room is 1. Any byte still returned then
            // shows an over-long entry, which is refused just below.
            const std::uint64_t room = e.size - got + 1; // one byte more shows a longer entry
            const zip_int64_t r = zip_fread(f.get(), chunk.data(),
                                            static_cast<zip_uint64_t>(std::min<std::uint64_t>(room, chunk.size())));
            if (r < 0) Unreadable(name);
            if (r == 0) break;
            got += static_cast<std::uint64_t>(r);
            if (got > e.size) Unreadable(name);
            if (keep) data.append(chunk.data(), static_cast<std::size_t>(r));
        }
        // An entry shorter than it claimed is refused too.
        if (got != e.size) Unreadable(name);
        // When two entries have the same name, the later one replaces the earlier one in the map.
        pkg.parts_[e.part] = std::make_shared<const std::string>(std::move(data));
    }
    // The required parts are checked only after all entries have been unpacked.
    if (!pkg.Has("[Content_Types].xml") || (wordDocument && !pkg.Has("word/document.xml"))) Unreadable(name);
    return pkg;
}

const std::string& TDocxPackage::Part(const std::string& part) const { return *SharedPart(part); }

// Returns a reference into the map, which holds only until SetPart replaces that part.
const TDocxPackage::TBytes& TDocxPackage::SharedPart(const std::string& part) const
{
    const auto it = parts_.find(part);
    if (it == parts_.end()) throw EWordError("Word belgesinde \"" + part + "\" bölümü yok.");
    return it->second;
}

void TDocxPackage::SetPart(const std::string& part, std::string bytes)
{
    // Creates a new shared string, so other copies of the package keep the bytes they had.
    parts_[part] = std::make_shared<const std::string>(std::move(bytes));
}

void TDocxPackage::SetPart(const std::string& part, TBytes bytes) { parts_[part] = std::move(bytes); }

std::vector<std::string> TDocxPackage::Names() const
{
    // Names come in map order, sorted byte by byte.
    std::vector<std::string> out;
    out.reserve(parts_.size());
    for (const auto& p : parts_) out.push_back(p.first);
    return out;
}

template <class Sink>
void TDocxPackage::Zip(Sink&& sink) const
{
    zip_error_t err;
    zip_error_init(&err);
    // An empty buffer source is the target that zip_close writes the archive into.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (out == nullptr) ZipFailed();
    // Raises the source's reference count so that it survives zip_close, which drops the archive's
    // reference. keep releases our own reference on every exit.
    zip_source_keep(out);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> keep(out, zip_source_free);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (zip == nullptr) ZipFailed();
    // The content types first, as Word's own packages have them.
    std::vector<const std::pair<const std::string, TBytes>*> order;
    for (const auto& p : parts_)
        if (p.first == "[Content_Types].xml")
            order.insert(order.begin(), &p);
        else
            order.push_back(&p);
    for (const auto* p : order) {
        // The buffer is borrowed: the package outlives the archive.
        zip_source_t* s = zip_source_buffer(zip, p->second->data(), p->second->size(), 0);
        const zip_int64_t index =
            s != nullptr ? zip_file_add(zip, p->first.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A source that was not added still belongs to us.
            if (s != nullptr) zip_source_free(s);
            zip_discard(zip);
            ZipFailed();
        }
        // Set per entry after it is added. Every other part keeps libzip's default method.
        if (StoredUnpacked(p->first)) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // If closing fails the archive is still open, so it is discarded before the throw.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        ZipFailed();
    }
    // The buffer is reopened to read back what zip_close wrote into it.
    if (zip_source_open(out) != 0) ZipFailed();
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const zip_int64_t r = zip_source_read(out, chunk.data(), chunk.size());
        if (r < 0) {
            zip_source_close(out);
            ZipFailed();
        }
        if (r == 0) break;
        sink(chunk.data(), static_cast<std::size_t>(r));
    }
    zip_source_close(out);
}

std::string TDocxPackage::ToBytes() const
{
    std::string bytes;
    Zip([&](const char* data, std::size_t size) { bytes.append(data, size); });
    return bytes;
}

void TDocxPackage::WriteTo(const std::string& path, const std::string& shownPath) const
{
    int fd = -1;
    // Create returns a non-zero error code when it fails.
    if (const int err = FileOps().Create(path, fd))
        throw ECommitError("\"" + shownPath + "\" dosyası yazılamadı (" + FileErrorText(err) + ").", "", shownPath,
                           true);
    // Closes the file if Zip or the sink throws before the explicit close below.
    struct Closer {
        int& fd;
        ~Closer()
        {
            if (fd >= 0) FileOps().Close(fd);
        }
    } closer{fd};
    TFileSink sink(fd, shownPath);
    Zip([&](const char* data, std::size_t size) { sink.Write(data, size); });
    // Flushed before closing, so the sink's buffered bytes reach the file.
    sink.Flush();
    const int closing = fd;
    // fd is cleared first so that Closer does not close it a second time. A failing close is then
    // reported instead of being lost.
    fd = -1;
    if (const int err = FileOps().Close(closing))
        throw ECommitError("\"" + shownPath + "\" dosyası yazılamadı (" + FileErrorText(err) + ").", "", shownPath,
                           true);
}
