/*
 * Provides the lookups of the in-memory workbook model and the general-format text that readers
 * store beside each number. Sheets are 1-based over the deque, so SheetAt refuses numbers outside
 * 1..SheetCount() and then subtracts one.
 */
#include "WorkbookData.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cmath>

#include "DecimalText.h"
#include "ExcelError.h"

const std::string& TWorkbookData::SharedText::Empty()
{
    // One static empty string lets Get return a reference even when no text is held.
    static const std::string empty;
    return empty;
}

const TWorkbookData::Cell* TWorkbookData::Sheet::Find(int row, int col) const
{
    const auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
}

std::string TWorkbookData::Sheet::Text(int row, int col) const
{
    const Cell* c = Find(row, col);
    return c == nullptr ? std::string() : c->Text.Get();
}

const TWorkbookData::Area* TWorkbookData::Sheet::MergeAt(int row, int col) const
{
    for (const Area& a : Merges)
        if (a.Contains(row, col)) return &a;
    return nullptr;
}

TWorkbookData::Sheet& TWorkbookData::SheetAt(int n)
{
    if (n < 1 || n > SheetCount()) throw EExcelError("Çalışma kitabında " + std::to_string(n) + ". sayfa yok.");
    return Sheets[static_cast<std::size_t>(n - 1)];
}

const TWorkbookData::Sheet& TWorkbookData::SheetAt(int n) const { return const_cast<TWorkbookData*>(this)->SheetAt(n); }

int TWorkbookData::AddSheet()
{
    // The first "SayfaN" that no sheet carries yet.
    int k = SheetCount() + 1;
    // The search starts at the count plus one and skips names in use. With sheets "Sayfa2" and
    // "Sayfa3", k goes from 3 to 4, giving "Sayfa4".
    auto taken = [&](const std::string& name) {
        return std::any_of(Sheets.begin(), Sheets.end(), [&](const Sheet& s) { return s.Name == name; });
    };
    while (taken("Sayfa" + std::to_string(k))) ++k;
    Sheets.emplace_back();
    Sheets.back().Name = "Sayfa" + std::to_string(k);
    return SheetCount();
}

std::string NumberText(double value)
{
    if (!std::isfinite(value)) return "#SAYI!";
    // Negative zero passes the whole-number test and prints as "-0", which is changed to "0".
    // Whole numbers of 1e15 or more go to the digit form.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        const std::string whole = FixedText(value, 0);
        return whole == "-0" ? "0" : whole;
    }
    return DecimalText(value, 15);
}
