#pragma once
// For the lifetime of the object, the calling thread's C library writes and
// reads numbers with a decimal point, whatever the process's locale. Wraps
// outside libraries that print numbers into files with printf (the workbook
// library), so their files never depend on the desktop's locale or on another
// part of the process changing it. Other threads are not affected.

#include <locale.h>

class TCNumericScope {
public:
    TCNumericScope();
    ~TCNumericScope();
    TCNumericScope(const TCNumericScope&) = delete;
    TCNumericScope& operator=(const TCNumericScope&) = delete;

private:
    locale_t own_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};
