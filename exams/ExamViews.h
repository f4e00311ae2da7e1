#pragma once
// Pieces shared by the exam dialogs that show records side by side in grids.

#include "ViewObj.h"

// Record No of the view's selected row, 0 when it shows no rows.
int SelectedNo(const TViewObj& view);

// The class of the student, 0 when the student is not in the list.
int ClassOfStudent(int studentNo);
