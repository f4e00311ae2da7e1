// The .xls reader out of process: the helper's answer format read back with
// every bound checked, the helper's own reading of a real workbook, and the
// parent's refusal of a helper that crashes, hangs, answers garbage or stops
// half-way (stand-in helpers named through the reader's helper path).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ExcelError.h"
#include "FileUtil.h"
#include "TempFolder.h"
#include "WorkbookReader.h"
#include "XlsAnswerDecoder.h"
#include "XlsAnswerFormat.h"
#include "XlsAnswerWriter.h"
#include "XlsReaderProcess.h"
#include "XlsSheetReader.h"

namespace fs = std::filesystem;

namespace {

// The refused-helper test expects messages that begin with this file's base name, "cells.xls".
const std::string Fixture = std::string(PELORIN_DOCUMENTS_FIXTURES) + "/cells.xls";

// Little-endian: the lowest byte comes first, so 1000 (0x3E8) becomes E8 03 00 00.
std::string U32(std::uint32_t v)
{
    // Gives each engine test a fresh state of the engine's globals and a small school built by
    // hand. SetUp and TearDown both clear the data lists and call ResetEngine, so no global state
    // passes from one test to the next. The Add helpers append levels, classes, students and exams
    // to the global lists and reindex after every append. AddSlot, AddEntry and Seat then fill one
    // exam's rooms and entries. Copy and SameBytes take an exam snapshot and compare one byte for
    // byte.
    std::string out;
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return out;
}

// One tag byte, a four-byte length, then the payload: Record('S', "Sayfa1") is 1 + 4 + 6 = 11
// bytes.
std::string Record(char tag, const std::string& payload)
{
    return std::string(1, tag) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
}

// Row and column take eight bytes before the value, so a seven-byte cell payload cannot hold even
// the position.
std::string CellPayload(std::uint32_t row, std::uint32_t col, const std::string& value)
{
    return U32(row) + U32(col) + value;
}

// A well-formed minimal answer is Head, Sheet and End in that order; most malformed cases below
// change one piece of it.
const std::string Head = "PXL1";
const std::string Sheet = Record('S', "Sayfa1");
const std::string End = Record('E', "");

struct MalformedCase {
    const char* Name;
    std::string Bytes;
};

// gtest prints the case name instead of its raw bytes in failure messages.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.Name; }

// In CutInsideAHeader only the tag byte is appended, because the char literal ends at its NUL, so
// no length follows it. HugeLength claims 0xFFFFFFFF payload bytes that are not there.
const MalformedCase MalformedCases[] = {
    {"Empty", ""},
    {"WrongMagic", "PXL2" + Sheet + End},
    {"NoEndRecord", Head + Sheet},
    {"CutInsideAHeader", Head + Sheet + "E\x00"},
    {"LengthBeyondTheBuffer", Head + "S" + U32(1000) + "abc" + End},
    {"HugeLength", Head + "T" + U32(0xFFFFFFFFu) + End},
    {"BytesAfterTheEnd", Head + Sheet + End + "x"},
    {"EndWithAPayload", Head + Sheet + Record('E', "x")},
    {"CellBeforeAnySheet", Head + Record('T', CellPayload(1, 1, "a")) + End},
    {"RowZero", Head + Sheet + Record('T', CellPayload(0, 1, "a")) + End},
    {"RowBeyondTheSheet", Head + Sheet + Record('T', CellPayload(xls_answer::MaxRow + 1, 1, "a")) + End},
    {"ColumnBeyondTheSheet", Head + Sheet + Record('T', CellPayload(1, xls_answer::MaxColumn + 1, "a")) + End},
    {"CellTooShort", Head + Sheet + Record('T', "1234567") + End},
    {"NumberOfSevenBytes", Head + Sheet + Record('N', CellPayload(1, 1, "1234567")) + End},
    {"SheetNameTooLong", Head + Record('S', std::string(xls_answer::MaxSheetNameBytes + 1, 'a')) + End},
    {"TextTooLong",
     Head + Sheet + Record('T', CellPayload(1, 1, std::string(xls_answer::MaxTextBytes + 1, 'a'))) + End},
    {"FailureAfterASheet", Head + Sheet + Record('F', "\x01") + End},
    {"SheetAfterAFailure", Head + Record('F', "\x01") + Sheet + End},
    {"FailureOfTwoBytes", Head + Record('F', "\x01\x02") + End},
    {"UnknownTag", Head + Sheet + Record('Z', "") + End},
};

class XlsAnswerMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(XlsAnswerMalformed, IsRefusedWhole)
{
    // A single bad record refuses the whole answer: the result is Malformed, never a partial book.
    EXPECT_EQ(DecodeXlsAnswer(GetParam().Bytes).Result, TXlsDecoded::Malformed);
}

// Every case name is plain letters, which is what the generated test names need.
INSTANTIATE_TEST_SUITE_P(Answers, XlsAnswerMalformed, ::testing::ValuesIn(MalformedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(XlsAnswer, WhatTheWriterWritesReadsBackCellForCell)
{
    TXlsAnswerWriter w;
    ASSERT_TRUE(w.Sheet("Öğrenciler"));
    ASSERT_TRUE(w.Text(1, 1, "Ahmet Yılmaz"));
    ASSERT_TRUE(w.Number(2, 3, 12345));
    ASSERT_TRUE(w.Number(3, 3, -0.125));
    // An empty sheet name is accepted and still starts a second sheet.
    ASSERT_TRUE(w.Sheet(""));
    ASSERT_TRUE(w.Text(65536, 256, ""));
    const TXlsDecoded d = DecodeXlsAnswer(w.Finish());
    ASSERT_EQ(d.Result, TXlsDecoded::Ok);
    ASSERT_EQ(d.Book.SheetCount(), 2);
    EXPECT_EQ(d.Book.SheetAt(1).Name, "Öğrenciler");
    EXPECT_EQ(d.Book.SheetAt(1).Text(1, 1), "Ahmet Yılmaz");
    // A number cell reads back as text, 12345 as "12345", with IsNumber set.
    EXPECT_EQ(d.Book.SheetAt(1).Text(2, 3), "12345");
    EXPECT_TRUE(d.Book.SheetAt(1).Find(2, 3)->IsNumber);
    EXPECT_EQ(d.Book.SheetAt(1).Text(3, 3), "-0.125");
    // Sheets are numbered from 1. Sheet 1 holds exactly the three cells written to it.
    EXPECT_EQ(d.Book.SheetAt(1).Cells.size(), 3u);
    ASSERT_NE(d.Book.SheetAt(2).Find(65536, 256), nullptr);
}

TEST(XlsAnswer, AFailureReplacesTheCellsAndNamesItsCause)
{
    TXlsAnswerWriter w;
    w.Sheet("a");
    w.Text(1, 1, "x");
    // After Fail the writer refuses further cells, and the decoded answer drops the cell written
    // before it.
    w.Fail(xls_answer::NoCell);
    EXPECT_FALSE(w.Text(1, 2, "y"));
    const TXlsDecoded d = DecodeXlsAnswer(w.Finish());
    ASSERT_EQ(d.Result, TXlsDecoded::Failed);
    EXPECT_EQ(d.Failure, xls_answer::NoCell);
    EXPECT_EQ(XlsFailureText(d.Failure), "hücre okunamadı.");
    // A failure code with no text of its own, here 200, gets the generic not-a-workbook-or-damaged
    // text.
    EXPECT_EQ(XlsFailureText(200), "dosya bir Excel 2003 çalışma kitabı değil ya da bozuk.");
}

TEST(XlsAnswer, TheWriterNeverMakesAnAnswerTheReaderRefuses)
{
    TXlsAnswerWriter w;
    // A cell before any sheet is refused, and the writer's answer turns into a decodable failure,
    // not a malformed answer.
    EXPECT_FALSE(w.Text(1, 1, "no sheet yet"));
    EXPECT_EQ(DecodeXlsAnswer(w.Finish()).Result, TXlsDecoded::Failed);

    TXlsAnswerWriter big;
    big.Sheet(std::string(1000, 'a')); // a long name is cut, not refused
    EXPECT_FALSE(big.Text(1, 1, std::string(xls_answer::MaxTextBytes + 1, 'b')));
    const TXlsDecoded d = DecodeXlsAnswer(big.Finish());
    ASSERT_EQ(d.Result, TXlsDecoded::Failed);
    // Text over MaxTextBytes ends the answer as a TooLarge failure.
    EXPECT_EQ(d.Failure, xls_answer::TooLarge);
}

// ---- The helper's reading ------------------------------------------------------

TEST(XlsSheetReader, AWorkbookInMemoryReadsAsTheSameFileOnDisk)
{
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(Fixture, bytes), ReadResult::Ok);
    const std::string answer = XlsAnswerFromBytes(bytes);
    // Reading from memory and from disk must give byte-identical answers.
    EXPECT_EQ(answer, XlsAnswerFromFile(Fixture));
    const TXlsDecoded d = DecodeXlsAnswer(answer);
    ASSERT_EQ(d.Result, TXlsDecoded::Ok);
    EXPECT_EQ(d.Book.SheetAt(1).Text(1, 1), "Ahmet Yılmaz");

    // An empty buffer, an eight-byte start with nothing after it, and the first third of the real
    // file. Each must decode as Failed, a well-formed failure, not Malformed; the size in the
    // message tells which one failed.
    for (const std::string& bad :
         {std::string(), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), bytes.substr(0, bytes.size() / 3)}) {
        const TXlsDecoded f = DecodeXlsAnswer(XlsAnswerFromBytes(bad));
        EXPECT_EQ(f.Result, TXlsDecoded::Failed) << bad.size();
    }
}

// ---- The process ------------------------------------------------------------------

TEST(XlsReaderProcess, TheHelperReadsTheWorkbookAsTheLibraryDoes)
{
    // An empty helper path means the helper program is not there to start.
    ASSERT_FALSE(TXlsReaderProcess::HelperProgram().empty()) << "pelorin-xls-reader was not built";
    const TExcelWorkbook book = TXlsReaderProcess().Read(Fixture);
    const TXlsDecoded direct = DecodeXlsAnswer(XlsAnswerFromFile(Fixture));
    ASSERT_EQ(direct.Result, TXlsDecoded::Ok);
    ASSERT_EQ(book.SheetCount(), direct.Book.SheetCount());
    // The answer through the process is compared sheet by sheet and cell by cell with the answer
    // read in this process.
    for (int s = 1; s <= book.SheetCount(); ++s) {
        EXPECT_EQ(book.SheetAt(s).Name, direct.Book.SheetAt(s).Name);
        ASSERT_EQ(book.SheetAt(s).Cells.size(), direct.Book.SheetAt(s).Cells.size());
        for (const auto& [at, cell] : direct.Book.SheetAt(s).Cells)
            EXPECT_EQ(book.SheetAt(s).Text(at.first, at.second), cell.Text);
    }
    // The book carries the path exactly as given to Read.
    EXPECT_EQ(book.FullName, Fixture);
}

struct HelperCase {
    const char* Name;
    const char* Script; // body of a /bin/sh stand-in for the helper (started with no environment)
};

void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.Name; }

// StopsHalfWay sends a sheet record and no end record. FailsAfterAWholeAnswer sends a complete
// answer but exits with status 3. AnswersWithoutEnd sends the magic, then zero bytes without end.
// The last two never exit, so only the time limit ends them.
const HelperCase BadHelpers[] = {
    {"Crashes", "kill -SEGV $$\n"},
    {"Aborts", "kill -ABRT $$\n"},
    {"AnswersGarbage", "printf 'bozuk bir cevap'\n"},
    {"StopsHalfWay", "printf 'PXL1S\\006\\000\\000\\000Sayfa1'\n"},
    {"FailsAfterAWholeAnswer", "printf 'PXL1S\\001\\000\\000\\000aE\\000\\000\\000\\000'\nexit 3\n"},
    {"AnswersWithoutEnd", "printf PXL1\nexec /bin/cat /dev/zero\n"},
    {"NeverAnswers", "exec /bin/sleep 100000\n"},
    {"ClosesItsOutputAndHangs", "exec >&-\nexec /bin/sleep 100000\n"},
};

class XlsReaderBadHelper : public ::testing::TestWithParam<HelperCase> {};

TEST_P(XlsReaderBadHelper, GivesTheUsualUnreadableError)
{
    TempFolder dir;
    const std::string helper = dir.Str() + "helper.sh";
    // The temporary stream is flushed and closed at the end of this statement, before the
    // permissions are set and the script runs.
    std::ofstream(helper) << "#!/bin/sh\n" << GetParam().Script;
    // owner_all gives the owner execute permission, which running the script needs.
    fs::permissions(helper, fs::perms::owner_all);
    TXlsReaderProcess reader;
    reader.HelperPath = helper;
    reader.TimeLimitMs = 500; // only the hanging stand-ins ever reach it
    try {
        reader.Read(Fixture);
        FAIL() << "a bad helper's answer was taken";
    } catch (const EExcelError& e) {
        // rfind from position 0 returning 0 checks that the message starts with the quoted file
        // name.
        EXPECT_EQ(std::string(e.what()).rfind("\"cells.xls\" okunamadı: ", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Helpers, XlsReaderBadHelper, ::testing::ValuesIn(BadHelpers),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(XlsReaderProcess, AMissingHelperSaysSo)
{
    TXlsReaderProcess reader;
    // A path that names no file, whose error must still name the helper program.
    reader.HelperPath = "/yok/pelorin-xls-reader";
    try {
        reader.Read(Fixture);
        FAIL() << "read without a helper";
    } catch (const EExcelError& e) {
        EXPECT_NE(std::string(e.what()).find("pelorin-xls-reader"), std::string::npos) << e.what();
    }
}

} // namespace
