#pragma once
// What every list object shares: loading and saving its data file, the index,
// free numbers, delete and the sort by display position. The objects hold no
// data of their own; every method works on the one global list of its kind.

#include <cstdint>
#include <cstring>
#include <string>

#include "DamagedFile.h"
#include "DataTypes.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "IOError.h"

template <class T>
class TListObj {
public:
    TListObj(RecordList<T>& list, const char* fileName, bool inBasePath, int maxNo,
             TInPlace inPlace = TInPlace::EmptyRecords)
        : list_(list), fileName_(fileName), inBasePath_(inBasePath), maxNo_(maxNo), inPlace_(inPlace)
    {}

    std::string FileName() const { return fileName_; }
    std::string FilePath() const { return (inBasePath_ ? BasePath : DataPath) + fileName_; }
    int Count() const { return list_.Count(); }
    int MaxNo() const { return maxNo_; }
    bool Full() const { return list_.Count() >= maxNo_; }

    // Builds the list from the data file. A missing file is created empty; a file
    // that exists but cannot be read is an error and is left as it is. A file with
    // bytes after the last whole record gives its whole records, a copy of itself
    // in "yedekler" and the returned message. A file longer than the most records
    // of the kind (MaxNo) is not read: it is moved whole into "yedekler", the list
    // is empty and the message says so. Otherwise the message is empty. The
    // caller re-indexes.
    std::string Load()
    {
        std::string bytes;
        const std::string path = FilePath();
        switch (ReadFileBytes(path, bytes, MaxFileBytes())) {
        case ReadResult::Missing:
            list_.Clear();
            WriteDataFileAtomic(path, std::string_view());
            return {};
        case ReadResult::Error: throw EIOError("\"" + path + "\" dosyası okunamadı.", path);
        case ReadResult::TooLarge: {
            std::string damage =
                SetOversizedFileAside(path, MaxFileBytes(), static_cast<std::uint64_t>(maxNo_), inPlace_);
            list_.Clear();
            return damage;
        }
        case ReadResult::Ok: break;
        }
        std::string damage;
        if (bytes.size() % sizeof(T) != 0) damage = KeepDamagedCopy(path, bytes, sizeof(T));
        list_.Clear();
        const std::size_t n = bytes.size() / sizeof(T);
        for (std::size_t i = 0; i < n; ++i) {
            auto rec = std::make_unique<T>();
            std::memcpy(rec.get(), bytes.data() + i * sizeof(T), sizeof(T));
            list_.Append(*rec);
        }
        return damage;
    }

    // The longest data file of the kind: the most records its list can hold.
    std::uint64_t MaxFileBytes() const { return static_cast<std::uint64_t>(maxNo_) * sizeof(T); }

    // Writes the whole list through a synced temporary file.
    void Save() const
    {
        CommitFile(FilePath(), [this](TFileSink& sink) { WriteRecords(sink); });
    }

    // The data file as one file of a set that is committed together.
    TCommitFile CommitEntry() const
    {
        return {fileName_, [this](TFileSink& sink) { WriteRecords(sink); }};
    }

    void Reindex() { list_.Reindex(); }

    // Smallest number not in use, or 0 when every number of the range is taken.
    int FreeNo() const
    {
        std::vector<bool> used(static_cast<std::size_t>(maxNo_) + 1, false);
        for (const T& rec : list_)
            if (rec.No >= 1 && rec.No <= maxNo_) used[static_cast<std::size_t>(rec.No)] = true;
        for (int no = 1; no <= maxNo_; ++no)
            if (!used[static_cast<std::size_t>(no)]) return no;
        return 0;
    }

    // Removes the first record with number no (if any); RecNo := 1..n; re-index.
    bool Delete(int no)
    {
        const int pos = list_.PosOf(no);
        if (pos >= 0) list_.EraseAt(pos);
        list_.RenumberRecNo();
        list_.Reindex();
        return pos >= 0;
    }

    // Orders by RecNo (stable); renumber as the kind wants.
    void SortByRecNo(bool renumber)
    {
        if (list_.Empty()) return;
        list_.StableSort([](const T& a, const T& b) { return a.RecNo < b.RecNo; });
        list_.Reindex();
        if (renumber) {
            list_.RenumberRecNo();
            list_.Reindex();
        }
    }

protected:
    // Appends a copy, spreads MaxNo when the kind has it, re-indexes.
    bool AppendRecord(const T& rec, bool spreadMaxNo)
    {
        if (Full()) return false;
        list_.Append(rec);
        if constexpr (requires(T t) { t.MaxNo; }) {
            if (spreadMaxNo)
                for (T& r : list_) r.MaxNo = rec.MaxNo;
        }
        list_.Reindex();
        return true;
    }

    // Zeroes the record and fills the numbers of a new record.
    void InitNumbers(T& rec, int no)
    {
        std::memset(&rec, 0, sizeof(T));
        rec.No = no;
        rec.RecNo = list_.Count() + 1;
        if constexpr (requires(T t) { t.MaxNo; }) rec.MaxNo = no;
    }

    RecordList<T>& list_;

private:
    void WriteRecords(TFileSink& sink) const
    {
        for (const T& rec : list_) sink.Write(&rec, sizeof(T));
    }

    const char* fileName_;
    bool inBasePath_;
    int maxNo_;
    TInPlace inPlace_; // what the message of a file set aside says was put in its place
};
