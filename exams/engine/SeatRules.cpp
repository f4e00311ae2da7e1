/*
 * Compares the desk mate's rule sex with the entry's; no mate seat, or a negative sex, passes.
 */
#include "SeatRules.h"

bool TSeatRules::MateSexMatches(int row, int col) const
{
    const int mate = DeskMateColumn(col, table_.Cols());
    if (mate == 0) return true;
    const Int32 other = session_.Info(table_.ST[row - 1][mate - 1]).RuleSex;
    return other < 0 || other == sex_;
}
