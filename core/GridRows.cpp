/*
 * Defines the global grid row arrays, the class short names and the spare list.
 */
#include "GridRows.h"

TRowArray<int, MaxViewRows> RowVal1;
TRowArray<int, MaxViewRows> RowVal2;
TRowArray<int, MaxViewRows> RowVal3;
TRowArray<int, MaxViewRows> RowVal4;
TRowArray<bool, MaxRecordNo> RowMark;
TRowArray<std::string, 100> CvtClssSName;
RecordList<SpareType> SpareList;
