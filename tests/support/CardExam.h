#pragma once
// An exam of entry cards to print: one class, one lesson and exam 1 with the
// given number of entries, every one unseated, and the four print kinds set to
// Arial 8 at full scale. Shared by the PDF-run kill test and the print benchmark.

#include <memory>
#include <string>

#include "DataTypes.h"
#include "OptionRec.h"

inline void BuildCardExam(int entries)
{
    ClearDataLists();
    ClssType c{};
    c.No = 1;
    c.Clss.Set("12-A");
    ClssList.Append(c);
    LessonType l{};
    l.No = 1;
    l.Lesson.Set("MATEMATİK");
    LessonList.Append(l);
    auto e = std::make_unique<ExamType>();
    e->No = 1;
    for (int s = 1; s <= entries; ++s) {
        StudentType st{};
        st.No = s;
        st.Clss = 1;
        st.Id.Set(std::to_string(1000 + s));
        st.Name.Set("ÖĞRENCİ ÇAĞLAR " + std::to_string(s));
        StudentList.Append(st);
        ++e->SX;
        e->SN(e->SX) = s;
        e->LN(e->SX) = 1;
    }
    ExamList.Append(*e);
    ClssList.Reindex();
    LessonList.Reindex();
    StudentList.Reindex();
    ExamList.Reindex();
    for (int k = 1; k <= 4; ++k) {
        OptionRec.FontName(k).Set("Arial");
        OptionRec.FontSize(k) = 8;
        OptionRec.LeftMargin(k) = 10;
        OptionRec.VertScale(k) = 100;
        OptionRec.HorzScale(k) = 100;
    }
}
