#pragma once
// Oversized files for the tests of the readers' size bounds: a sparse file has
// the length asked but takes no room on the disk beyond its head, and the
// process's peak memory shows whether a reader read it whole.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A sparse file of the given length starting with head (the rest zeros), and its
// identity: the same inode later means the same file, not a copy.
inline ino_t MakeSparseFile(const std::string& path, const std::string& head, std::uint64_t length)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0);
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    return st.st_ino;
}

// The most memory the process has held so far, in KiB.
inline std::int64_t PeakKilobytes()
{
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}
