// Fuzzing harness: a student's photo decoded at full size and reduced for a tile.

#include <cstdint>
#include <string_view>

#include "JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!TJpegReader::IsJpeg(bytes)) return 0;
    (void)TJpegReader::Decode(bytes);
    (void)TJpegReader::Decode(bytes, 64);
    return 0;
}
