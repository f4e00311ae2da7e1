#pragma once
// Generated schools for comparing the seating engine with its plain
// transcription and for the benchmarks: levels of classes of students, one exam
// whose entries are the students with the lessons of their level, and rooms all
// alike. Every choice comes from the seed, so a school is the same on every run.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DataTypes.h"
#include "IOFiles.h"
#include "OptionRec.h"

namespace seating_schools {

struct SchoolShape {
    int entries = 100; // one entry per student: the school has as many students
    int rooms = 4;
    int cols = 6;    // columns of every room
    int rows = 5;    // rows of every room
    int seating = 2; // 1 single seats, 2 pairs
    int levels = 4;
    int classSize = 32;      // classes of this size (the last ones a student fewer where needed)
    int lessonsPerLevel = 1; // each student writes one of its level's lessons, drawn at random
    int unusablePercent = 0; // seats marked unusable at random
    int seatedPercent = 0;   // entries already seated at random before the run
    unsigned seed = 1;
};

// A school of the given size, room shape, seating and seed; the rest as above.
inline SchoolShape School(int entries, int rooms, int cols, int rows, int seating, unsigned seed)
{
    SchoolShape s;
    s.entries = entries;
    s.rooms = rooms;
    s.cols = cols;
    s.rows = rows;
    s.seating = seating;
    s.seed = seed;
    return s;
}

constexpr int ExamNo = 1;

// Replaces every global list with the school and resets the options to their
// defaults. The exam's entries are added lesson by lesson and class by class, as
// the entry dialog adds them.
inline void Build(const SchoolShape& shape)
{
    std::mt19937 rng(shape.seed);
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    ClearDataLists();
    IO.DefaultOption();

    const int entries = std::clamp(shape.entries, 0, MaxEntries);
    const int classes = std::max(1, (entries + shape.classSize - 1) / shape.classSize);
    const int perLevel = (classes + shape.levels - 1) / shape.levels;
    const int lessons = std::max(1, shape.lessonsPerLevel);
    for (int l = 1; l <= shape.levels; ++l) {
        LevelType lv{};
        lv.No = l;
        lv.MaxNo = shape.levels;
        lv.Color = 1;
        lv.Level.Set(std::to_string(8 + l));
        LevelList.Append(lv);
        for (int k = 1; k <= lessons; ++k) {
            LessonType le{};
            le.No = (l - 1) * lessons + k;
            le.MaxNo = shape.levels * lessons;
            le.Lesson.Set("DERS " + std::to_string(le.No));
            LessonList.Append(le);
        }
    }

    struct Entry {
        int level, lesson, clss, student;
    };
    std::vector<Entry> all;
    int studentNo = 0;
    for (int k = 1; k <= classes; ++k) {
        ClssType cl{};
        cl.No = k;
        cl.MaxNo = classes;
        cl.level = std::min((k - 1) / perLevel + 1, shape.levels);
        cl.Clss.Set(std::to_string(8 + cl.level) + "-" + std::to_string((k - 1) % perLevel + 1));
        ClssList.Append(cl);
        // Sizes spread so that the students come out exact.
        const int size = entries * k / classes - entries * (k - 1) / classes;
        for (int j = 0; j < size; ++j) {
            StudentType st{};
            st.No = ++studentNo;
            st.MaxNo = entries;
            st.Clss = cl.No;
            st.Id.Set(std::to_string(1000 + st.No));
            st.Name.Set("ÖĞRENCİ " + std::to_string(st.No));
            st.Sex.Set(below(2) == 0 ? "K" : "E");
            StudentList.Append(st);
            all.push_back(Entry{cl.level, (cl.level - 1) * lessons + 1 + below(lessons), cl.No, st.No});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.level != b.level ? a.level < b.level : a.lesson < b.lesson;
    });

    auto exam = std::make_unique<ExamType>();
    exam->No = ExamNo;
    exam->MaxNo = ExamNo;
    exam->Id = 1;
    exam->ExImp.Set("ORTAK SINAV");
    for (const Entry& en : all) {
        ++exam->SX;
        exam->SN(exam->SX) = en.student;
        exam->LN(exam->SX) = en.lesson;
    }

    for (int r = 1; r <= shape.rooms; ++r) {
        RoomType room{};
        room.No = r;
        room.MaxNo = shape.rooms;
        room.Room.Set("SALON " + std::to_string(r));
        room.TB.X = shape.cols;
        room.TB.Y = shape.rows;
        room.TB.B = shape.seating;
        room.TB.D = 1;
        for (int y = 1; y <= shape.rows; ++y)
            for (int x = 1; x <= shape.cols; ++x) room.TB.SetUsable(y, x, below(100) >= shape.unusablePercent);
        room.Cp = 0;
        for (int y = 1; y <= shape.rows; ++y)
            for (int x = 1; x <= shape.cols; ++x) room.Cp += room.TB.Usable(y, x) ? 1 : 0;
        RoomList.Append(room);
        ++exam->RX;
        exam->RN(exam->RX) = room.No;
        exam->TB(exam->RX) = room.TB;
    }

    // Some entries seated beforehand, on free usable seats, as a workbench may leave them.
    if (shape.seatedPercent > 0) {
        for (int i = 1; i <= exam->SX; ++i) {
            if (below(100) >= shape.seatedPercent) continue;
            const int slot = 1 + below(exam->RX);
            TableType& tb = exam->TB(slot);
            const int y = 1 + below(tb.Y);
            const int x = 1 + below(tb.X);
            if (!tb.Usable(y, x) || tb.Seat(y, x) != 0) continue;
            tb.SetSeat(y, x, i);
            exam->KR(i) = slot;
            exam->KY(i) = y;
            exam->KX(i) = x;
            exam->SetPT(i, true);
        }
    }
    ExamList.Append(*exam);

    LevelList.Reindex();
    LessonList.Reindex();
    ClssList.Reindex();
    StudentList.Reindex();
    RoomList.Reindex();
    ExamList.Reindex();
}

// The seats of every entry, for comparing two runs.
struct Seating {
    std::vector<std::int32_t> kr, ky, kx;
    std::vector<std::uint8_t> pt;
    bool operator==(const Seating&) const = default;
};

inline Seating SeatsOf(int examNo)
{
    Seating s;
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return s;
    for (int i = 1; i <= e->EntryCount(); ++i) {
        s.kr.push_back(e->KR(i));
        s.ky.push_back(e->KY(i));
        s.kx.push_back(e->KX(i));
        s.pt.push_back(e->PT(i) ? 1 : 0);
    }
    return s;
}

inline int Unplaced(int examNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    int n = 0;
    if (e != nullptr)
        for (int i = 1; i <= e->EntryCount(); ++i) n += e->PT(i) ? 0 : 1;
    return n;
}

} // namespace seating_schools
