/*
 * Reads the directory of a compound file held in memory, without reading its streams. It checks
 * the signature, version and sector shift, then collects the allocation table's sector numbers
 * from the header and from the chain of further sectors the header points to. With that table it
 * follows the directory's sector chain and turns each used 128-byte entry into a TOleEntry. Sector
 * s starts at (s + 1) * sectorSize, because the header fills the first sector. Any sector out of
 * range, chain longer than the file's sector count, or other failure yields nullopt, never a
 * partial list.
 */
#include "OleStorage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t kLastSector = 0xFFFFFFFAu; // numbers above it mark free, end and FAT sectors

// Little-endian; the caller must keep at + 3 inside b.
std::uint32_t U32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

} // namespace

bool IsOleStorage(std::string_view bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0; }

std::optional<std::vector<TOleEntry>> OleStorageEntries(std::string_view b)
{
    if (b.size() < 512 || !IsOleStorage(b)) return std::nullopt;
    const std::uint16_t major = U16(b, 0x1A);
    const std::uint16_t shift = U16(b, 0x1E);
    // Only version 3 with 512-byte sectors or version 4 with 4096-byte sectors is read.
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) return std::nullopt;
    const std::size_t sectorSize = std::size_t{1} << shift;
    const std::size_t perSector = sectorSize / 4;
    // A trailing partial sector is not counted: 2600 bytes with 512-byte sectors gives (2600 -
    // 512) / 512 = 4.
    const std::size_t sectors = (b.size() - std::min(b.size(), sectorSize)) / sectorSize; // after the header's sector
    const auto sectorAt = [&](std::uint32_t s) -> std::optional<std::size_t> {
        if (s >= sectors) return std::nullopt;
        return (static_cast<std::size_t>(s) + 1) * sectorSize;
    };

    // The sectors of the allocation table: 109 named in the header, the rest in a chain of their own.
    std::vector<std::uint32_t> fat;
    const std::uint32_t fatCount = U32(b, 0x2C);
    // A table larger than the file could hold is refused here, which also bounds the loops below.
    if (fatCount > sectors) return std::nullopt;
    for (std::size_t i = 0; i < 109 && fat.size() < fatCount; ++i) fat.push_back(U32(b, 0x4C + 4 * i));
    std::uint32_t difat = U32(b, 0x44);
    // Each further table sector holds perSector - 1 numbers, and its last four bytes name the next
    // one; the hop count stops a cycle.
    for (std::size_t hops = 0; fat.size() < fatCount; ++hops) {
        const auto at = sectorAt(difat);
        if (!at || hops > sectors) return std::nullopt;
        for (std::size_t i = 0; i + 1 < perSector && fat.size() < fatCount; ++i) fat.push_back(U32(b, *at + 4 * i));
        difat = U32(b, *at + sectorSize - 4);
    }
    // With 512-byte sectors perSector is 128, so sector 300's successor is slot 44 of table sector
    // 2.
    const auto next = [&](std::uint32_t s) -> std::optional<std::uint32_t> {
        const std::size_t index = s / perSector;
        if (index >= fat.size()) return std::nullopt;
        const auto at = sectorAt(fat[index]);
        if (!at) return std::nullopt;
        return U32(b, *at + 4 * (s % perSector));
    };

    // The directory: 128-byte entries over its chain of sectors.
    std::vector<TOleEntry> out;
    std::uint32_t s = U32(b, 0x30);
    for (std::size_t hops = 0; s != kEndOfChain; ++hops) {
        const auto at = sectorAt(s);
        if (!at || s > kLastSector || hops > sectors) return std::nullopt;
        for (std::size_t e = *at; e < *at + sectorSize; e += 128) {
            const unsigned char type = static_cast<unsigned char>(b[e + 0x42]);
            if (type != 1 && type != 2 && type != 5) continue; // unused
            // The name length is in bytes, capped at 64 so reading stays inside the entry's name
            // field.
            const std::size_t nameBytes = std::min<std::size_t>(U16(b, e + 0x40), 64);
            TOleEntry entry;
            for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
                const std::uint16_t c = U16(b, e + i);
                if (c == 0) break;
                entry.name += c < 0x80 ? static_cast<char>(c) : '?';
            }
            entry.stream = type == 2;
            entry.size = U32(b, e + 0x78);
            // Only version 4 keeps the size's upper 32 bits.
            if (major == 4) entry.size |= static_cast<std::uint64_t>(U32(b, e + 0x7C)) << 32;
            out.push_back(std::move(entry));
        }
        const auto following = next(s);
        if (!following) return std::nullopt;
        s = *following;
    }
    // A directory without one used entry counts as unreadable.
    if (out.empty()) return std::nullopt;
    return out;
}
