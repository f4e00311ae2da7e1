#include "XlsAnswerWriter.h"

#include <cstring>

namespace {

void PutU32(std::string& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

} // namespace

TXlsAnswerWriter::TXlsAnswerWriter() { bytes_.assign(xls_answer::Magic, sizeof xls_answer::Magic); }

void TXlsAnswerWriter::Record(char tag, std::string_view payload)
{
    bytes_.push_back(tag);
    PutU32(bytes_, static_cast<std::uint32_t>(payload.size()));
    bytes_.append(payload);
}

bool TXlsAnswerWriter::Sheet(std::string_view name)
{
    if (failed_ || finished_) return false;
    // A name too long for the parent is cut, not refused: it is only the tab's caption.
    if (name.size() > xls_answer::MaxSheetNameBytes) name = name.substr(0, xls_answer::MaxSheetNameBytes);
    if (sheets_ + 1 > xls_answer::MaxSheets ||
        bytes_.size() + xls_answer::HeaderBytes * 2 + name.size() > xls_answer::MaxAnswerBytes) {
        Fail(xls_answer::TooLarge);
        return false;
    }
    ++sheets_;
    Record(xls_answer::SheetTag, name);
    return true;
}

bool TXlsAnswerWriter::Cell(char tag, std::uint32_t row, std::uint32_t col, std::string_view value)
{
    if (failed_ || finished_) return false;
    if (sheets_ == 0 || row < 1 || row > xls_answer::MaxRow || col < 1 || col > xls_answer::MaxColumn ||
        value.size() > xls_answer::MaxTextBytes || cells_ + 1 > xls_answer::MaxCells ||
        bytes_.size() + xls_answer::HeaderBytes * 2 + 8 + value.size() > xls_answer::MaxAnswerBytes) {
        Fail(xls_answer::TooLarge);
        return false;
    }
    ++cells_;
    std::string payload;
    payload.reserve(8 + value.size());
    PutU32(payload, row);
    PutU32(payload, col);
    payload.append(value);
    Record(tag, payload);
    return true;
}

bool TXlsAnswerWriter::Number(std::uint32_t row, std::uint32_t col, double value)
{
    // Stored little-endian like the lengths.
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    std::string le;
    for (int k = 0; k < 8; ++k) le.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
    return Cell(xls_answer::NumberTag, row, col, le);
}

bool TXlsAnswerWriter::Text(std::uint32_t row, std::uint32_t col, std::string_view text)
{
    return Cell(xls_answer::TextTag, row, col, text);
}

void TXlsAnswerWriter::Fail(xls_answer::TXlsFailure why)
{
    if (finished_) return;
    bytes_.assign(xls_answer::Magic, sizeof xls_answer::Magic);
    const char code = static_cast<char>(why);
    Record(xls_answer::FailureTag, std::string_view(&code, 1));
    failed_ = true;
}

const std::string& TXlsAnswerWriter::Finish()
{
    if (!finished_) {
        Record(xls_answer::EndTag, {});
        finished_ = true;
    }
    return bytes_;
}
