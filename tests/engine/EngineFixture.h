#pragma once
// A clean engine state and a small hand-built school per test: levels,
// classes, students, lessons, and one exam whose rooms and seats are set up
// by the test.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DataTypes.h"
#include "Hexmoor.h"
#include "IOFiles.h"
#include "OptionRec.h"
#include "SeatObj.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing comes first, then default options, then the engine reset, so every test starts
        // from the same options whatever the previous test changed.
        ClearDataLists();
        IO.DefaultOption();
        ResetEngine();
    }
    void TearDown() override
    {
        // TearDown repeats the reset, so a test that set a hook, a limit or a stop key leaves none
        // of it to the next one.
        ResetEngine();
        ClearDataLists();
    }

    // Puts every engine global the tests touch back to rest: no depth, no limit, no stop, repair
    // and undo log off, an empty log, the log limit back at full capacity, zero counters, no
    // message hook and a default melange order.
    static void ResetEngine()
    {
        PlacementDepth = 0;
        DepthLimit = 0;
        StopKey = 0;
        RepairEnabled = false;
        UndoLog.On = false;
        UndoLog.Length = 0;
        UndoLog.Overflowed = false;
        UndoLogLimit = UndoLogCapacity;
        WorkCounters = TWorkCounters{};
        ProcessMessagesHook = nullptr;
        MelangeOrder = TMelangeObj{};
    }

    static void AddLevel(int no)
    {
        LevelType r{};
        r.No = no;
        r.MaxNo = no;
        r.Level.Set(std::to_string(no));
        LevelList.Append(r);
        // Reindexing after each append lets ByNo find the new record at once.
        LevelList.Reindex();
    }
    static void AddClass(int no, int level)
    {
        ClssType r{};
        r.No = no;
        r.MaxNo = no;
        r.level = level;
        // Class names follow the number: class 3 is named "S3".
        r.Clss.Set("S" + std::to_string(no));
        ClssList.Append(r);
        ClssList.Reindex();
    }
    static void AddStudent(int no, int clss, const char* sex = "E")
    {
        StudentType r{};
        r.No = no;
        r.MaxNo = no;
        r.Clss = clss;
        r.Name.Set("OGRENCI " + std::to_string(no));
        r.Sex.Set(sex);
        StudentList.Append(r);
        StudentList.Reindex();
    }
    static ExamType& AddExam(int no = 1)
    {
        auto e = std::make_unique<ExamType>();
        e->No = no;
        e->MaxNo = no;
        e->Id = no;
        ExamList.Append(*e);
        ExamList.Reindex();
        // Returns the record held in ExamList, looked up by number, not the heap object, so
        // callers change the stored exam.
        return *ExamList.ByNo(no);
    }
    // A room slot of cols x rows, every seat usable; returns the slot.
    static int AddSlot(ExamType& e, int cols, int rows, int seating)
    {
        // Slots count from 1: the new slot's number is the incremented RX.
        ++e.RX;
        TableType& tb = e.TB(e.RX);
        tb = TableType{};
        tb.X = cols;
        tb.Y = rows;
        tb.B = seating;
        tb.D = 1;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) tb.SetUsable(r, c, true);
        // Each slot maps to itself in RN.
        e.RN(e.RX) = e.RX;
        return e.RX;
    }
    // Entries count from 1 in SX; SN holds the student and LN the lesson of entry SX.
    static int AddEntry(ExamType& e, int student, int lesson)
    {
        ++e.SX;
        e.SN(e.SX) = student;
        e.LN(e.SX) = lesson;
        return e.SX;
    }
    // Links both sides of a placement: the seat map names the entry, the entry's KR, KY and KX
    // name slot, row and column, and its PT flag is set; an occupied seat is overwritten without a
    // check.
    static void Seat(ExamType& e, int entry, int slot, int row, int col)
    {
        e.TB(slot).SetSeat(row, col, entry);
        e.KR(entry) = slot;
        e.KY(entry) = row;
        e.KX(entry) = col;
        e.SetPT(entry, true);
    }
    static std::unique_ptr<ExamType> Copy(const ExamType& e) { return std::make_unique<ExamType>(e); }
    // Two exams are equal only if all sizeof(ExamType) bytes match, so seats, entries and flags
    // must all agree.
    static bool SameBytes(const ExamType& a, const ExamType& b) { return std::memcmp(&a, &b, sizeof(ExamType)) == 0; }
};
