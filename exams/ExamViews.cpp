/*
 * Reads a view's selected record No and a student's class, both falling back to 0.
 */
#include "ExamViews.h"

#include "DataTypes.h"

int SelectedNo(const TViewObj& view)
{
    const int row = view.Row();
    return (view.HasRows > 0 && row >= 1 && row <= view.HasRows) ? view.Items[row] : 0;
}

int ClassOfStudent(int studentNo)
{
    const StudentType* s = StudentList.ByNo(studentNo);
    return s != nullptr ? s->Clss : 0;
}
