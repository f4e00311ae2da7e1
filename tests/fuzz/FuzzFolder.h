#pragma once
// A scratch folder of one fuzzing process under the system's temporary folder,
// emptied before each input and removed at exit. While it lives, file commits
// skip their syncs: nothing here must survive a power cut, and a sync per
// input would make the runs a hundred times slower.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "FileCommit.h"
#include "FileUtil.h"

class TFuzzFolder {
public:
    TFuzzFolder()
        : path_((std::filesystem::temp_directory_path() / ("pelorin-fuzz-" + std::to_string(getpid()))).string() + "/"),
          use_(ops_)
    {
        Clear();
    }
    ~TFuzzFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& Path() const { return path_; }
    // Removes everything in it.
    void Clear()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    // Writes a file inside it (name may hold subfolders, which are made).
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path p = std::filesystem::path(path_) / name;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        WriteFileAtomic(p.string(), bytes);
        return p.string();
    }

private:
    class TNoSyncOps : public TFileOps {
    public:
        int Sync(int) override { return 0; }
        int SyncFolder(const std::string&) override { return 0; }
    };

    std::string path_;
    TNoSyncOps ops_;
    TFileOpsOverride use_;
};
