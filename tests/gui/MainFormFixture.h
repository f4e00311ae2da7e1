#pragma once
// A main window over a fresh "drive" in a temporary folder, with every dialog
// answered by a script, and its archive dated 7 March 2024.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataTypes.h"
#include "DialogScript.h"
#include "IOFiles.h"
#include "MainForm.h"

class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.isValid());
        oldDrive = qgetenv("PELORIN_DRIVE");
        qputenv("PELORIN_DRIVE", drive.path().toLocal8Bit());
        ResetData();
        form = std::make_unique<TMainForm>();
        form->Today = [this] { return today; };
    }

    void TearDown() override
    {
        form.reset();
        ResetData();
        qputenv("PELORIN_DRIVE", oldDrive);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor was left on";
    }

    static void ResetData()
    {
        IO.Reset();
        ClearDataLists();
        ProgList.Clear();
        BasePath.clear();
        DataPath.clear();
        CorvantisPath.clear();
    }

    void Show()
    {
        form->show();
        QApplication::processEvents();
    }

    std::string Root() const { return drive.path().toStdString() + "/"; }
    std::string ArchivePath() const { return DataPath + "yedekler/" + TMainForm::ArchiveName(today); }

    // A lesson that lives only in memory until the next save.
    static void AddLessonInMemory(int no, const std::string& name)
    {
        LessonType l{};
        l.No = no;
        l.MaxNo = no;
        l.RecNo = LessonList.Count() + 1;
        l.Lesson.Set(name);
        LessonList.Append(l);
        LessonList.Reindex();
    }

    static bool HasLesson(const std::string& name)
    {
        for (const LessonType& l : LessonList)
            if (l.Lesson.Get() == name) return true;
        return false;
    }

    static void Touch(const std::string& path) { QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    QTemporaryDir drive;
    QByteArray oldDrive;
    QDate today{2024, 3, 7};
    TDialogScript script;
    std::unique_ptr<TMainForm> form;
};
