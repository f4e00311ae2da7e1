#pragma once
// A failed workbook call: a bad cell address, a file that cannot be read or
// written, a format that cannot be produced. The message is Turkish and is
// shown to the user as it stands.

#include <stdexcept>
#include <string>

class EExcelError : public std::runtime_error {
public:
    explicit EExcelError(const std::string& message) : std::runtime_error(message) {}
};
