#pragma once
// The locale of the test programs: they start as the program starts
// (UseProgramLocale), so a test sees what a user on that desktop sees. CI runs
// the suite in the users' locale (tr_TR.UTF-8); there a locale that is missing
// fails every test, since the C library would fall back to "C" without a word.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

inline bool UnderCI() { return std::getenv("CI") != nullptr; }

// The locale the environment asks for, as the C library reads it.
inline std::string RequestedLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* v = std::getenv(name); v != nullptr && *v != 0) return v;
    return "C";
}

// Called after InitGoogleTest with what UseProgramLocale answered; false when
// the test program must end at once: under CI a missing locale fails the run
// (a failure, not a skip), except while the tests are only listed.
inline bool RequireUserLocale(bool found)
{
    if (found) return true;
    std::fprintf(stderr, "Uyarı: \"%s\" yerel ayarı kurulu değil; testler \"C\" ile çalışıyor.\n",
                 RequestedLocale().c_str());
    if (!UnderCI() || GTEST_FLAG_GET(list_tests)) return true;
    std::fprintf(stderr, "CI: the locale \"%s\" is not installed (scripts/setup.sh installs it)\n",
                 RequestedLocale().c_str());
    return false;
}

constexpr const char* TurkishLocale = "tr_TR.UTF-8";

constexpr const char* NeutralLocale = "C.UTF-8";

// The C library as the program sets it on a desktop in the named locale (as
// with LANG=tr_TR.UTF-8), for the lifetime of the object, whatever the
// environment of the test run; the settings before it come back at the end.
// With TurkishNumbers the numbers follow the locale too ("1,5"), as a library
// sees them when a part of the process has set the whole locale: what writes
// or reads files must not care.
enum class TCNumbers { Point, TurkishNumbers };

class TDesktopLocale {
public:
    explicit TDesktopLocale(const char* name, TCNumbers numbers = TCNumbers::Point)
    {
        const char* now = std::setlocale(LC_ALL, nullptr);
        previous_ = now != nullptr ? now : "C";
        available_ = std::setlocale(LC_ALL, name) != nullptr;
        if (numbers == TCNumbers::Point) std::setlocale(LC_NUMERIC, "C");
    }
    ~TDesktopLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    TDesktopLocale(const TDesktopLocale&) = delete;
    TDesktopLocale& operator=(const TDesktopLocale&) = delete;
    bool Available() const { return available_; }

private:
    std::string previous_;
    bool available_ = false;
};

// In a test body: the desktop in the named locale for the rest of the test;
// without the locale the test fails under CI and is skipped elsewhere.
#define PELORIN_ON_DESKTOP(desktop, ...)                                                                               \
    const TDesktopLocale desktop{__VA_ARGS__};                                                                         \
    if (!desktop.Available()) {                                                                                        \
        if (UnderCI()) FAIL() << "a locale the test needs is not installed (scripts/setup.sh installs it)";            \
        GTEST_SKIP() << "a locale the test needs is not installed";                                                    \
    }
#define PELORIN_ON_TURKISH_DESKTOP(desktop, ...) PELORIN_ON_DESKTOP(desktop, TurkishLocale __VA_OPT__(, ) __VA_ARGS__)
