/*
 * Turns the bytes that the .xls helper process answers with into a TXlsDecoded: a workbook of
 * sheets and cells, a failure code, or Malformed. After a fixed magic, the answer is a run of
 * records, each a tag byte and a little-endian 32-bit length followed by the payload. Records must
 * keep an order: at most one failure, before any sheet and followed by nothing but the end; cells
 * only after a sheet; and an end record as the very last bytes. Any breach, overrun or exceeded
 * cap returns a fresh Malformed result, dropping everything decoded so far.
 */
#include "XlsAnswerDecoder.h"

#include <cstdint>
#include <cstring>

#include "WorkbookData.h"
#include "XlsAnswerFormat.h"

namespace {

std::uint32_t U32(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    // Little-endian: the bytes 2C 01 00 00 give 44 + 256 = 300.
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    return v;
}

} // namespace

TXlsDecoded DecodeXlsAnswer(std::string_view bytes)
{
    using namespace xls_answer;
    TXlsDecoded out;
    const auto malformed = [] {
        TXlsDecoded bad;
        bad.Result = TXlsDecoded::Malformed;
        return bad;
    };
    // The size cap and the magic are checked before any record is read.
    if (bytes.size() > MaxAnswerBytes || bytes.size() < sizeof Magic ||
        std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return malformed();
    std::size_t at = sizeof Magic;
    std::size_t cells = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < HeaderBytes) return malformed();
        const char tag = bytes[at];
        const std::uint32_t length = U32(bytes, at + 1);
        at += HeaderBytes;
        // After the header check, at is never past the end, so the subtraction cannot wrap, and a
        // length longer than what remains is rejected.
        if (length > bytes.size() - at) return malformed();
        const std::string_view payload = bytes.substr(at, length);
        at += length;
        switch (tag) {
        case EndTag:
            // The end record is the last byte of a good answer, and a failure stands alone.
            if (length != 0 || at != bytes.size()) return malformed();
            // A preceding failure stays Failed; otherwise the answer is Ok.
            if (out.Result != TXlsDecoded::Failed) out.Result = TXlsDecoded::Ok;
            return out;
        case FailureTag:
            // A failure must carry one code byte and come before any sheet.
            if (length != 1 || !out.Book.Sheets.empty() || out.Result == TXlsDecoded::Failed) return malformed();
            out.Result = TXlsDecoded::Failed;
            out.Failure = static_cast<unsigned char>(payload[0]);
            break;
        case SheetTag:
            if (out.Result == TXlsDecoded::Failed || length > MaxSheetNameBytes || out.Book.Sheets.size() >= MaxSheets)
                return malformed();
            // Cells that follow go into this sheet until the next sheet record.
            out.Book.Sheets.emplace_back().Name = std::string(payload);
            break;
        case NumberTag:
        case TextTag: {
            if (out.Result == TXlsDecoded::Failed || out.Book.Sheets.empty() || length < 8 || ++cells > MaxCells)
                return malformed();
            const std::uint32_t row = U32(payload, 0);
            const std::uint32_t col = U32(payload, 4);
            if (row < 1 || row > MaxRow || col < 1 || col > MaxColumn) return malformed();
            const std::string_view value = payload.substr(8);
            TExcelWorkbook::Cell cell;
            if (tag == NumberTag) {
                if (value.size() != 8) return malformed();
                std::uint64_t bits = 0;
                for (int k = 7; k >= 0; --k)
                    bits = (bits << 8) | static_cast<unsigned char>(value[static_cast<std::size_t>(k)]);
                // The 8 value bytes, read little-endian, are copied bit for bit into the double.
                std::memcpy(&cell.Number, &bits, sizeof bits);
                cell.IsNumber = true;
                cell.Text = NumberText(cell.Number);
            } else {
                if (value.size() > MaxTextBytes) return malformed();
                cell.Text = std::string(value);
            }
            // A repeated address replaces the earlier cell.
            out.Book.Sheets.back().Cells[{static_cast<int>(row), static_cast<int>(col)}] = std::move(cell);
            break;
        }
        default: return malformed();
        }
    }
    // No end record: the helper stopped before it had finished.
    return malformed();
}

std::string XlsFailureText(int failure)
{
    switch (failure) {
    case xls_answer::NoSheets: return "sayfalar okunamadı.";
    case xls_answer::NoSheet: return "sayfa seçilemedi.";
    case xls_answer::NoDimensions: return "sayfa boyutu okunamadı.";
    case xls_answer::TooLarge: return "sayfa izin verilen boyuttan büyük.";
    case xls_answer::NoCell: return "hücre okunamadı.";
    case xls_answer::NoInput: return "dosya açılamadı.";
    // Any code not listed gets the general message.
    default: return "dosya bir Excel 2003 çalışma kitabı değil ya da bozuk.";
    }
}
