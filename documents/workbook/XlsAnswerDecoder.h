#pragma once
// Reads the answer of the ".xls" reading helper (XlsAnswerFormat.h) into a
// workbook. Every length, count and cell address is checked against the
// buffer and the limits; anything else than one whole, well-formed answer is
// refused. Works on a byte buffer alone, so it can be fuzzed.

#include <string>
#include <string_view>

#include "ExcelWorkbook.h"

struct TXlsDecoded {
    enum Outcome { Ok, Failed, Malformed } Result = Malformed;
    int Failure = 0;     // when Failed: the helper's TXlsFailure
    TExcelWorkbook Book; // when Ok: the sheets and cells
};

TXlsDecoded DecodeXlsAnswer(std::string_view bytes);

// Why the helper could not read a file, in Turkish (the end of an "okunamadı" message).
std::string XlsFailureText(int failure);
