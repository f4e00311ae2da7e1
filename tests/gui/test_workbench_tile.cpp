// The main window's "Tarnivex" tile opens the seating workbench once the data
// set holds an exam; the workbench then shows the last exam and saves on closing.

#include "MainFormFixture.h"

#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "AppForms.h"
#include "TableForm.h"
#include "Tile.h"

namespace {

void AddExam(int no, const char* text)
{
    auto e = std::make_unique<ExamType>();
    e->No = no;
    e->MaxNo = no;
    e->Id = no;
    e->RecNo = ExamList.Count() + 1;
    e->ExImp.Set(text);
    ExamList.Append(*e);
    ExamList.Reindex();
}

class WorkbenchTileTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        workbench_ = std::make_unique<TTableForm>();
        TableForm = workbench_.get();
        WireMainForm(*form);
    }
    void TearDown() override
    {
        TableForm = nullptr;
        workbench_.reset();
        MainFormFixture::TearDown();
    }

    std::unique_ptr<TTableForm> workbench_;
};

TEST_F(WorkbenchTileTest, TarnivexOpensTheWorkbenchOnlyWhenExamsExist)
{
    Show();
    int shownExam = -1;
    script.OnForm("TableForm", [&](QDialog& d) {
        auto& f = static_cast<TTableForm&>(d);
        f.show();
        QApplication::processEvents();
        shownExam = f.ExamNo;
        f.findChild<QPushButton*>("CloseBtn")->click();
        return f.ModalResult();
    });
    TTile* tile = form->findChild<TTile*>("ClDisPanel");
    ASSERT_NE(tile, nullptr);

    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(script.Count(DialogKind::Form), 0);

    AddExam(1, "BİRİNCİ");
    AddExam(2, "İKİNCİ");
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(script.Texts(DialogKind::Form), QStringList{"TableForm"});
    EXPECT_EQ(shownExam, 2);
    // Closing the workbench saved the exams.
    EXPECT_EQ(std::filesystem::file_size(DataPath + "exam.plr2"), 2 * sizeof(ExamType));
}

} // namespace
