#pragma once
// The per-installation settings file beside the executable: its full path in
// lower case with ".exe" replaced by "_prop.ini" (here the executable has no
// ".exe", so "_prop.ini" is added); the folder keeps its case.

#include <string>

extern std::string PropIniPath; // set once at start

std::string GetPropIniFileName();
// The same for any executable path, for tests.
std::string PropIniFileNameFor(const std::string& exePath);
