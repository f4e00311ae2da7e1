// Layout of the records against the data files, and the text fields.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DataTypes.h"
#include "OptionRec.h"

namespace {

// The record's raw bytes, as they would go to a file, so a test can read fields at fixed offsets.
template <class T>
std::vector<unsigned char> BytesOf(const T& r)
{
    std::vector<unsigned char> b(sizeof(T));
    std::memcpy(b.data(), &r, sizeof(T));
    return b;
}

// Reads four bytes at off as a host-order int32. memcpy avoids a misaligned read.
std::int32_t IntAt(const std::vector<unsigned char>& b, std::size_t off)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

} // namespace

// Any field added, removed or padded differently changes a record's size and fails here before a
// file is misread.
TEST(Records, SizesMatchTheDataFiles)
{
    struct Row {
        const char* name;
        std::size_t size;
        std::size_t expected;
    };
    const Row rows[] = {
        {"ProgType", sizeof(ProgType), 176},       {"LessonType", sizeof(LessonType), 108},
        {"LevelType", sizeof(LevelType), 112},     {"ClssType", sizeof(ClssType), 352},
        {"StudentType", sizeof(StudentType), 356}, {"TeacherType", sizeof(TeacherType), 132},
        {"TableType", sizeof(TableType), 2020},    {"RoomType", sizeof(RoomType), 2152},
        {"CommonType", sizeof(CommonType), 20},    {"ExamType", sizeof(ExamType), 312576},
        {"TOptionRec", sizeof(TOptionRec), 3468},
    };
    for (const auto& r : rows) EXPECT_EQ(r.size, r.expected) << r.name;
    EXPECT_EQ(2 * sizeof(ExamType), 625152u);
}

// The byte offsets match a table with usable flags from byte 20 and seats from byte 420, each at
// cell (first−1)×20 + (second−1). For (3,2) that is cell 41: flag at 20+41=61, seat at
// 420+4×41=584.
TEST(Records, TrickyFieldsLandOnTheirBytes)
{
    // Each case writes one field through the record and finds it at its file offset.
    {
        // A text field is one length byte followed by its characters, so "K" puts 1 at byte 100
        // and 'K' at 101.
        StudentType s{};
        s.Sex.Set("K");
        s.Clss = 77;
        const auto b = BytesOf(s);
        EXPECT_EQ(b[100], 1);
        EXPECT_EQ(b[101], 'K');
        EXPECT_EQ(IntAt(b, 96), 77);
    }
    {
        TableType t{};
        t.SetUsable(3, 2, true);
        t.SetSeat(3, 2, 0x01020304);
        const auto b = BytesOf(t);
        EXPECT_EQ(b[61], 1);
        EXPECT_EQ(IntAt(b, 584), 0x01020304);
    }
    {
        // The 312576-byte exam record is kept on the heap. Its arrays are read with 1-based
        // indexes: SN(i) is at 3164+4×(i−1), the tables at 109372+2020×(s−1), and Paper(n) at
        // 144+251×(n−1).
        auto e = std::make_unique<ExamType>();
        std::memset(e.get(), 0, sizeof(ExamType));
        e->ExDate = 45000.5;
        e->SN(1) = 11;
        e->SN(5000) = 12;
        e->KR(2) = 3;
        e->SetPT(5000, true);
        e->TB(2).SetSeat(1, 1, 9);
        e->CN(100) = 13;
        e->Paper(12).Set("x");
        const auto b = BytesOf(*e);
        double d;
        std::memcpy(&d, b.data() + 16, 8);
        EXPECT_EQ(d, 45000.5);
        EXPECT_EQ(IntAt(b, 3164), 11);
        EXPECT_EQ(IntAt(b, 3164 + 4 * 4999), 12);
        EXPECT_EQ(IntAt(b, 83164 + 4), 3);
        EXPECT_EQ(b[103164 + 4999], 1);
        EXPECT_EQ(IntAt(b, 109372 + 2020 + 420), 9);
        EXPECT_EQ(IntAt(b, 311376 + 4 * 99), 13);
        EXPECT_EQ(b[144 + 251 * 11], 1);
    }
    {
        ProgType p{};
        p.Current = 1;
        p.Kurum_Kodu.Set("123456");
        const auto b = BytesOf(p);
        EXPECT_EQ(IntAt(b, 112), 1);
        EXPECT_EQ(b[160], 6);
        EXPECT_EQ(b[161], '1');
    }
}

// Exam accessors throw out_of_range outside 1..5000 entries, 1..100 tables or the CN array. The
// table setter throws past 20, while the table readers just answer 0 or false.
TEST(Records, ExamIndexesOutsideTheArraysAreRefused)
{
    auto e = std::make_unique<ExamType>();
    EXPECT_THROW(e->SN(0), std::out_of_range);
    EXPECT_THROW(e->SN(5001), std::out_of_range);
    EXPECT_THROW(e->TB(101), std::out_of_range);
    EXPECT_THROW(e->CN(0), std::out_of_range);
    TableType t{};
    EXPECT_THROW(t.SetSeat(21, 1, 1), std::out_of_range);
    EXPECT_EQ(t.Seat(0, 5), 0);
    EXPECT_FALSE(t.Usable(1, 21));
}

TEST(ShortStrings, CutClampAndTurkishRoundTrip)
{
    // Set keeps the first 12 characters. Each Turkish letter is stored as one byte, as the
    // expected bytes show, and Get turns them back into the same text.
    ShortString<12> s{};
    s.Set("MATEMATİK VE GEOMETRİ");
    EXPECT_EQ(s.Len, 12);
    EXPECT_EQ(s.Get(), "MATEMATİK VE");

    s.Set("ÇĞİÖŞÜçğıöşü");
    EXPECT_EQ(s.Len, 12);
    EXPECT_EQ(s.Get(), "ÇĞİÖŞÜçğıöşü");
    const unsigned char expected[] = {0xC7, 0xD0, 0xDD, 0xD6, 0xDE, 0xDC, 0xE7, 0xF0, 0xFD, 0xF6, 0xFE, 0xFC};
    EXPECT_EQ(std::memcmp(s.Chars, expected, 12), 0);

    // A damaged length byte never reads past the field.
    s.Len = 200;
    EXPECT_EQ(s.Length(), 12u);
    EXPECT_EQ(s.Get().size(), std::string("ÇĞİÖŞÜçğıöşü").size());

    // Characters outside the code page become "?".
    s.Set("a€b日c");
    EXPECT_EQ(s.Get(), "a€b?c");
}

// A date is a day count from 30 December 1899, with the time as a fraction of a day. DecodeDate
// ignores the fraction, and ten o'clock is 10/24.
TEST(Dates, DayCountsSince1899)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2024, 5, 1), 45413.0);
    int y, m, d;
    DecodeDate(45413.75, y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(d, 1);
    EXPECT_DOUBLE_EQ(EncodeTime(10, 0, 0), 10.0 / 24.0);
}
