#include "XlsSheetReader.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

#include "XlsAnswerWriter.h"

namespace {

constexpr long long MaxSheetCells = 20000000; // rows x columns of one sheet, empty ones included

struct TXlsCloser {
    void operator()(const void* h) const { freexl_close(h); }
};

// A file descriptor closed at the end of its scope.
struct TFd {
    int fd = -1;
    ~TFd()
    {
        if (fd >= 0) close(fd);
    }
};

void ReadSheets(const void* h, TXlsAnswerWriter& out)
{
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return out.Fail(xls_answer::NoSheets);
    for (unsigned int k = 0; k < count && k <= 0xFFFF; ++k) {
        const auto index = static_cast<unsigned short>(k);
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, index, &name) != FREEXL_OK || name == nullptr) name = "";
        if (!out.Sheet(name)) return;
        if (freexl_select_active_worksheet(h, index) != FREEXL_OK) return out.Fail(xls_answer::NoSheet);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) return out.Fail(xls_answer::NoDimensions);
        if (static_cast<long long>(rows) * cols > MaxSheetCells || rows > xls_answer::MaxRow)
            return out.Fail(xls_answer::TooLarge);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) return out.Fail(xls_answer::NoCell);
                bool ok = true;
                switch (v.type) {
                case FREEXL_CELL_INT: ok = out.Number(r + 1, c + 1u, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: ok = out.Number(r + 1, c + 1u, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    ok = out.Text(r + 1, c + 1u, v.value.text_value != nullptr ? v.value.text_value : "");
                    break;
                default: break;
                }
                if (!ok) return;
            }
    }
}

} // namespace

std::string XlsAnswerFromFile(const std::string& path)
{
    TXlsAnswerWriter out;
    const void* raw = nullptr;
    const int rc = freexl_open(path.c_str(), &raw);
    std::unique_ptr<const void, TXlsCloser> h(raw);
    if (rc != FREEXL_OK)
        out.Fail(xls_answer::NotAWorkbook);
    else
        ReadSheets(h.get(), out);
    return out.Finish();
}

std::string XlsAnswerFromBytes(std::string_view bytes)
{
    // The library reads only from a path: an anonymous in-memory file gives it one.
    TFd file{memfd_create("pelorin-xls", MFD_CLOEXEC)};
    std::size_t done = 0;
    while (file.fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (file.fd < 0 || done != bytes.size()) {
        TXlsAnswerWriter out;
        out.Fail(xls_answer::NoInput);
        return out.Finish();
    }
    return XlsAnswerFromFile("/proc/self/fd/" + std::to_string(file.fd));
}
