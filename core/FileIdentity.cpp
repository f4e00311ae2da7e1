#include "FileIdentity.h"

#include <sys/stat.h>

TFileIdentity FileIdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    TFileIdentity id;
    id.Known = true;
    id.Device = static_cast<std::uint64_t>(st.st_dev);
    id.Inode = static_cast<std::uint64_t>(st.st_ino);
    id.Size = static_cast<std::int64_t>(st.st_size);
    id.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

bool SameFile(const TFileIdentity& a, const TFileIdentity& b) { return a.Known && b.Known && a == b; }
