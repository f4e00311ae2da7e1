#include "DocxPackage.h"

#include <zip.h>

#include <memory>
#include <vector>

#include "FileUtil.h"

namespace {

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

[[noreturn]] void Unreadable(const std::string& name)
{
    throw EWordError("\"" + name + "\" bir Word belgesi (.docx) olarak okunamadı.");
}

} // namespace

TDocxPackage TDocxPackage::Read(const std::string& path)
{
    std::string bytes;
    switch (ReadFileBytes(path, bytes)) {
    case ReadResult::Ok: break;
    case ReadResult::Missing: throw EWordError("\"" + path + "\" dosyası bulunamadı.");
    case ReadResult::Error: throw EWordError("\"" + path + "\" dosyası okunamadı.");
    }
    return FromBytes(bytes, path);
}

TDocxPackage TDocxPackage::FromBytes(const std::string& bytes, const std::string& name)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (src == nullptr) Unreadable(name);
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY, &err));
    if (!zip) {
        zip_source_free(src);
        zip_error_fini(&err);
        Unreadable(name);
    }
    zip_error_fini(&err);
    const zip_int64_t n = zip_get_num_entries(zip.get(), 0);
    if (n < 0 || static_cast<std::size_t>(n) > MaxParts) Unreadable(name);
    TDocxPackage pkg;
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr)
            Unreadable(name);
        const std::string part = st.name;
        if (!part.empty() && part.back() == '/') continue; // a folder entry
        if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > MaxUnpackedBytes - total) Unreadable(name);
        std::unique_ptr<zip_file_t, ZipFileCloser> f(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!f) Unreadable(name);
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_int64_t got = 0;
        while (static_cast<std::size_t>(got) < data.size()) {
            const zip_int64_t r = zip_fread(f.get(), data.data() + got, data.size() - static_cast<std::size_t>(got));
            if (r <= 0) Unreadable(name);
            got += r;
        }
        total += data.size();
        pkg.parts_[part] = std::move(data);
    }
    if (!pkg.Has("[Content_Types].xml") || !pkg.Has("word/document.xml")) Unreadable(name);
    return pkg;
}

const std::string& TDocxPackage::Part(const std::string& part) const
{
    const auto it = parts_.find(part);
    if (it == parts_.end()) throw EWordError("Word belgesinde \"" + part + "\" bölümü yok.");
    return it->second;
}

std::string TDocxPackage::ToBytes() const
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (out == nullptr) throw EWordError("Word belgesi hazırlanamadı.");
    zip_source_keep(out);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> keep(out, zip_source_free);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (zip == nullptr) throw EWordError("Word belgesi hazırlanamadı.");
    // The content types first, as Word's own packages have them.
    std::vector<const std::pair<const std::string, std::string>*> order;
    for (const auto& p : parts_)
        if (p.first == "[Content_Types].xml")
            order.insert(order.begin(), &p);
        else
            order.push_back(&p);
    for (const auto* p : order) {
        zip_source_t* s = zip_source_buffer(zip, p->second.data(), p->second.size(), 0);
        if (s == nullptr || zip_file_add(zip, p->first.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (s != nullptr) zip_source_free(s);
            zip_discard(zip);
            throw EWordError("Word belgesi hazırlanamadı.");
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw EWordError("Word belgesi hazırlanamadı.");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(out, &st) != 0 || zip_source_open(out) != 0) throw EWordError("Word belgesi hazırlanamadı.");
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t r = zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    if (r < 0 || static_cast<std::size_t>(r) != bytes.size()) throw EWordError("Word belgesi hazırlanamadı.");
    return bytes;
}
