/*
 * Reads the local wall clock once per call through localtime_r and hands it to TRunClock users as
 * a calendar date or as an hours:minutes:seconds text.
 */
#include "SystemClock.h"

#include <cstdio>
#include <ctime>

namespace {
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
} // namespace

void TSystemClock::Today(int& year, int& month, int& day)
{
    const std::tm t = LocalNow();
    // tm_year counts from 1900 and tm_mon from 0, so January gives month 1.
    year = t.tm_year + 1900;
    month = t.tm_mon + 1;
    day = t.tm_mday;
}

std::string TSystemClock::TimeText()
{
    const std::tm t = LocalNow();
    // Eight characters and the terminating nul fit well inside 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}
