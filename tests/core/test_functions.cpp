// The shared text and number helpers.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Functions.h"
#include "TempFolder.h"

TEST(Functions, NumberTexts)
{
    // GridRowCount never returns less than 2: both 0 and 1 give 2, and 5 gives 6, one more than
    // the count.
    EXPECT_EQ(GridRowCount(0), 2);
    EXPECT_EQ(GridRowCount(1), 2);
    EXPECT_EQ(GridRowCount(5), 6);

    struct Pad {
        int n, width;
        const char* text;
    };
    // ZeroPad puts zeros in front up to the width and never cuts a longer number, so 123 stays
    // whole at width 2. Zeros go before a minus sign ("00-5"), and width 20 gives only 13
    // characters, so the padding has a cap.
    const Pad pads[] = {{7, 2, "07"},    {2024, 4, "2024"}, {123, 2, "123"}, {5, 20, "0000000000005"},
                        {-5, 4, "00-5"}, {1, 2, "01"},      {123, 3, "123"}};
    for (const auto& p : pads) EXPECT_EQ(ZeroPad(p.n, p.width), p.text) << p.n << " " << p.width;

    // Blank and all-space text reads as 0, and spaces around a number are trimmed. A trailing
    // letter throws invalid_argument rather than returning the leading digits.
    EXPECT_EQ(StrToIntZero(""), 0);
    EXPECT_EQ(StrToIntZero("   "), 0);
    EXPECT_EQ(StrToIntZero("  42 "), 42);
    EXPECT_THROW(StrToIntZero("4a"), std::invalid_argument);
    EXPECT_EQ(IntToStrBlank(0), "");
    EXPECT_EQ(IntToStrBlank(-3), "-3");
    EXPECT_EQ(IMax(3, -4), 3);
    EXPECT_EQ(BoolMark(true), "X");
    EXPECT_EQ(BoolMark(false), "");
    EXPECT_FALSE(HasText(""));
    EXPECT_TRUE(HasText(" "));
}

TEST(Functions, TurkishUpperCase)
{
    struct Row {
        char32_t in, out;
    };
    // Dotted i goes to İ and dotless ı goes to I. Capitals, digits, Latin Q and the circumflex
    // letters â, î and û pass through unchanged.
    const Row rows[] = {{U'i', U'İ'}, {U'ı', U'I'}, {U'ç', U'Ç'}, {U'ğ', U'Ğ'}, {U'ö', U'Ö'}, {U'ş', U'Ş'},
                        {U'ü', U'Ü'}, {U'a', U'A'}, {U'z', U'Z'}, {U'I', U'I'}, {U'İ', U'İ'}, {U'â', U'â'},
                        {U'î', U'î'}, {U'û', U'û'}, {U'5', U'5'}, {U'Q', U'Q'}};
    // The code point is streamed as an unsigned number so that a failure shows a readable value.
    for (const auto& r : rows) EXPECT_EQ(TurkishUpCase(r.in), r.out) << static_cast<unsigned>(r.in);
    EXPECT_EQ(TurkishUpCaseText("istanbul ılıca"), "İSTANBUL ILICA");
}

// What a one-line field keeps of a pasted or imported text.
struct OneLineCase {
    const char* name;
    const char* in;
    const char* out;
};
// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const OneLineCase& c, std::ostream* os) { *os << c.name; }

class OneLineTest : public testing::TestWithParam<OneLineCase> {};

TEST_P(OneLineTest, StoresWhatItShows) { EXPECT_EQ(OneLineText(GetParam().in), GetParam().out); }

// A CRLF pair turns into one space, while every other break, tab and Unicode line separator turns
// into a space of its own, so "a\n\nb" keeps two. The remaining C0 and C1 controls and DEL are
// dropped. The literal is split after \x7f because a hex escape would otherwise swallow the
// following B. The name lambda makes each label the test name, so labels must stay unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneLineTest,
    testing::Values(OneLineCase{"plain", "ALİ VELİ", "ALİ VELİ"}, OneLineCase{"line_feed", "Ali\nVeli", "Ali Veli"},
                    OneLineCase{"crlf_is_one_break", "Satır bir\r\nSatır iki", "Satır bir Satır iki"},
                    OneLineCase{"lone_cr", "a\rb", "a b"}, OneLineCase{"two_breaks", "a\n\nb", "a  b"},
                    OneLineCase{"tab", "9/A\tSayısal", "9/A Sayısal"},
                    OneLineCase{"unicode_separators", "a\u2028b\u2029c\u0085d", "a b c d"},
                    OneLineCase{"other_controls_dropped",
                                "A\x01\x1b\x7f"
                                "B\u009fC",
                                "ABC"},
                    OneLineCase{"empty", "", ""}, OneLineCase{"trailing_break", "ŞÜKRÜ\n", "ŞÜKRÜ "}),
    [](const testing::TestParamInfo<OneLineCase>& info) { return std::string(info.param.name); });

// The explicit length keeps the NUL inside the string; a plain literal would end at it.
TEST(Functions, OneLineTextDropsNul)
{
    // A NUL inside a std::string is dropped, the rest kept.
    EXPECT_EQ(OneLineText(std::string("A\0B", 3)), "AB");
}

TEST(Functions, TurkishCollation)
{
    struct Code {
        char32_t ch;
        const char* code;
    };
    // TurkishSortCode does not fold case, so ı has its own code. TurkishSortKey folds first, which
    // is why "ab" and "AB" give equal keys.
    const Code codes[] = {{U'A', "130"}, {U'C', "134"}, {U'Ç', "135"}, {U'D', "136"}, {U'Ğ', "143"}, {U'İ', "147"},
                          {U'Ö', "159"}, {U'Ş', "167"}, {U'Ü', "171"}, {U'Z', "180"}, {U'0', "96"},  {U'9', "114"},
                          {U' ', "64"},  {U'.', "92"},  {U'-', "90"},  {U'/', "94"},  {U'ı', "610"}};
    for (const auto& c : codes) EXPECT_EQ(TurkishSortCode(c.ch), c.code);

    EXPECT_EQ(TurkishSortKey("ab"), "130132");
    EXPECT_EQ(TurkishSortKey("AB"), "130132");
    EXPECT_EQ(TurkishSortKey(""), "");
    // Keys compare as text, not code by code. "ÇA" gives "135130" and "CZ" gives "134180", so Ç
    // lands between C and D.
    EXPECT_GT(TurkishSortKey("ÇA"), TurkishSortKey("CZ"));
    EXPECT_LT(TurkishSortKey("ÇA"), TurkishSortKey("DA"));
    EXPECT_GT(TurkishSortKey("10A"), TurkishSortKey("ZZ"));
    // In "AB C" the key continues with "64" where "ABZ" continues with "180". Since '6' > '1' as
    // text, the space sorts after Z.
    EXPECT_GT(TurkishSortKey("AB C"), TurkishSortKey("ABZ"));
    EXPECT_LT(TurkishSortKey("ÇİZİM"), TurkishSortKey("DİN"));
}

TEST(Functions, RowComparisons)
{
    // For CompareTextItems a flag of 1 gives ascending order and ignores case. CompareIntItems and
    // CompareDateItems are ascending with 0 and reversed with 1.
    EXPECT_EQ(CompareTextItems("abc", "ABC", 1), 0);
    EXPECT_EQ(CompareTextItems("abc", "abd", 1), -1);
    EXPECT_EQ(CompareTextItems("abc", "abd", 0), 1);
    EXPECT_EQ(CompareIntItems("10", "9", 0), 1);
    EXPECT_EQ(CompareIntItems("10", "9", 1), -1);
    EXPECT_EQ(CompareIntItems("x", "0", 0), 0);
    // The dates read day first, so 1 May 10:00 comes before 2 May 09:00. Text that is not a date
    // throws.
    EXPECT_EQ(CompareDateItems("01.05.2024 10:00:00", "02.05.2024 09:00:00", 0), -1);
    EXPECT_EQ(CompareDateItems("01.05.2024 10:00:00", "02.05.2024 09:00:00", 1), 1);
    EXPECT_EQ(CompareDateItems("01.05.2024", "01.05.2024", 1), 0);
    EXPECT_THROW(CompareDateItems("dün", "01.05.2024", 1), std::invalid_argument);
}

TEST(Functions, DaysOfTheWeek)
{
    // Monday is 1 and Sunday is 7. The +0.9 case shows that a time of day is ignored.
    EXPECT_EQ(DayOfWeekMon(EncodeDate(2024, 5, 5)), 7); // a Sunday
    EXPECT_EQ(DayOfWeekMon(EncodeDate(2024, 5, 6)), 1); // a Monday
    EXPECT_EQ(DayOfWeekMon(EncodeDate(1899, 12, 30)), 6);
    EXPECT_EQ(DayOfWeekMon(EncodeDate(2024, 5, 6) + 0.9), 1);
}

TEST(Functions, Executable)
{
    EXPECT_EQ(ExeFileName(), "core_tests");
    EXPECT_FALSE(GetVersionString().empty());
}

// A program that an update replaced while it runs still names its own file, not the
// replaced one ("pelorin (deleted)").
TEST(Functions, ExecutableReplacedWhileRunningKeepsItsName)
{
    TempFolder dir;
    const std::filesystem::path program = dir.Path() / "pelorin";
    // The owner_all permission is set so the shell can execute the copy.
    std::filesystem::copy_file(EXE_PATH_CHILD, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::filesystem::path fresh = dir.Path() / "newpelorin";
    std::filesystem::copy_file(program, fresh);
    // The path is canonicalised so that it matches the resolved path the child prints.
    const std::string installed = std::filesystem::canonical(program).string();

    // Both paths are single-quoted so that spaces survive the shell.
    FILE* child = popen(("'" + program.string() + "' '" + fresh.string() + "'").c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, child) != nullptr) out += buf;
    // pclose gives 0 only when the child exits cleanly; its output is attached to the failure
    // message.
    ASSERT_EQ(pclose(child), 0) << out;
    EXPECT_EQ(out, installed + "\n" + installed + "\npelorin\n");
    EXPECT_FALSE(std::filesystem::exists(fresh)); // it did replace its own file
}
