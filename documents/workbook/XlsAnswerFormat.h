#pragma once
// The answer of the ".xls" reading helper (pelorin-xls-reader) on its standard
// output: "PXL1", then records of a one-byte tag, a four-byte little-endian
// length and that many bytes, and last an end record. The parent reads it with
// every length and number checked, so a helper that crashed half-way, went
// astray or was fed a crafted file can only make the read fail.
//
//   'S' a sheet:         its name (UTF-8)
//   'N' a number cell:   row (u32), column (u32), the value (IEEE double, 8 bytes)
//   'T' a text cell:     row (u32), column (u32), the text (UTF-8)
//   'F' a failure:       one byte, a TXlsFailure
//   'E' the end:         nothing; the last record, always

#include <cstddef>
#include <cstdint>

namespace xls_answer {

constexpr char Magic[4] = {'P', 'X', 'L', '1'};
constexpr char SheetTag = 'S';
constexpr char NumberTag = 'N';
constexpr char TextTag = 'T';
constexpr char FailureTag = 'F';
constexpr char EndTag = 'E';
constexpr std::size_t HeaderBytes = 5; // tag and length

// What the parent accepts; a larger answer is refused, not read.
constexpr std::size_t MaxAnswerBytes = 64u << 20;
constexpr std::size_t MaxCells = 2000000;
constexpr std::size_t MaxSheets = 4096;
constexpr std::size_t MaxSheetNameBytes = 256;
constexpr std::size_t MaxTextBytes = 256u << 10;
constexpr std::uint32_t MaxRow = 1048576;
constexpr std::uint32_t MaxColumn = 16384;

// Why the helper could not read the file; the parent turns it into a Turkish message.
enum TXlsFailure : std::uint8_t {
    NotAWorkbook = 1, // not an Excel 97-2003 workbook, or damaged
    NoSheets = 2,     // the sheets could not be listed
    NoSheet = 3,      // a sheet could not be selected
    NoDimensions = 4, // a sheet's size could not be read
    TooLarge = 5,     // a sheet or the whole answer beyond the limits above
    NoCell = 6,       // a cell could not be read
    NoInput = 7,      // the file could not be opened
};

} // namespace xls_answer
