#pragma once
// Copies the seating of one exam into another: every unplaced entry whose
// student sits in the source exam takes the seat with the same room slot, row
// and column. Slots are matched by index, not by room, so the copy fits exams
// that list the same rooms in the same order. Plain C++, no Qt.

// Seats target entries on their students' seats of the source exam. A seat is
// taken only when it lies inside the target slot's table (row within Y, column
// within X), is usable and empty; otherwise the entry stays unplaced. Seated
// target entries keep their seats. Nothing happens for a source of 0, an
// absent exam, or source == target. Returns the number of entries seated.
int CopySeatsFromExam(int targetExam, int sourceExam);
