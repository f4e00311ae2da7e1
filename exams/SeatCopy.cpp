#include "SeatCopy.h"

#include <unordered_map>

#include "DataTypes.h"
#include "SeatObj.h"

int CopySeatsFromExam(int targetExam, int sourceExam)
{
    if (sourceExam < 1 || sourceExam == targetExam) return 0;
    ExamType* target = ExamList.ByNo(targetExam);
    const ExamType* source = ExamList.ByNo(sourceExam);
    if (target == nullptr || source == nullptr) return 0;

    // First entry of each student in the source (an exam holds a student once).
    std::unordered_map<Int32, int> sourceEntry;
    for (int j = 1; j <= source->EntryCount(); ++j) sourceEntry.try_emplace(source->SN(j), j);

    int seated = 0;
    for (int i = 1; i <= target->EntryCount(); ++i) {
        if (target->PT(i)) continue;
        const auto found = sourceEntry.find(target->SN(i));
        if (found == sourceEntry.end()) continue;
        const int j = found->second;
        if (!source->PT(j)) continue;
        const int slot = source->KR(j), row = source->KY(j), col = source->KX(j);
        if (slot < 1 || slot > target->SlotCount()) continue;
        // A seat the target's room does not have, or cannot use, would break the
        // seat grid and every count of the room.
        const TableType& tb = target->TB(slot);
        if (!tb.InRoom(row, col) || !tb.Usable(row, col) || tb.Seat(row, col) != 0) continue;
        SeatObj.AssignSeat(targetExam, slot, row, col, i);
        ++seated;
    }
    return seated;
}
