#pragma once
// The signature object that goes with a released program, read without Qt or
// the store so its reader can be fuzzed on its own.

#include <string>

// The release signature object: "version <v>" and "signature <128 hex digits>", one a line.
struct TReleaseSignature {
    std::string Version;
    std::string Signature; // 64 bytes
};
// Reads a signature object; false when it is not one.
bool ParseReleaseSignature(const std::string& text, TReleaseSignature& out);
// What a release's signature covers: its version and the SHA-256 (hex) of the program.
std::string ReleaseSignedText(const std::string& version, const std::string& sha256Hex);
// A version of one to four dot-separated numbers; compares them as numbers, a missing part
// counting 0. Returns <0, 0 or >0; false in valid when either is no such version.
int CompareVersions(const std::string& a, const std::string& b, bool& valid);
// The bytes of an even run of hex digits; false when it is not one.
bool HexToBytes(const std::string& hex, std::string& out);
