// The workbook reader: every kind of cell value of an .xlsx written by another
// writer, and of an .xls made by LibreOffice, reads as the text a user sees.

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <string>
#include <vector>

#include "ExcelApplication.h"
#include "ExcelError.h"
#include "FileUtil.h"
#include "TempFolder.h"
#include "TestLocale.h"
#include "WorkbookReader.h"

namespace {

// One expected cell: its test name, its 1-based row and column, and the text the reader must give.
struct CellCase {
    const char* Name;
    int Row;
    int Col;
    const char* Text;
};

// gtest uses this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.Name; }

// One workbook of every kind of value, written with the library directly.
// constantMemory makes the library write inline strings instead of shared ones.
void WriteValueKinds(const std::string& path, bool constantMemory)
{
    // Zero-initialised, so every option except constant_memory keeps the library's default.
    lxw_workbook_options opt{};
    opt.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &opt);
    // ASSERT in a void helper returns only from the helper. The calling test goes on and fails
    // later when it reads the file.
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Değerler");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // The library counts rows and columns from 0 while CellCase counts from 1, so row 0, column 0
    // here is case (1, 1).
    worksheet_write_string(ws, 0, 0, "Ahmet Yılmaz", nullptr);
    worksheet_write_string(ws, 1, 0, "00123", nullptr);
    worksheet_write_number(ws, 2, 0, 12345, nullptr);
    worksheet_write_number(ws, 3, 0, 2.5, nullptr);
    worksheet_write_number(ws, 4, 0, -0.125, nullptr);
    worksheet_write_boolean(ws, 5, 0, 1, nullptr);
    worksheet_write_boolean(ws, 5, 1, 0, nullptr);
    // The formula is stored with its cached result 2, and the reader gives that result as the
    // cell's text.
    worksheet_write_formula_num(ws, 6, 0, "=1+1", nullptr, 2);
    worksheet_write_formula_str(ws, 7, 0, "=\"a\"&\"b\"", nullptr, "ab");
    // A bold run and a plain run make one rich string, whose text is their concatenation "Kalın
    // yazı".
    lxw_rich_string_tuple f1 = {bold, const_cast<char*>("Kalın")};
    lxw_rich_string_tuple f2 = {nullptr, const_cast<char*>(" yazı")};
    // The run list must end with a null pointer.
    lxw_rich_string_tuple* rich[] = {&f1, &f2, nullptr};
    worksheet_write_rich_string(ws, 8, 0, rich, nullptr);
    // Row 9 (0-based) is skipped, which makes case (10, 1) a cell that was never written.
    worksheet_write_number(ws, 10, 0, 1e20, nullptr);
    // Leading and trailing spaces must survive in both shared and inline strings.
    worksheet_write_string(ws, 11, 2, "  boşluklu  ", nullptr);
    // An empty second sheet makes the sheet count 2.
    workbook_add_worksheet(wb, "İkinci");
    // workbook_close writes the file, and nothing is on disk until it does.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

const CellCase XlsxCases[] = {
    {"SharedString", 1, 1, "Ahmet Yılmaz"},
    {"LeadingZeros", 2, 1, "00123"},
    {"Integer", 3, 1, "12345"},
    {"Fraction", 4, 1, "2.5"},
    {"NegativeFraction", 5, 1, "-0.125"},
    {"True", 6, 1, "TRUE"},
    {"False", 6, 2, "FALSE"},
    {"FormulaNumber", 7, 1, "2"},
    {"FormulaString", 8, 1, "ab"},
    {"RichString", 9, 1, "Kalın yazı"},
    {"NeverWritten", 10, 1, ""},
    {"LargeNumber", 11, 1, "1e+20"},
    {"SpacesKept", 12, 3, "  boşluklu  "},
};

class XlsxCellText : public ::testing::TestWithParam<std::tuple<bool, CellCase>> {};

TEST_P(XlsxCellText, ReadsAsText)
{
    // The bool chooses inline strings (true) or shared strings (false) for WriteValueKinds.
    const auto& [inlineStrings, c] = GetParam();
    TempFolder dir;
    const std::string path = dir.Str() + "degerler.xlsx";
    WriteValueKinds(path, inlineStrings);
    TExcelApplication app;
    app.Workbooks().Open(path);
    ASSERT_EQ(app.WorkSheets().Count(), 2);
    EXPECT_EQ(app.WorkSheets(1).Name(), "Değerler");
    EXPECT_EQ(app.WorkSheets(1).Cells(c.Row, c.Col).Value(), c.Text);
}

// An import stores the same text in every locale: the reader must not read numbers
// with the C library's conventions ("2001.5" once read as 2001 on a Turkish desktop).
TEST_P(XlsxCellText, ReadsTheSameWhateverTheCLibrarysNumbers)
{
    const auto& [inlineStrings, c] = GetParam();
    TempFolder dir;
    const std::string path = dir.Str() + "degerler.xlsx";
    WriteValueKinds(path, inlineStrings);
    // The Turkish number setting starts after the file is written, so only the reading runs under
    // it.
    PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
    TExcelApplication app;
    app.Workbooks().Open(path);
    EXPECT_EQ(app.WorkSheets(1).Cells(c.Row, c.Col).Value(), c.Text);
}

// Combine crosses both string modes with all 13 cases, giving 26 instances per test with names
// like Inline_Fraction and Shared_Fraction.
INSTANTIATE_TEST_SUITE_P(Kinds, XlsxCellText, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(XlsxCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Inline_" : "Shared_") +
                                    std::get<1>(info.param).Name;
                         });

// The .xls cases leave out booleans and formula results, which that reader does not give.
const CellCase XlsCases[] = {
    {"Text", 1, 1, "Ahmet Yılmaz"},       {"LeadingZeros", 2, 1, "00123"},
    {"Integer", 3, 1, "12345"},           {"Fraction", 4, 1, "2.5"},
    {"NegativeFraction", 5, 1, "-0.125"}, {"RichText", 9, 1, "Kalın yazı"},
    {"NeverWritten", 10, 1, ""},          {"SecondColumnText", 12, 3, "  boşluklu  "},
};

class XlsCellText : public ::testing::TestWithParam<CellCase> {};

// cells.xls is the workbook of WriteValueKinds saved by LibreOffice Calc as Excel 97-2003.
// The .xls reader gives no booleans and no formula results: those cells read empty.
TEST_P(XlsCellText, ReadsAsText)
{
    const CellCase& c = GetParam();
    TExcelApplication app;
    app.Workbooks().Open(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/cells.xls");
    ASSERT_EQ(app.WorkSheets().Count(), 2);
    EXPECT_EQ(app.WorkSheets(1).Name(), "Değerler");
    EXPECT_EQ(app.WorkSheets(1).Cells(c.Row, c.Col).Value(), c.Text);
}

// The .xls helper hands numbers over as numbers; their text is made here ("2,5" once on a Turkish desktop).
TEST_P(XlsCellText, ReadsTheSameWhateverTheCLibrarysNumbers)
{
    const CellCase& c = GetParam();
    PELORIN_ON_TURKISH_DESKTOP(turkish, TCNumbers::TurkishNumbers)
    TExcelApplication app;
    app.Workbooks().Open(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/cells.xls");
    EXPECT_EQ(app.WorkSheets(1).Cells(c.Row, c.Col).Value(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, XlsCellText, ::testing::ValuesIn(XlsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A package with the given parts, for damaged and crafted files.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    int err = 0;
    // ZIP_TRUNCATE empties any existing file of that name, so each call writes a fresh package.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, body] : parts) {
        // With freep 0, libzip neither copies nor frees the buffer. The bodies are read at
        // zip_close, and the parts vector keeps them alive until then.
        zip_source_t* src = zip_source_buffer(z, body.data(), body.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    // zip_close is where the archive is actually written, so its result is the real success check.
    ASSERT_EQ(zip_close(z), 0);
}

// A minimal workbook part: one sheet "S", whose rId1 relation points at worksheets/sheet1.xml.
const std::string WorkbookXml = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                                R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                                R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Packages that leave out xl/sharedStrings.xml still use these relations and read without error,
// so a relation to a missing shared strings part does not fail by itself.
const std::string WorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="x"/>)"
    R"(<Relationship Id="rId2" Target="sharedStrings.xml" Type="y"/></Relationships>)";

// Wraps row XML in the worksheet and sheetData elements it must sit in.
std::string SheetXml(const std::string& cells)
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + cells +
           "</sheetData></worksheet>";
}

} // namespace

TEST(WorkbookReader, FormatIsTakenFromTheFirstBytesNotTheName)
{
    TempFolder dir;
    const std::string xlsxNamedXls = dir.Str() + "gercekte.xls";
    // A real .xlsx saved under an .xls name still reads as .xlsx.
    WriteValueKinds(xlsxNamedXls, false);
    EXPECT_EQ(ReadWorkbookFile(xlsxNamedXls).SheetAt(1).Text(1, 1), "Ahmet Yılmaz");

    const std::string text = dir.Str() + "metin.xlsx";
    // Semicolon-separated text saved under an .xlsx name is refused, and so is a file that does
    // not exist.
    WriteFileAtomic(text, std::string_view("Sınıf;No\n9-A;12\n"));
    EXPECT_THROW(ReadWorkbookFile(text), EExcelError);
    EXPECT_THROW(ReadWorkbookFile(dir.Str() + "yok.xlsx"), EExcelError);
    EXPECT_EQ(DetectWorkbookFormat(std::string("PK\x03\x04", 4)), TWorkbookFormat::Xlsx);
    EXPECT_EQ(DetectWorkbookFormat("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), TWorkbookFormat::Xls);
    // Two bytes are too few to decide, so the result is Unknown.
    EXPECT_EQ(DetectWorkbookFormat("PK"), TWorkbookFormat::Unknown);
}

TEST(WorkbookReader, DamagedPackagesRaise)
{
    TempFolder dir;
    const std::string good = dir.Str() + "iyi.xlsx";
    WriteValueKinds(good, false);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(good, bytes), ReadResult::Ok);
    const std::string cut = dir.Str() + "kesik.xlsx";
    // Only the first half of a valid package is kept. The zip directory at its end is gone, so the
    // read must throw.
    WriteFileAtomic(cut, std::string_view(bytes).substr(0, bytes.size() / 2));
    EXPECT_THROW(ReadWorkbookFile(cut), EExcelError);

    const std::string noBook = dir.Str() + "kitapsiz.xlsx";
    // A valid zip without xl/workbook.xml is not a workbook.
    WriteZip(noBook, {{"docProps/app.xml", "<x/>"}});
    EXPECT_THROW(ReadWorkbookFile(noBook), EExcelError);

    const std::string badIndex = dir.Str() + "dizin.xlsx";
    // The cell refers to shared string 7, but the table holds only index 0, so reading throws.
    WriteZip(badIndex, {{"xl/workbook.xml", WorkbookXml},
                        {"xl/_rels/workbook.xml.rels", WorkbookRels},
                        {"xl/sharedStrings.xml", "<sst><si><t>a</t></si></sst>"},
                        {"xl/worksheets/sheet1.xml", SheetXml(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)")}});
    EXPECT_THROW(ReadWorkbookFile(badIndex), EExcelError);

    const std::string badRef = dir.Str() + "adres.xlsx";
    // XFE is the column after XFD, the last one, so the cell reference is out of range.
    WriteZip(badRef, {{"xl/workbook.xml", WorkbookXml},
                      {"xl/_rels/workbook.xml.rels", WorkbookRels},
                      {"xl/worksheets/sheet1.xml", SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")}});
    EXPECT_THROW(ReadWorkbookFile(badRef), EExcelError);
}

TEST(WorkbookReader, APartLargerThanTheCapIsRefused)
{
    TempFolder dir;
    const std::string bomb = dir.Str() + "buyuk.xlsx";
    // Compresses to a few hundred kilobytes, unpacks beyond the cap of one part.
    const std::string huge(129u << 20, ' ');
    // 129 << 20 is 135,266,304 spaces. The error must mention the limit through the word "sınırı".
    WriteZip(bomb, {{"xl/workbook.xml", WorkbookXml},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {"xl/worksheets/sheet1.xml", huge}});
    try {
        ReadWorkbookFile(bomb);
        FAIL() << "read past the cap";
    } catch (const EExcelError& e) {
        EXPECT_NE(std::string(e.what()).find("sınırı"), std::string::npos) << e.what();
    }
}

namespace {

// Three relations, two sheets and the shared strings, for the two-sheet workbook below.
const std::string SharedRels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                               R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="x"/>)"
                               R"(<Relationship Id="rId2" Target="worksheets/sheet2.xml" Type="x"/>)"
                               R"(<Relationship Id="rId3" Target="sharedStrings.xml" Type="y"/></Relationships>)";
const std::string TwoSheets = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                              R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                              R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/>)"
                              R"(<sheet name="T" sheetId="2" r:id="rId2"/></sheets></workbook>)";

// rows x cols cells, each made by cell(row, col) (1-based).
template <class F>
std::string Grid(int rows, int cols, F cell)
{
    std::string xml;
    for (int r = 1; r <= rows; ++r) {
        // Each row carries its r attribute, while the callers' cells carry none, so the reader
        // places cells by their order within the row.
        xml += "<row r=\"" + std::to_string(r) + "\">";
        for (int c = 1; c <= cols; ++c) xml += cell(r, c);
        xml += "</row>";
    }
    return SheetXml(xml);
}

// Returns the error text, or "(okundu)" when the read succeeds. A check for an expected phrase
// then fails and shows that the file was read.
std::string Message(const std::string& path, const TWorkbookScope& scope, const TWorkbookLimits& limits)
{
    try {
        ReadWorkbookFile(path, scope, limits);
    } catch (const EExcelError& e) {
        return e.what();
    }
    return "(okundu)";
}

// Bounds small enough to keep the files of these tests small.
TWorkbookLimits SmallLimits()
{
    TWorkbookLimits l;
    // 1 << 20 = 1,048,576 bytes of text in all.
    l.TextBytes = 1u << 20;
    l.Cells = 1000;
    l.XmlItems = 100000;
    return l;
}

} // namespace

// One long shared string used by many cells is held once: its length counts
// once against the text bound, and every cell refers to the same text.
TEST(WorkbookReaderBounds, ASharedStringIsHeldOnceHoweverManyCellsUseIt)
{
    TempFolder dir;
    const std::string path = dir.Str() + "ortak.xlsx";
    // 100,000 characters is under a tenth of the 1 MiB bound. Counted once per cell, 500 uses
    // would come to 50,000,000.
    const std::string text(100000, 'x');
    WriteZip(path, {{"xl/workbook.xml", WorkbookXml},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {"xl/sharedStrings.xml", "<sst><si><t>" + text + "</t></si></sst>"},
                    {"xl/worksheets/sheet1.xml",
                     Grid(500, 1, [](int, int) { return std::string(R"(<c t="s"><v>0</v></c>)"); })}});
    const TExcelWorkbook book = ReadWorkbookFile(path, {}, SmallLimits());
    const TExcelWorkbook::Sheet& sheet = book.SheetAt(1);
    ASSERT_EQ(sheet.Cells.size(), 500u);
    EXPECT_EQ(sheet.Text(500, 1), text);
    // Both cells give the same address, so they hold the one string rather than copies of it.
    EXPECT_EQ(&sheet.Find(1, 1)->Text.Get(), &sheet.Find(500, 1)->Text.Get());
}

TEST(WorkbookReaderBounds, CellsWithNeitherValueNorFormatAreNotKept)
{
    TempFolder dir;
    const std::string path = dir.Str() + "bos.xlsx";
    WriteZip(path, {{"xl/workbook.xml", WorkbookXml},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {"xl/worksheets/sheet1.xml", Grid(100, 100, [](int, int) { return std::string("<c/>"); })}});
    const TExcelWorkbook book = ReadWorkbookFile(path, {}, SmallLimits());
    EXPECT_TRUE(book.SheetAt(1).Cells.empty());
}

// The callers say which rows and columns they read; only those cells are
// kept, and only they count against the bounds.
TEST(WorkbookReaderBounds, OnlyTheCallersRowsAndColumnsAreKept)
{
    TempFolder dir;
    const std::string path = dir.Str() + "liste.xlsx";
    // Each cell's value encodes its place: row 10, column 5 gives "1005".
    const auto numbers = [](int r, int c) { return "<c><v>" + std::to_string(r * 100 + c) + "</v></c>"; };
    WriteZip(path, {{"xl/workbook.xml", TwoSheets},
                    {"xl/_rels/workbook.xml.rels", SharedRels},
                    {"xl/worksheets/sheet1.xml", Grid(100, 50, numbers)},
                    {"xl/worksheets/sheet2.xml", Grid(100, 50, numbers)}});
    // The scope keeps rows up to 10 and columns 2 and 5 of the first sheet only: 10 × 2 = 20
    // cells. Cells (10,4) and (11,5) fall outside, and the second sheet keeps its name but none of
    // its cells.
    const TExcelWorkbook book = ReadWorkbookFile(path, {1, 10, {2, 5}}, SmallLimits());
    ASSERT_EQ(book.SheetCount(), 2);
    const TExcelWorkbook::Sheet& sheet = book.SheetAt(1);
    EXPECT_EQ(sheet.Cells.size(), 20u);
    EXPECT_EQ(sheet.Text(10, 5), "1005");
    EXPECT_EQ(sheet.Text(10, 4), "");
    EXPECT_EQ(sheet.Text(11, 5), "");
    EXPECT_EQ(book.SheetAt(2).Name, "T");
    EXPECT_TRUE(book.SheetAt(2).Cells.empty());

    // Without a scope the same workbook holds more cells than the bound allows.
    const std::string message = Message(path, {}, SmallLimits());
    EXPECT_NE(message.find("\"liste.xlsx\""), std::string::npos) << message;
    EXPECT_NE(message.find("hücre sayısı"), std::string::npos) << message;
}

// Cell makes one cell's XML, Rows × Cols copies of it fill the sheet, and Says is the phrase the
// error must contain.
struct BoundCase {
    const char* Name;
    std::string (*Cell)();
    int Rows, Cols;
    const char* Says;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.Name; }

class WorkbookReaderBound : public ::testing::TestWithParam<BoundCase> {};

// Past a bound the file is refused by name, with what it exceeds, in Turkish.
TEST_P(WorkbookReaderBound, IsRefusedByName)
{
    const BoundCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.Str() + "sinif 9-A.xlsx";
    WriteZip(path, {{"xl/workbook.xml", WorkbookXml},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {"xl/worksheets/sheet1.xml", Grid(c.Rows, c.Cols, [&](int, int) { return c.Cell(); })}});
    const std::string message = Message(path, {}, SmallLimits());
    // rfind at position 0 checks that the message starts with the quoted file name followed by
    // "okunamadı: ".
    EXPECT_EQ(message.rfind("\"sinif 9-A.xlsx\" okunamadı: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.Says), std::string::npos) << message;
    EXPECT_NE(message.find("sınırı aşıyor"), std::string::npos) << message;
}

// Cells gives 20 × 100 = 2000 cells against the bound of 1000. XmlNodes gives 400 × 300 = 120,000
// elements against 100,000, but keeps no cells at all. InlineText gives 500 × 2560 = 1,280,000
// bytes against 1,048,576 while staying at 500 cells.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WorkbookReaderBound,
    ::testing::Values(
        // 500 cells of 2,560 characters: more text than the bound of 1 MiB.
        BoundCase{"InlineText", [] { return R"(<c t="inlineStr"><is><t>)" + std::string(2560, 'a') + "</t></is></c>"; },
                  10, 50, "metinlerin toplam uzunluğu"},
        BoundCase{"Cells", [] { return std::string("<c><v>1</v></c>"); }, 20, 100, "hücre sayısı"},
        BoundCase{"XmlNodes", [] { return std::string("<c/>"); }, 400, 300, "öğe sayısı"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The unpacked size that the zip directory gives is checked before any byte is
// read: a directory claiming gigabytes is refused, whatever the data holds.
TEST(WorkbookReaderBounds, ADirectorySizeBeyondTheBoundIsRefusedBeforeReading)
{
    TempFolder dir;
    const std::string path = dir.Str() + "yalanci.xlsx";
    const std::string sheetName = "xl/worksheets/sheet1.xml";
    WriteZip(path, {{"xl/workbook.xml", WorkbookXml},
                    {"xl/_rels/workbook.xml.rels", WorkbookRels},
                    {sheetName, SheetXml(R"(<row r="1"><c><v>1</v></c></row>)")}});
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(path, bytes), ReadResult::Ok);
    // The central directory entry of the sheet: its uncompressed size field.
    const std::string entry = std::string("PK\x01\x02", 4);
    std::size_t at = 0;
    bool patched = false;
    while ((at = bytes.find(entry, at)) != std::string::npos) {
        // Reads a little-endian 16-bit field at offset o from the start of the entry.
        const auto u16 = [&](std::size_t o) {
            return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + o])) |
                   static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + o + 1])) << 8;
        };
        // In a central directory entry the file name starts at offset 46, and its length is the
        // 16-bit field at 28. Only the sheet's entry is changed.
        if (bytes.compare(at + 46, u16(28), sheetName) == 0) {
            // Offsets 24 to 27 hold the uncompressed size, little-endian, so ff ff ff 7f becomes
            // 0x7FFFFFFF, or 2,147,483,647 bytes.
            for (int k = 0; k < 4; ++k) bytes[at + 24 + k] = k == 3 ? '\x7f' : '\xff';
            patched = true;
        }
        // Steps past this signature so the search finds the next entry.
        at += 4;
    }
    ASSERT_TRUE(patched);
    // Only the directory entry changes, and the sheet's data still unpacks to a few bytes. The
    // refusal therefore has to come from the size the directory claims.
    WriteFileAtomic(path, std::string_view(bytes));
    // Default limits, so the normal bound is the one that refuses the claim of about 2 GiB.
    const std::string message = Message(path, {}, {});
    EXPECT_NE(message.find("\"yalanci.xlsx\""), std::string::npos) << message;
    EXPECT_NE(message.find("açılmış boyutu izin verilen sınırı aşıyor"), std::string::npos) << message;
}
