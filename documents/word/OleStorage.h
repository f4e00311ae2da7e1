#pragma once
// The directory of an OLE compound file (the ".bin" of an object embedded in a
// Word document): the names, kinds and sizes of its streams and storages, read
// without reading the streams. Every sector chain is followed in a loop bounded
// by the file's own size, so a crafted file cannot make it run on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TOleEntry {
    std::string name; // UTF-16 name with characters past ASCII as '?'; "\x01Ole" keeps its control character
    bool stream = false;
    std::uint64_t size = 0; // a stream's length in bytes
};

// Whether the bytes begin as a compound file does.
bool IsOleStorage(std::string_view bytes);
// Every entry of the directory, the root's included; empty when the file is not a readable compound file.
std::optional<std::vector<TOleEntry>> OleStorageEntries(std::string_view bytes);
