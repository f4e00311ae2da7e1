#pragma once
// Which file a path names, as far as telling one file from another needs: its device and
// inode, size and modification time. Renaming another file over the path (as a package
// upgrade or an update does) gives another inode; writing over the file in place changes
// its size or time.

#include <cstdint>
#include <string>

struct TFileIdentity {
    bool Known = false; // false when the file could not be looked at
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; // nanoseconds since 1970

    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// The identity of the file at the path (links followed); not Known when there is none.
TFileIdentity FileIdentityOf(const std::string& path);

// True when both are known and the same file, unchanged.
bool SameFile(const TFileIdentity& a, const TFileIdentity& b);
