#include "WordFileStore.h"

namespace {

// Not a path of any file system the program writes to: a relative name that
// begins with a character no room or template name has.
const std::string ScratchPrefix = "\x01"
                                  "bellek/";

} // namespace

std::string TWordFileStore::ScratchPath(const std::string& name) const { return ScratchPrefix + name; }

bool TWordFileStore::IsScratch(const std::string& path) const { return path.rfind(ScratchPrefix, 0) == 0; }

const TDocxPackage* TWordFileStore::Find(const std::string& path) const
{
    const auto it = files_.find(path);
    return it != files_.end() ? &it->second : nullptr;
}

void TWordFileStore::Keep(const std::string& path, TDocxPackage package) { files_[path] = std::move(package); }
