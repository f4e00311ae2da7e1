/*
 * Makes a uniquely named temporary folder with mkdtemp; the destructor removes it with its
 * contents, ignoring errors.
 */
#include "PrivateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ExcelError.h"

TPrivateFolder::TPrivateFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw EExcelError("Geçici klasör oluşturulamadı.");
    path_ = buf.data();
}

TPrivateFolder::~TPrivateFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
