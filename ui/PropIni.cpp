#include "PropIni.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Functions.h"

std::string PropIniPath;

std::string PropIniFileNameFor(const std::string& exePath)
{
    const std::filesystem::path p(exePath);
    std::string name = p.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 4, ".exe") == 0) {
            out += "_prop.ini";
            i += 4;
            replaced = true;
        } else {
            out += name[i++];
        }
    }
    if (!replaced) out += "_prop.ini";
    return (p.parent_path() / out).string();
}

std::string GetPropIniFileName() { return PropIniFileNameFor(ExePath()); }
