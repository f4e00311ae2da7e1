#include "SeatRules.h"

bool TSeatRules::MateSexMatches(int row, int col) const
{
    int mate = 0;
    if (col % 2 == 1) {
        if (col < table_.Cols()) mate = col + 1;
    } else if (col > 1) {
        mate = col - 1;
    }
    if (mate == 0) return true;
    const Int32 other = session_.Info(table_.ST[row - 1][mate - 1]).RuleSex;
    return other < 0 || other == sex_;
}
