#include "ProgramLocale.h"

#include <clocale>

bool UseProgramLocale()
{
    const bool found = std::setlocale(LC_ALL, "") != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    return found;
}
