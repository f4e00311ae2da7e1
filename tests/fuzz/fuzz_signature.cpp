// Fuzzing harness: the signature object downloaded beside an update, read and
// its version compared with the running program's, as the update check does.

#include <cstdint>
#include <string>

#include "ReleaseSignature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TReleaseSignature release;
    if (ParseReleaseSignature(text, release)) {
        bool valid = false;
        CompareVersions(release.Version, "1.0.0.1", valid);
        ReleaseSignedText(release.Version, std::string(64, 'a'));
    }
    return 0;
}
