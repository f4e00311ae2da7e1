#pragma once
// A Word package (.docx) held in memory: its parts by name, read from and
// written to the zip file. Part contents are shared between copies of a
// package, so a picture of a template is held once however many papers are
// made from it. Reading checks every size against the limits before it
// allocates, so a crafted file cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EWordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one Word file may hold. The defaults are far beyond any exam paper and
// far below what would exhaust a school's computer; tests pass smaller ones.
struct TDocxLimits {
    std::size_t MaxParts = 10000;
    std::uint64_t MaxPartBytes = 256u * 1024u * 1024u;   // one part unpacked (pictures and the like)
    std::uint64_t MaxXmlPartBytes = 64u * 1024u * 1024u; // one part that is parsed (.xml, .rels)
    std::uint64_t MaxTotalBytes = 512u * 1024u * 1024u;  // all parts unpacked
    std::size_t MaxElements = 1000000;                   // elements of one parsed part
    std::size_t MaxParagraphs = 200000;                  // paragraphs of one parsed part
    std::size_t MaxDepth = 512;                          // elements nested in one another
};

class TDocxPackage {
public:
    using TBytes = std::shared_ptr<const std::string>;

    // What reading keeps of the parts that are not XML (pictures and the
    // like): their bytes, or only their names after reading them through (a
    // read-back check, which needs no copy of a large picture).
    enum class TBinaryParts { Keep, NamesOnly };

    // Throws EWordError with a Turkish message naming the file when it is not a
    // readable package or is beyond the limits. The file is read through, not
    // loaded whole. nameForMessages: how messages call it (the path when empty).
    static TDocxPackage Read(const std::string& path, const TDocxLimits& limits = {},
                             TBinaryParts binary = TBinaryParts::Keep, const std::string& nameForMessages = {});
    static TDocxPackage FromBytes(std::string_view bytes, const std::string& nameForMessages,
                                  const TDocxLimits& limits = {});
    // Any package of parts (a workbook or a presentation as well as a Word
    // document), as an object embedded in a document holds: only its content
    // types are required.
    static TDocxPackage AnyFromBytes(std::string_view bytes, const std::string& nameForMessages,
                                     const TDocxLimits& limits = {});
    // The zip file's bytes (parts in name order, "[Content_Types].xml" first).
    std::string ToBytes() const;
    // The zip file written to path through the file system steps of the commit
    // routine (no sync or rename: the caller commits it). shownPath names it in messages.
    void WriteTo(const std::string& path, const std::string& shownPath) const;

    bool Has(const std::string& part) const { return parts_.count(part) != 0; }
    const std::string& Part(const std::string& part) const;
    const TBytes& SharedPart(const std::string& part) const;
    void SetPart(const std::string& part, std::string bytes);
    void SetPart(const std::string& part, TBytes bytes);
    std::vector<std::string> Names() const;

private:
    // The parts of an open archive whose packed data is packedBytes long; frees src.
    static TDocxPackage FromSource(void* src, std::uint64_t packedBytes, const std::string& name,
                                   const TDocxLimits& limits, TBinaryParts binary, bool wordDocument = true);
    // Hands the zip's bytes to sink piece by piece.
    template <class Sink>
    void Zip(Sink&& sink) const;

    std::map<std::string, TBytes> parts_;
};

// Whether a part is parsed as XML (and so bound by the XML limits).
bool IsXmlPartName(const std::string& part);
