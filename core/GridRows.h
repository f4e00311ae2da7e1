#pragma once
// Per-row values that the list dialogs fill for their grids and that only the
// cell painters read, and the spare list that one grid kind can show.
// Indexes are 1-based; the accessors check them.

#include <array>
#include <stdexcept>
#include <string>

#include "DataTypes.h"
#include "RecordList.h"

constexpr int MaxViewRows = 5000;

// A 1-based array of values whose index is checked.
template <class T, int N>
class TRowArray {
public:
    T& operator[](int i) { return values_[Index(i)]; }
    const T& operator[](int i) const { return values_[Index(i)]; }
    // The value at i, or the default when i lies outside 1..N.
    T Get(int i) const { return (i >= 1 && i <= N) ? values_[static_cast<std::size_t>(i - 1)] : T{}; }
    void Fill(const T& value) { values_.fill(value); }
    static constexpr int Size() { return N; }

private:
    static std::size_t Index(int i)
    {
        if (i < 1 || i > N) throw std::out_of_range("row index out of range");
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, static_cast<std::size_t>(N)> values_{};
};

extern TRowArray<int, MaxViewRows> RowVal1; // student column 4 (lesson No), room column 5 (teacher No)
extern TRowArray<int, MaxViewRows> RowVal2; // class column 4 (a number)
extern TRowArray<int, MaxViewRows> RowVal3; // level column 2 (a number)
extern TRowArray<int, MaxViewRows> RowVal4; // class column 3 (lesson No), room column 6 (teacher No)
// Student column 5 and room column 4 by grid row; the lesson-assignment grid
// marks by assignment number, which may go up to MaxRecordNo.
extern TRowArray<bool, MaxRecordNo> RowMark;
// Short names of the timetable product's classes by class number, filled by the timetable reader.
extern TRowArray<std::string, 100> CvtClssSName;

// A record of the spare list: a class number in the fourth field and a short text at byte 16.
struct SpareType {
    Int32 No;
    Int32 RecNo;
    Int32 MaxNo;
    Int32 Clss;
    ShortString<60> Text;
};
static_assert(offsetof(SpareType, Clss) == 12 && offsetof(SpareType, Text) == 16);

// No file and no count: nothing fills it; the maintenance dialog empties it.
extern RecordList<SpareType> SpareList;
