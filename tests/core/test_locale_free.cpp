// What the program writes, reads and compares is the same on every desktop:
// ASCII letters fold as A-Z/a-z, numbers keep their decimal point, and the
// program's start sets the C library so that libraries do the same.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "AsciiText.h"
#include "CNumericScope.h"
#include "DecimalText.h"
#include "Functions.h"
#include "ProgramLocale.h"
#include "TestLocale.h"

namespace {

std::string Printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// An environment variable set for the scope and put back after it.
class TEnvironment {
public:
    TEnvironment(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~TEnvironment()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// The C library's settings, put back after a test that calls UseProgramLocale.
class TKeepCLocale {
public:
    TKeepCLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~TKeepCLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    TKeepCLocale(const TKeepCLocale&) = delete;
    TKeepCLocale& operator=(const TKeepCLocale&) = delete;

private:
    std::string saved_;
};

} // namespace

// On a Turkish desktop the C library folds "I" to "I" and "i" to "i": file kinds,
// placeholders and header names are folded by the program's own helpers.
TEST(AsciiText, FoldsAToZOnlyOnATurkishDesktop)
{
    PELORIN_ON_TURKISH_DESKTOP(turkish)
    EXPECT_EQ(AsciiLower('I'), 'i');
    EXPECT_EQ(AsciiUpper('i'), 'I');
    EXPECT_EQ(AsciiLowerText("X_ADI B.ZIP İÇİN Iİ"), "x_adi b.zip İÇİn iİ"); // UTF-8 bytes untouched
    EXPECT_EQ(AsciiUpperText("x_sinif ıi çağ"), "X_SINIF ıI çAğ");
    EXPECT_TRUE(SameTextAscii("B.ZIP", "b.zip"));
    EXPECT_TRUE(SameTextAscii("Content-Length", "CONTENT-LENGTH"));
    EXPECT_FALSE(SameTextAscii("X_ADİ", "x_adi")); // a Turkish capital is not an ASCII letter
    EXPECT_FALSE(SameTextAscii("ab", "abc"));
    EXPECT_TRUE(EndsWithAscii("yedek.ZIP.TMP", ".zip.tmp"));
    EXPECT_FALSE(EndsWithAscii("zip", ".zip"));
    EXPECT_TRUE(StartsWithAscii("ETag: \"x\"", "etag:"));
    EXPECT_EQ(FindAscii("Sayın X_Adi, x_ADI", "x_adi"), 7u); // "ı" takes two bytes
    EXPECT_EQ(FindAscii("Sayın X_Adi, x_ADI", "x_adi", 8), 14u);
    EXPECT_EQ(FindAscii("x_adi", ""), std::string_view::npos);
    EXPECT_TRUE(SameTextAscii("İSTANBUL ili", "İSTANBUL ILI"));
    EXPECT_TRUE(IsAsciiLetter('I') && IsAsciiLetter('i') && !IsAsciiLetter('\xC4'));
}

struct DecimalCase {
    const char* Name;
    double Value;
    const char* General;
    const char* TwoDecimals;
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.Name; }

const DecimalCase DecimalCases[] = {
    {"ColumnWidth", 9.140625, "9.140625", "9.14"},
    {"RowHeight", 20.25, "20.25", "20.25"},
    {"Margin", 0.7, "0.7", "0.70"},
    {"Negative", -0.375, "-0.375", "-0.38"},
    {"Whole", 2001, "2001", "2001.00"},
    {"Large", 1e20, "1e+20", "100000000000000000000.00"},
    {"Small", 1e-7, "1e-07", "0.00"},
};

class DecimalTexts : public ::testing::TestWithParam<DecimalCase> {};

// Written and read back with the point even with the C library's numbers Turkish.
TEST_P(DecimalTexts, KeepThePointWhateverTheCLibrarysNumbers)
{
    const DecimalCase& c = GetParam();
    PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
    EXPECT_EQ(DecimalText(c.Value), c.General);
    EXPECT_EQ(FixedText(c.Value, 2), c.TwoDecimals);
    const std::optional<double> back = ParseDecimal(c.General);
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(*back, c.Value);
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalTexts, ::testing::ValuesIn(DecimalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DecimalText, ReadsOnlyAWholeNumberWithAPoint)
{
    PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
    EXPECT_EQ(ParseDecimal(" 7.25 "), 7.25);
    EXPECT_EQ(ParseDecimal("+3"), 3.0);
    EXPECT_EQ(ParseDecimal("1E3"), 1000.0);
    for (const char* bad : {"", " ", "7,25", "2001.5x", "x", "+-1", "1.2.3"})
        EXPECT_FALSE(ParseDecimal(bad).has_value()) << '"' << bad << '"';
}

// Numbers for the user: the Turkish dot between thousands, with the C library's numbers
// as the program sets them (no grouping) and as a library that set the whole locale sees them.
TEST(DecimalText, GroupsThousandsWithTheTurkishDotWhateverTheCLibrarysNumbers)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {50000, "50.000"},
        {17800000, "17.800.000"},
        {2147483648, "2.147.483.648"},
        {-1234567, "-1.234.567"},
        {-100, "-100"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const TCNumbers numbers : {TCNumbers::Point, TCNumbers::TurkishNumbers}) {
        PELORIN_ON_TURKISH_DESKTOP(desktop, numbers)
        for (const auto& [value, text] : cases) EXPECT_EQ(GroupedNumber(value), text) << value;
    }
}

// The set-up of the program and of every program of the project: the user's
// letters, the decimal point.
TEST(ProgramLocale, KeepsTheUsersLettersAndPrintsNumbersWithAPoint)
{
    PELORIN_ON_TURKISH_DESKTOP(available) // only to know that the locale is installed
    const TKeepCLocale keep;
    const TEnvironment lang("LC_ALL", TurkishLocale);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(UseProgramLocale());
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), TurkishLocale);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Printed(1.5), "1.50");
}

TEST(ProgramLocale, SaysWhenTheUsersLocaleIsNotInstalled)
{
    const TKeepCLocale keep;
    const TEnvironment lang("LC_ALL", "xx_XX.UTF-8");
    EXPECT_FALSE(UseProgramLocale());
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// The test programs start as the program starts, so they see what a user sees.
TEST(ProgramLocale, TheTestProgramsStartAsTheProgram)
{
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const std::string requested = RequestedLocale();
    const std::string letters = std::setlocale(LC_CTYPE, nullptr);
    // A locale that is not installed leaves "C"; under CI every test fails then.
    if (letters == "C" && requested != "C" && requested != "POSIX") GTEST_SKIP() << requested << " is not installed";
    EXPECT_EQ(letters, requested);
}

// Libraries that print numbers into files are wrapped in this scope.
TEST(CNumericScope, NumbersHaveAPointInsideAndTheUsersOutside)
{
    PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
    EXPECT_EQ(Printed(20.25), "20,25"); // the fault the scope guards against
    {
        const TCNumericScope numbers;
        EXPECT_EQ(Printed(20.25), "20.25");
        double read = 0;
        EXPECT_EQ(std::sscanf("9.140625", "%lf", &read), 1);
        EXPECT_DOUBLE_EQ(read, 9.140625);
    }
    EXPECT_EQ(Printed(20.25), "20,25");
}
