#pragma once
// Points BasePath and DataPath at a temporary folder and empties every global
// list, so each test starts from a clean data set.

#include <gtest/gtest.h>

#include "DataTypes.h"
#include "FileUtil.h"
#include "IOFiles.h"
#include "TempFolder.h"

class DataSetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDataLists();
        ProgList.Clear();
        IO.Reset();
        BasePath = root_.Str() + "Mirsol/Pelorin/";
        ForceDirs(BasePath + "01/");
        DataPath = BasePath + "01/";
        CurrentProgNo = 0;
    }
    void TearDown() override
    {
        ClearDataLists();
        ProgList.Clear();
        IO.Reset();
    }

    TempFolder root_;
};
