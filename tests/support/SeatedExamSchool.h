#pragma once
// A generated school with one exam whose entries are seated room by room, for
// the workbook tests and the workbook benchmark:
//   levels "9".."12", four classes per level ("9-A" .. "12-D"), students spread
//   over the classes, two lessons per level, rooms of 6 columns x 5 rows or the
//   size given (every seat usable), the even rooms in pairs, the odd rooms single; exam 1 holds
//   every student once, seated in room order until the seats run out.

#include <string>

#include "DataTypes.h"
#include "OptionRec.h"
#include "SmallSchool.h"

namespace seated_school {

inline const char* const ClassLetters[] = {"A", "B", "C", "D"};

// Returns exam 1.
inline ExamType& Build(int students, int rooms, int cols = 6, int rows = 5)
{
    using namespace small_school;
    ClearDataLists();
    ExamList.Clear();
    for (int l = 1; l <= 4; ++l) {
        AddLevel(l, std::to_string(8 + l));
        for (int k = 0; k < 4; ++k) AddClss(4 * (l - 1) + k + 1, l, std::to_string(8 + l) + "-" + ClassLetters[k]);
        AddLesson(2 * l - 1, std::to_string(8 + l) + ". SINIF MATEMATİK");
        AddLesson(2 * l, std::to_string(8 + l) + ". SINIF TÜRK DİLİ VE EDEBİYATI");
    }
    const char* const names[] = {"ALİ", "AYŞE", "ÇAĞRI", "DİLEK", "EMİNE", "GÖKHAN", "İSMAİL", "ŞULE", "ÖZGÜR", "ÜMİT"};
    const char* const surnames[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "ÖZTÜRK", "AYDIN"};
    for (int s = 1; s <= students; ++s)
        AddStudent(s, (s - 1) % 16 + 1, std::string(names[s % 10]) + " " + surnames[(s / 10) % 8]);
    for (int t = 1; t <= 4; ++t) AddTeacher(t, std::string("ÖĞRETMEN ") + names[t]);
    for (int r = 1; r <= rooms; ++r) {
        AddRoom(r, "SALON " + std::to_string(r), cols, rows);
        if (r % 2 == 0) RoomList.At(r - 1).TB.B = 2;
    }
    Finish();
    ExamType& e = AddExam(1, "1. DÖNEM 1. YAZILI");
    e.ExDate = EncodeDate(2026, 1, 12);
    e.ExHour.Set("10:40");
    for (int s = 1; s <= students; ++s) {
        const int level = ((s - 1) % 16) / 4 + 1;
        AddEntry(e, s, 2 * level - 1 + (s / 16) % 2);
    }
    for (int r = 1; r <= rooms && r <= MaxRoomSlots; ++r) AddSlot(e, r, (r - 1) % 4 + 1, r % 4 + 1);
    int entry = 1;
    for (int slot = 1; slot <= e.SlotCount(); ++slot)
        for (int c = 1; c <= cols; ++c)
            for (int row = 1; row <= rows && entry <= e.EntryCount(); ++row) Seat(e, entry++, slot, row, c);
    OptionRec.Header1.Set("T.C.");
    OptionRec.Header2.Set("ÇANKAYA İLÇE MİLLİ EĞİTİM MÜDÜRLÜĞÜ");
    OptionRec.Header3.Set("ATATÜRK ANADOLU LİSESİ");
    return e;
}

} // namespace seated_school
