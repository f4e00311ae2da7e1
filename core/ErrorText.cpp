#include "ErrorText.h"

#include <filesystem>
#include <ios>
#include <new>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "FileCommit.h"

const char* const OutOfMemoryText = "Bellek yetmedi; işlem durduruldu. Başka programları kapatıp yeniden deneyin.";

namespace {

constexpr const char* ProgramFault = "Beklenmeyen bir hata oluştu.";

// The standard library speaks plain ASCII English; a text with Turkish letters was
// written by this program for the user.
bool WrittenForTheUser(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return true;
    return false;
}

} // namespace

std::string UserErrorText(const std::exception_ptr& error)
{
    if (!error) return ProgramFault;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return OutOfMemoryText;
    } catch (const std::length_error& e) {
        // A size past what a container can hold: in practice memory that is not there.
        return WrittenForTheUser(e.what()) ? e.what() : OutOfMemoryText;
    } catch (const std::filesystem::filesystem_error& e) {
        return "Dosya işlemi yapılamadı (" + SystemErrorText(e.code()) + ").";
    } catch (const std::ios_base::failure& e) {
        return "Dosya okunamadı ya da yazılamadı (" + SystemErrorText(e.code()) + ").";
    } catch (const std::system_error& e) {
        return "Sistem işlemi yapılamadı (" + SystemErrorText(e.code()) + ").";
    } catch (const std::regex_error&) {
        return ProgramFault;
    } catch (const std::range_error&) {
        return ProgramFault;
    } catch (const std::overflow_error&) {
        return ProgramFault;
    } catch (const std::underflow_error&) {
        return ProgramFault;
    } catch (const std::runtime_error& e) {
        // The program's own failures: their texts are written for the user.
        return e.what();
    } catch (const std::exception& e) {
        // logic_error and its kind, bad_cast, bad_function_call, bad_optional_access and the
        // exceptions of other libraries: English texts about the program's inside, unless
        // the program threw one with a text of its own (an invalid number or date).
        return WrittenForTheUser(e.what()) ? e.what() : ProgramFault;
    } catch (...) {
        return ProgramFault;
    }
}

std::string UserErrorText() { return UserErrorText(std::current_exception()); }

std::string SystemErrorText(const std::error_code& code)
{
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return FileErrorText(code.value());
    return "sistem hatası " + std::to_string(code.value());
}

std::string LibraryErrorText(const std::exception& error)
{
    std::string text = error.what();
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    if (system == nullptr) return text;
    const std::string own = SystemErrorText(system->code());
    // The library's text of the code is what the C library says in the current locale.
    if (const std::string library = system->code().message(); !library.empty())
        if (const auto at = text.find(library); at != std::string::npos) return text.replace(at, library.size(), own);
    // Not found as such: the program's words alone, and the paths of a file operation.
    std::string out = own;
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        if (!fs->path1().empty()) out += " [" + fs->path1().string() + "]";
        if (!fs->path2().empty()) out += " [" + fs->path2().string() + "]";
    }
    return out;
}
