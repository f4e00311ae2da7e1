#include "PrintCollectors.h"

#include "DataTypes.h"

std::vector<TStudentExam> CollectStudentExams(int studentNo)
{
    std::vector<TStudentExam> rows;
    for (const ExamType& e : ExamList) {
        for (int j = 1; j <= e.EntryCount(); ++j) {
            if (e.SN(j) == studentNo) {
                rows.push_back({e.No, j});
                break;
            }
        }
    }
    return rows;
}

std::vector<TDutyRow> CollectTeacherDuties(int teacherNo)
{
    std::vector<TDutyRow> rows;
    for (const ExamType& e : ExamList) {
        for (int j = 1; j <= e.SlotCount(); ++j)
            if (e.T1(j) == teacherNo || e.T2(j) == teacherNo) rows.push_back({e.No, 0, e.RN(j), DutyInvigilator});
        for (int j = 1; j <= e.MemberCount(); ++j)
            if (e.CN(j) == teacherNo) rows.push_back({e.No, e.CL(j), 0, DutyCommission});
    }
    return rows;
}

std::vector<TClassExam> CollectClassExams(int clssNo)
{
    std::vector<TClassExam> rows;
    for (const ExamType& e : ExamList) {
        for (int j = 1; j <= e.EntryCount(); ++j) {
            const StudentType* s = StudentList.ByNo(e.SN(j));
            if (s == nullptr || s->Clss != clssNo) continue;
            const int lesson = e.LN(j);
            bool listed = false;
            for (const TClassExam& r : rows)
                if (r.Lesson == lesson && r.Date == e.ExDate) listed = true;
            if (!listed) rows.push_back({e.No, lesson, e.ExDate});
        }
    }
    return rows;
}

bool TeacherHasDuty(int teacherNo)
{
    for (const ExamType& e : ExamList) {
        for (int j = 1; j <= e.SlotCount(); ++j)
            if (e.T1(j) == teacherNo || e.T2(j) == teacherNo) return true;
        for (int j = 1; j <= e.MemberCount(); ++j)
            if (e.CN(j) == teacherNo) return true;
    }
    return false;
}

const char* DutyKindName(int kind)
{
    switch (kind) {
    case DutyInvigilator: return "Gözetmen";
    case DutyCommission: return "Komisyon";
    default: return "";
    }
}
