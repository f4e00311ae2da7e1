#pragma once
// Builds the answer of the ".xls" reading helper (XlsAnswerFormat.h) in memory.
// Cells and sheets beyond the limits that the parent accepts are not added:
// the writer then holds a failure record instead, so an answer it produces is
// always one the parent reads whole.

#include <cstdint>
#include <string>
#include <string_view>

#include "XlsAnswerFormat.h"

class TXlsAnswerWriter {
public:
    TXlsAnswerWriter();

    // Each returns false (and the answer becomes the TooLarge failure) when the
    // record would break a limit; nothing is added after a failure.
    bool Sheet(std::string_view name);
    bool Number(std::uint32_t row, std::uint32_t col, double value);
    bool Text(std::uint32_t row, std::uint32_t col, std::string_view text);
    // Replaces everything written so far by this failure.
    void Fail(xls_answer::TXlsFailure why);
    // The finished answer (the end record added once).
    const std::string& Finish();

    bool Failed() const { return failed_; }

private:
    void Record(char tag, std::string_view payload);
    bool Cell(char tag, std::uint32_t row, std::uint32_t col, std::string_view value);

    std::string bytes_;
    std::size_t sheets_ = 0;
    std::size_t cells_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};
