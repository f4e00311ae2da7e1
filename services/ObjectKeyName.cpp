#include "ObjectKeyName.h"

bool PlainKeyName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
        // C1 control characters, U+0080 to U+009F in UTF-8.
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F) return false;
        // A percent-encoded dot or slash is a dot or slash to a server that decodes it.
        if (c == '%' && i + 2 < name.size() && name[i + 1] == '2') {
            const char d = name[i + 2];
            if (d == 'e' || d == 'E' || d == 'f' || d == 'F') return false;
        }
    }
    return true;
}
