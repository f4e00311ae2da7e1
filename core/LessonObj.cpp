/*
 * Lesson list operations: a check for clashes with other lessons, an alphabetical sort that
 * renumbers display positions, and a lookup by exact name.
 */
#include "LessonObj.h"

#include "AsciiText.h"
#include "Functions.h"

bool TLessonObj::IsUnique(const LessonType& r) const
{
    // A record is skipped by its own No, so an edited lesson does not clash with itself.
    for (const auto& x : list_)
        if (x.No != r.No &&
            (SameTextAscii(x.Lesson.Bytes(), r.Lesson.Bytes()) || SameTextAscii(x.SLesson.Bytes(), r.SLesson.Bytes())))
            return false;
    return true;
}

void TLessonObj::SortByName()
{
    if (list_.Empty()) return;
    list_.StableSort([](const LessonType& a, const LessonType& b) {
        return TurkishSortKey(a.Lesson.Get()) < TurkishSortKey(b.Lesson.Get());
    });
    list_.Reindex();
    list_.RenumberRecNo();
    list_.Reindex();
}

int TLessonObj::FindByName(const std::string& name) const
{
    for (const auto& x : list_)
        if (x.Lesson.Get() == name) return x.No;
    return 0;
}
