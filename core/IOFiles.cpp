/*
 * Loads and saves the current data set. LoadAll reads the list of data sets in BasePath, lets
 * DataFolderName choose the current set's folder, and runs RecoverFolder on each folder before
 * reading from it. It then reads the options and each list, re-indexing after every list and
 * gathering warnings about damaged files. SaveAll commits the data set's files as one set and only
 * then the list of data sets. The options record is copied byte for byte between file and memory.
 */
#include "IOFiles.h"

#include <cstdint>
#include <cstring>

#include "FileCommit.h"
#include "FileUtil.h"
#include "DamagedFile.h"
#include "Functions.h"
#include "IOError.h"

TIOObj IO;
TOptionRec OptionRec{};

void TIOObj::LoadAll()
{
    // Reset first, so a load that throws leaves saving refused and lists only this load's
    // warnings.
    loaded_ = false;
    loadWarnings_.clear();
    bool inDataSet = false; // the files read from here on are the data set's
    // Warnings from the list of data sets come before inDataSet is set, so they mark no folder as
    // damaged.
    const auto note = [&](std::string warning) {
        if (warning.empty()) return;
        loadWarnings_.push_back(std::move(warning));
        if (inDataSet) damagedFolders_.insert(DataPath);
    };
    try {
        FillGridHeadings();
        // A new installation starts with no base folder.
        if (!ForceDirs(BasePath)) throw EIOError("\"" + BasePath + "\" klasörü oluşturulamadı.", BasePath);
        // Before anything is read: a save that was cut off is finished or undone.
        RecoverFolder(BasePath);
        ProgList.Clear();
        note(ProgObj.Load());
        ProgObj.Reindex();
        if (ProgList.Empty()) {
            ProgObj.CreateDefault();
            ProgObj.Reindex();
        }
        // DataPath must be set before any data-set list loads, since each list's FilePath is built
        // from it.
        DataPath = DataFolderName();
        CreateDir(DataPath);
        CreateDir(DataPath + "yedekler/");
        RecoverFolder(DataPath);
        inDataSet = true;
        LoadOption();
        ClearDataLists();
        note(LessonObj.Load());
        LessonObj.Reindex();
        note(ClssObj.Load());
        ClssObj.Reindex();
        note(LevelObj.Load());
        LevelObj.Reindex();
        note(StudentObj.Load());
        StudentObj.Reindex();
        note(CommonObj.Load());
        CommonObj.Reindex();
        note(ExamObj.Load());
        ExamObj.Reindex();
        note(RoomObj.Load());
        RoomObj.Reindex();
        note(TeacherObj.Load());
        TeacherObj.Reindex();
    } catch (...) {
        // Never leave another data set's records behind to be saved into this folder.
        ClearDataLists();
        // loaded_ stays false, so SaveAll refuses to save until a later load succeeds.
        throw;
    }
    loaded_ = true;
}

void TIOObj::SaveAll()
{
    // Without a successful load the lists may be empty or partial, and saving them would overwrite
    // the data set's files.
    if (!loaded_) throw EIOError("Veriler yüklenemediği için kayıt yapılmadı.", DataPath);
    // The files of the data set refer to each other: they take effect together or
    // not at all. The list of data sets lies in the base folder, a set of its own.
    CommitFiles(DataPath,
                {TCommitFile::FromBytes("option.plr2", OptionFileBytes()), LessonObj.CommitEntry(),
                 ClssObj.CommitEntry(), LevelObj.CommitEntry(), StudentObj.CommitEntry(), CommonObj.CommitEntry(),
                 RoomObj.CommitEntry(), TeacherObj.CommitEntry(), ExamObj.CommitEntry()});
    // Reached only once the data set's files are committed, which is why a failure below may say
    // that they were saved.
    try {
        ProgObj.Save();
    } catch (const ECommitError& e) {
        if (!e.Unchanged()) throw;
        throw EIOError(e.Cause() +
                           " Veri setinin dosyaları kaydedildi; yalnızca programlar listesi önceki halinde kaldı.",
                       e.Path());
    }
}

std::string TIOObj::DataFolderName()
{
    int number = 0;
    for (const auto& p : ProgList)
        if (p.Current == 1) {
            number = p.No;
            break;
        }
    // With no record marked, number 1 is preferred, else the first record in list order, and that
    // record is marked in ProgList; with no records at all, number 1 is used and nothing is
    // marked.
    if (number == 0) {
        ProgType* chosen = ProgList.ByNo(1);
        if (chosen == nullptr && !ProgList.Empty()) chosen = &ProgList.At(0);
        if (chosen != nullptr) {
            chosen->Current = 1;
            number = chosen->No;
        } else {
            number = 1;
        }
    }
    CurrentProgNo = number;
    return BasePath + ZeroPad(number, 2) + "/";
}

void TIOObj::LoadOption()
{
    const std::string path = DataPath + "option.plr2";
    std::string bytes;
    const ReadResult rr = ReadFileBytes(path, bytes, static_cast<std::uint64_t>(MaxOptionFileSize));
    if (rr == ReadResult::Error) throw EIOError("\"" + path + "\" dosyası okunamadı.", path);
    // A short file counts as absent: the defaults below replace it, and any bytes it had are lost.
    if (rr == ReadResult::Ok && bytes.size() >= sizeof(TOptionRec)) {
        // Bytes after the record are ignored here; OptionFileBytes keeps them when saving.
        std::memcpy(&OptionRec, bytes.data(), sizeof(TOptionRec));
        return;
    }
    if (rr == ReadResult::TooLarge) {
        // Moved aside unread, with an empty file in its place, which the defaults then fill.
        damagedFolders_.insert(DataPath);
        loadWarnings_.push_back(
            SetOversizedFileAside(path, static_cast<std::uint64_t>(MaxOptionFileSize), 0, TInPlace::DefaultOptions));
    }
    // Reached for a missing, short or oversized file; the defaults are written at once so the
    // folder holds a whole record.
    DefaultOption();
    WriteDataFileAtomic(path, std::string_view(reinterpret_cast<const char*>(&OptionRec), sizeof(TOptionRec)));
}

std::string TIOObj::OptionFileBytes() const
{
    const std::string path = DataPath + "option.plr2";
    std::string bytes;
    // A missing, unreadable or oversized file leaves nothing to keep, so only the record is
    // written.
    if (ReadFileBytes(path, bytes, static_cast<std::uint64_t>(MaxOptionFileSize)) != ReadResult::Ok) bytes.clear();
    // Bytes beyond the first record, if any, are kept.
    if (bytes.size() < sizeof(TOptionRec)) bytes.resize(sizeof(TOptionRec));
    std::memcpy(bytes.data(), &OptionRec, sizeof(TOptionRec));
    return bytes;
}

void TIOObj::SaveOption() { CommitFile(DataPath + "option.plr2", OptionFileBytes()); }

void TIOObj::DefaultOption()
{
    auto& o = OptionRec;
    o.Header1.Set("T.C.");
    o.Header2.Set("KADIKÖY KAYMAKAMLIĞI");
    o.Header3.Set("");
    o.SignTitle1.Set("Okul Müdürü");
    o.SignName1.Set("");
    const Int32 spare[6] = {14, 9, 2, 2, 4, 9};
    std::memcpy(o.SpareInts, spare, sizeof(spare));
    o.AllowSingleSide = 0;
    o.AllowSingleFrontBack = 0;
    o.AllowSingleDiagonal = 1;
    o.AllowPairMate = 0;
    o.AllowPairAcross = 0;
    o.AllowPairFrontBack = 1;
    o.AllowPairMateDiagonal = 0;
    o.AllowPairAcrossDiagonal = 1;
    o.SpareFlags[0] = 0;
    o.SpareFlags[1] = 0;
    o.ImportFirstRow = 2;
    o.ImportNoCol = 2;
    o.ImportFirstNameCol = 4;
    o.ImportSurnameCol = 9;
    o.SeparateClasses = 1;
    o.SameSexMates = 0;
    o.AutoSettings = 1;
    DefaultPrintOptions();
}

void TIOObj::DefaultPrintOptions()
{
    auto& o = OptionRec;
    // PrintSpare_ is indexed directly, so the 1-based kind k becomes k - 1 there.
    for (int k = 1; k <= PrintKinds; ++k) {
        o.Orientation(k) = 0;
        o.HorzScale(k) = 100;
        o.VertScale(k) = 100;
        o.FontName(k).Set("Arial");
        o.FontSize(k) = 8;
        o.LeftMargin(k) = 10;
        o.TopMargin(k) = 2;
        o.DoublePrint(k) = 1;
        o.PrintSpare_[k - 1] = 0;
    }
    for (int s = 1; s <= NoteSets; ++s)
        for (int l = 1; l <= NoteLines; ++l) o.Notes(s, l).Clear();
}
