#pragma once
// Reads an ".xls" workbook in the helper pelorin-xls-reader, a process of its
// own with limits on memory and time: the system's ".xls" library is not
// trusted with files from outside, and whatever a crafted file makes of it
// (a crash, memory corruption, endless work) ends that process only. The
// helper's answer is read with bounds (XlsAnswerDecoder.h); a crash, a limit
// or an answer that is not whole gives the usual "okunamadı" error.
//
// The helper is looked for beside the running program and, for a program
// that runs in the build tree (the tests), where the build put it.

#include <cstdint>
#include <string>

#include "ExcelWorkbook.h"

class TXlsReaderProcess {
public:
    // The helper to start; empty: HelperProgram(). Tests name stand-ins here.
    std::string HelperPath;
    int TimeLimitMs = 60000;
    std::uint64_t MemoryLimitBytes = 1ull << 30;

    // Reads the file; throws EExcelError "\"<name>\" okunamadı: ..." when it cannot.
    TExcelWorkbook Read(const std::string& path) const;

    // The installed helper beside the running program, else the build tree's; empty when neither exists.
    static std::string HelperProgram();
};
