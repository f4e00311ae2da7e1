#pragma once
// The options record of a data set ("option.plr2"): header lines, signatures,
// import columns, the placement switches and the print settings and notes.

#include <cstdint>

#include "DataTypes.h"

constexpr int PrintKinds = 6;
constexpr int NoteSets = 4;
constexpr int NoteLines = 4;

struct TOptionRec {
    ShortString<100> Header1;
    ShortString<100> Header2;
    ShortString<100> Header3;
    ShortString<30> SignTitle1;
    ShortString<30> SignName1;
    ShortString<30> SignTitle2;
    ShortString<30> SignName2;
    std::uint8_t Pad1[1];
    Int32 SpareInts[6];
    // Placement switches: 1 allows a same-level, same-lesson neighbour in that position.
    std::uint8_t AllowSingleSide;
    std::uint8_t AllowSingleFrontBack;
    std::uint8_t AllowSingleDiagonal;
    std::uint8_t AllowPairMate;
    std::uint8_t AllowPairAcross;
    std::uint8_t AllowPairFrontBack;
    std::uint8_t AllowPairMateDiagonal;
    std::uint8_t AllowPairAcrossDiagonal;
    std::uint8_t SpareFlags[2];
    std::uint8_t Pad2[2];
    Int32 ImportFirstRow;
    Int32 ImportNoCol;
    Int32 ImportFirstNameCol;
    Int32 ImportSurnameCol;
    std::uint8_t Reserved1[16];
    Int32 ImportSexCol;
    std::uint8_t SeparateClasses;
    std::uint8_t SameSexMates;
    std::uint8_t Reserved2[2];
    std::uint8_t AutoSettings;
    std::uint8_t Pad3[3];
    // Print settings per print kind (1 entry cards, 2 student programme, 3 class programme, 4 duty letters).
    Int32 Orientation_[PrintKinds];
    Int32 HorzScale_[PrintKinds];
    Int32 VertScale_[PrintKinds];
    ShortString<60> FontName_[PrintKinds];
    std::uint8_t Pad4[2];
    Int32 FontSize_[PrintKinds];
    Int32 LeftMargin_[PrintKinds];
    Int32 TopMargin_[PrintKinds];
    std::uint8_t DoublePrint_[PrintKinds];
    std::uint8_t Pad5[2];
    Int32 PrintSpare_[PrintKinds];
    ShortString<150> Notes_[NoteSets][NoteLines];

    // 1-based, checked accessors.
    Int32& Orientation(int k) { return Orientation_[Kind(k)]; }
    Int32& HorzScale(int k) { return HorzScale_[Kind(k)]; }
    Int32& VertScale(int k) { return VertScale_[Kind(k)]; }
    ShortString<60>& FontName(int k) { return FontName_[Kind(k)]; }
    Int32& FontSize(int k) { return FontSize_[Kind(k)]; }
    Int32& LeftMargin(int k) { return LeftMargin_[Kind(k)]; }
    Int32& TopMargin(int k) { return TopMargin_[Kind(k)]; }
    std::uint8_t& DoublePrint(int k) { return DoublePrint_[Kind(k)]; }
    ShortString<150>& Notes(int set, int line)
    {
        if (set < 1 || set > NoteSets || line < 1 || line > NoteLines)
            throw std::out_of_range("note index out of range");
        return Notes_[set - 1][line - 1];
    }

private:
    static int Kind(int k)
    {
        if (k < 1 || k > PrintKinds) throw std::out_of_range("print kind out of range");
        return k - 1;
    }
};

#define PELORIN_AT(f, off) static_assert(offsetof(TOptionRec, f) == (off), "TOptionRec." #f)
static_assert(sizeof(TOptionRec) == 3468);
PELORIN_AT(Header2, 101);
PELORIN_AT(Header3, 202);
PELORIN_AT(SignTitle1, 303);
PELORIN_AT(SignName1, 334);
PELORIN_AT(SignTitle2, 365);
PELORIN_AT(SignName2, 396);
PELORIN_AT(SpareInts, 428);
PELORIN_AT(AllowSingleSide, 452);
PELORIN_AT(AllowPairAcrossDiagonal, 459);
PELORIN_AT(SpareFlags, 460);
PELORIN_AT(ImportFirstRow, 464);
PELORIN_AT(ImportSurnameCol, 476);
PELORIN_AT(ImportSexCol, 496);
PELORIN_AT(SeparateClasses, 500);
PELORIN_AT(SameSexMates, 501);
PELORIN_AT(AutoSettings, 504);
PELORIN_AT(Orientation_, 508);
PELORIN_AT(HorzScale_, 532);
PELORIN_AT(VertScale_, 556);
PELORIN_AT(FontName_, 580);
PELORIN_AT(FontSize_, 948);
PELORIN_AT(LeftMargin_, 972);
PELORIN_AT(TopMargin_, 996);
PELORIN_AT(DoublePrint_, 1020);
PELORIN_AT(PrintSpare_, 1028);
PELORIN_AT(Notes_, 1052);
#undef PELORIN_AT

constexpr std::size_t OptionRecSize = sizeof(TOptionRec);

// The options file holds one record; saving it keeps whatever follows the record, so a
// longer file is sound, up to a bound no options file reaches.
constexpr std::int64_t MaxOptionFileSize = 1048576;

extern TOptionRec OptionRec;

// A switch byte other than 0 and 1, read from an old file, counts as on.
inline bool SwitchOn(std::uint8_t b) { return b != 0; }
