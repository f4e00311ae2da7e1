// Fuzzing harness: a data archive (the backup's ".zip") restored into a data
// folder: the whole archive checked, then the ten files put in place.

#include <cstdint>
#include <string_view>

#include "DataArchive.h"
#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFuzzFolder folder;
    folder.Clear();
    const std::string archive = folder.Write("yedek.zip", std::string_view(reinterpret_cast<const char*>(data), size));
    folder.Write("veri/lesson.plr2", "eski");
    try {
        UnpackDataFiles(folder.Path() + "veri/", archive);
        ReadSizesFile(folder.Path() + "veri/");
    } catch (const DataArchiveError&) {}
    return 0;
}
