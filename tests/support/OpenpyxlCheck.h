#pragma once
// Runs a short openpyxl script on a workbook, as an outside reader sees it.
// The script gets the workbook's path as sys.argv[1] and prints its findings;
// the printed text is returned. Nothing when openpyxl is not installed.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FileUtil.h"

inline std::optional<std::string> RunOpenpyxl(const std::string& folder, const std::string& workbook,
                                              std::string_view script)
{
    // Debian's interpreter first: python3-openpyxl installs there, whatever python3 the PATH finds.
    std::string python;
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(candidate) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0) {
            python = candidate;
            break;
        }
    if (python.empty()) return std::nullopt;
    const std::string path = folder + "check.py";
    WriteFileAtomic(path, script);
    FILE* p = popen((python + " '" + path + "' '" + workbook + "' 2>&1").c_str(), "r");
    if (p == nullptr) return std::string("popen failed");
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}
