#include "ProgObj.h"

#include <filesystem>

#include "ErrorText.h"
#include "FileUtil.h"
#include "Functions.h"
#include "IOError.h"

void TProgObj::InitRec(ProgType& r) { InitNumbers(r, FreeNo()); }

void TProgObj::CreateDefault()
{
    ProgType r{};
    InitRec(r);
    r.Name.Set("ORTAK SINAV-1");
    r.Current = 1;
    Add(r);
    Save();
    Load();
}

std::string TProgObj::FolderOf(int no) { return ResolvePath(BasePath + ZeroPad(no, 2) + "/"); }

std::string TProgObj::MoveFolderAside(int no, const std::string& stamp)
{
    namespace fs = std::filesystem;
    std::string folder = FolderOf(no);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (!DirExists(folder)) return {};
    const std::string base = BasePath + ZeroPad(no, 2) + "_silindi_" + stamp;
    std::string target = base;
    for (int n = 2; fs::exists(target); ++n) target = base + "_" + std::to_string(n);
    std::error_code ec;
    fs::rename(folder, target, ec);
    if (ec) throw EIOError("\"" + folder + "\" klasörü kenara alınamadı: " + SystemErrorText(ec), folder);
    return target + "/";
}
