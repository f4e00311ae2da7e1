#pragma once
// The rule for the names that make up an object key of the backup bucket, on its own so that
// the listing and the backup operations share it without depending on each other.

#include <string>

// A name that stands for itself in an object key: not empty, not "." or "..", no "/" or
// "\\", no control character, no percent-encoded dot or slash. Codes and backup names
// must be such names, so that a key never reaches outside the school's own prefix.
bool PlainKeyName(const std::string& name);
