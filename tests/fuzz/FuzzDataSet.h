#pragma once
// The program's shared lists, pointed at a fuzzing folder for one input: the
// lists and the loader start empty, the base folder is "<folder>base/" with
// the data set "01/", and everything is emptied again when the input is done,
// so no input leaves records behind for the next.

#include <string>

#include "DataTypes.h"
#include "IOFiles.h"

class TFuzzDataSet {
public:
    explicit TFuzzDataSet(const std::string& folder)
    {
        Empty();
        BasePath = folder + "base/";
        DataPath = BasePath + "01/";
        CurrentProgNo = 0;
    }
    ~TFuzzDataSet() { Empty(); }
    TFuzzDataSet(const TFuzzDataSet&) = delete;
    TFuzzDataSet& operator=(const TFuzzDataSet&) = delete;

private:
    static void Empty()
    {
        ClearDataLists();
        ProgList.Clear();
        IO.Reset();
    }
};
