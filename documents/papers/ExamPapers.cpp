#include "ExamPapers.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ExamExcel.h"
#include "FileCommit.h"
#include "FileUtil.h"
#include "QueryObj.h"

int EntryLevel(const ExamType& exam, int entry)
{
    const StudentType* s = StudentList.ByNo(exam.SN(entry));
    const ClssType* c = s != nullptr ? ClssList.ByNo(s->Clss) : nullptr;
    return c != nullptr ? c->level : 0;
}

std::vector<TPaperPair> CollectPaperPairs(const ExamType& exam)
{
    std::vector<TPaperPair> pairs;
    for (int i = 1; i <= exam.EntryCount(); ++i) {
        const TPaperPair p{EntryLevel(exam, i), exam.LN(i)};
        bool known = false;
        for (const TPaperPair& q : pairs) known = known || (q.Level == p.Level && q.Lesson == p.Lesson);
        if (!known) pairs.push_back(p);
    }
    return pairs;
}

int PaperPairOf(const std::vector<TPaperPair>& pairs, const ExamType& exam, int entry)
{
    const int level = EntryLevel(exam, entry);
    const int lesson = exam.LN(entry);
    int p = 1;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        if (pairs[k].Level == level && pairs[k].Lesson == lesson) p = static_cast<int>(k) + 1;
    return p;
}

std::string PaperTemplate(const ExamType& exam, int pair)
{
    if (pair < 1 || pair > MaxPapers) return {};
    return exam.Paper(pair).Get();
}

std::string PaperTemplateFile(const std::vector<TPaperPair>& pairs, const ExamType& exam, int entry)
{
    const std::string stored = PaperTemplate(exam, PaperPairOf(pairs, exam, entry));
    if (stored.empty()) return {};
    const std::string path = ResolvePath(stored);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

TPaperValues PaperValues(const ExamType& exam, int entry, int slot, int x, int y)
{
    const StudentType* s = StudentList.ByNo(exam.SN(entry));
    const int roomNo = slot >= 1 && slot <= exam.SlotCount() ? exam.RN(slot) : 0;
    return {{
        {"X_ADI", s != nullptr ? s->Name.Get() : std::string()},
        {"X_NO", s != nullptr ? s->Id.Get() : std::string()},
        {"X_DERS", QueryObj.LessonName(exam.LN(entry))},
        {"X_SINIF", s != nullptr ? QueryObj.ClssName(s->Clss) : std::string()},
        {"X_SALON", QueryObj.RoomName(roomNo)},
        {"X_SIRA", std::to_string(SeatNumber(slot, y, x))},
    }};
}

std::string CleanFileNamePart(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            c = '-';
    }
    return out;
}

std::string FitFileName(const std::string& namePart, const std::string& extension, std::size_t maxBytes)
{
    if (extension.size() >= maxBytes) return {};
    std::size_t room = maxBytes - extension.size();
    if (namePart.size() <= room) return namePart;
    // Never cut inside a UTF-8 character: step back over continuation bytes.
    while (room > 0 && (static_cast<unsigned char>(namePart[room]) & 0xC0) == 0x80) --room;
    return namePart.substr(0, room);
}

std::size_t FileNameLimit(const std::string& folder)
{
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255u;
}

std::string RoomFileName(const std::string& folder, const std::string& room, const std::string& description,
                         const std::string& hour, const std::tm& when)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%04d%02d%02d%02d", when.tm_mday, when.tm_mon + 1, when.tm_year + 1900,
                  when.tm_hour, when.tm_min, when.tm_sec);
    // A name too long is cut in its texts, never in the time that tells the files apart.
    const std::string head = CleanFileNamePart("Oda_" + room + "_" + description + "_" + hour + "_");
    const std::size_t limit = FileNameLimit(folder);
    for (int n = 1;; ++n) {
        const std::string tail = std::string(stamp) + (n > 1 ? "_" + std::to_string(n) : std::string()) + ".docx";
        const std::string path = WithSlash(folder) + FitFileName(head, tail, limit) + tail;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

int SweepRoomFileTemps(const std::string& folder)
{
    static const std::string Head = "Oda_", Tail = ".docx";
    return RemoveAbandonedTemps(folder, [](const std::string& target) {
        return target.size() > Head.size() + Tail.size() && target.compare(0, Head.size(), Head) == 0 &&
               target.compare(target.size() - Tail.size(), Tail.size(), Tail) == 0;
    });
}
