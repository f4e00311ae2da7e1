// The texts of caught exceptions as the user reads them: the program's own pass,
// the standard library's English never does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "ErrorText.h"
#include "TempFolder.h"
#include "TestLocale.h"

namespace {

struct ErrorCase {
    const char* Name;
    std::function<void()> Throw;
    const char* Text; // the whole text expected, or nullptr: any text without the library's words
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

class UserErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};

std::string TextOf(const std::function<void()>& thrower)
{
    try {
        thrower();
    } catch (...) {
        return UserErrorText();
    }
    return {};
}

bool HasTurkishLetter(const std::string& s)
{
    return s.find("ı") != std::string::npos || s.find("ş") != std::string::npos || s.find("ğ") != std::string::npos ||
           s.find("ü") != std::string::npos || s.find("ö") != std::string::npos || s.find("ç") != std::string::npos;
}

TEST_P(UserErrorTextTest, ReadsTurkish)
{
    const ErrorCase& c = GetParam();
    std::string libraryText;
    try {
        c.Throw();
    } catch (const std::exception& e) {
        libraryText = e.what();
    } catch (...) {}
    const std::string text = TextOf(c.Throw);
    if (c.Text != nullptr) {
        EXPECT_EQ(text, c.Text);
    } else {
        EXPECT_TRUE(HasTurkishLetter(text)) << text;
        if (!libraryText.empty()) {
            EXPECT_EQ(text.find(libraryText), std::string::npos) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserErrorTextTest,
    ::testing::Values(ErrorCase{"BadAlloc", [] { throw std::bad_alloc(); }, OutOfMemoryText},
                      ErrorCase{"HugeVector", [] { (void)std::vector<char>(std::vector<char>().max_size() + 1ULL); },
                                OutOfMemoryText},
                      ErrorCase{"OutOfRangeAt", [] { (void)std::vector<int>().at(3); }, nullptr},
                      ErrorCase{"Stoi", [] { (void)std::stoi("x"); }, nullptr},
                      ErrorCase{"BadOptional", [] { (void)std::optional<int>().value(); }, nullptr},
                      ErrorCase{"BadFunctionCall", [] { std::function<void()>()(); }, nullptr},
                      ErrorCase{"FilesystemError", [] { (void)std::filesystem::file_size("/yok/böyle/bir/dosya"); },
                                "Dosya işlemi yapılamadı (klasör bulunamadı)."},
                      ErrorCase{"SystemError",
                                [] { throw std::system_error(std::make_error_code(std::errc::no_space_on_device)); },
                                "Sistem işlemi yapılamadı (diskte yeterli yer yok)."},
                      ErrorCase{"ProgramsOwnRuntimeError", [] { throw std::runtime_error("Yedek dosyası açılamadı."); },
                                "Yedek dosyası açılamadı."},
                      ErrorCase{"ProgramsOwnInvalidNumber",
                                [] { throw std::invalid_argument("'x' geçerli bir tamsayı değil"); },
                                "'x' geçerli bir tamsayı değil"},
                      ErrorCase{"NotAnException", [] { throw 42; }, nullptr}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.Name); });

// What the C library says of a system error follows the locale ("Directory not empty" under
// "C", "Dizin boş değil" under Turkish); the program's texts of it, shown or logged, do not.
TEST(SystemErrorText, TheSameWordsInEveryLocale)
{
    TempFolder dir;
    const std::filesystem::path full = dir.Path() / "dolu";
    std::filesystem::create_directories(full / "içinde");
    std::vector<std::string> texts;
    for (const char* locale : {NeutralLocale, TurkishLocale}) {
        const TDesktopLocale desktop(locale);
        if (!desktop.Available()) {
            if (UnderCI()) FAIL() << locale << " is not installed";
            GTEST_SKIP() << locale << " is not installed";
        }
        std::string shown;
        std::string logged;
        try {
            std::filesystem::remove(full);
        } catch (const std::filesystem::filesystem_error& e) {
            shown = UserErrorText();
            logged = LibraryErrorText(e);
        }
        texts.push_back(SystemErrorText(std::make_error_code(std::errc::directory_not_empty)) + " | " + shown + " | " +
                        logged);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0].find("klasör boş değil | Dosya işlemi yapılamadı (klasör boş değil). | "), 0u) << texts[0];
    EXPECT_NE(texts[0].find(full.string()), std::string::npos) << "the log keeps the path: " << texts[0];
    EXPECT_EQ(texts[0].find("Directory"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("Dizin"), std::string::npos) << texts[0];
}

} // namespace
