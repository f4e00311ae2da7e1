#pragma once
// A Word package (.docx) held in memory: its parts by name, read from and
// written to the zip file. Reading caps the number of parts and the unpacked
// size, so a crafted file cannot exhaust memory.

#include <map>
#include <stdexcept>
#include <string>

class EWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDocxPackage {
public:
    static constexpr std::size_t MaxParts = 10000;
    static constexpr std::size_t MaxUnpackedBytes = 512u * 1024u * 1024u;

    // Throws EWordError with a Turkish message when the file is not a readable package.
    static TDocxPackage Read(const std::string& path);
    static TDocxPackage FromBytes(const std::string& bytes, const std::string& nameForMessages);
    // The zip file's bytes (parts in name order, "[Content_Types].xml" first).
    std::string ToBytes() const;

    bool Has(const std::string& part) const { return parts_.count(part) != 0; }
    const std::string& Part(const std::string& part) const;
    void SetPart(const std::string& part, std::string bytes) { parts_[part] = std::move(bytes); }
    const std::map<std::string, std::string>& Parts() const { return parts_; }

private:
    std::map<std::string, std::string> parts_;
};
