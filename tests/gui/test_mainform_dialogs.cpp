// The main window as the start-up wires it: "Programlar", "Dosya Bakımı",
// "Destek Talebi Oluştur" and "İletişim" open their dialogs.

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <map>

#include "AppForms.h"
#include "MainFormFixture.h"

namespace {

class WiredMainFormTest : public MainFormFixture {
protected:
    void TearDown() override
    {
        // Runs before the base fixture's teardown, so the forms that CreateAllForms made in the
        // test are freed first.
        FreeAllForms();
        MainFormFixture::TearDown();
    }
};

TEST_F(WiredMainFormTest, TheTopButtonsOpenTheirDialogs)
{
    CreateAllForms();
    ASSERT_NE(MainForm, nullptr);
    // Points the wired main window's day at the fixture's day, so the date it reads comes from the
    // test and not from the clock.
    MainForm->Today = [this] { return today; };
    MainForm->show();
    // Lets the show finish before any button is clicked.
    QApplication::processEvents();
    std::map<QString, int> shown;
    // Each handler counts its dialog and returns mrCancel so the dialog closes at once. A dialog
    // shown twice, or not at all, makes the map differ from the expected one below.
    for (const char* name : {"ProgForm", "MaintenanceForm", "frmSupport", "frmCommunication"})
        script.OnForm(name, [&shown, name](QDialog&) {
            ++shown[name];
            return mrCancel;
        });
    MainForm->ProgBtn->click();
    MainForm->MaintenanceBtn->click();
    MainForm->btnSupport->click();
    MainForm->btnCommunication->click();
    const std::map<QString, int> expected = {
        {"ProgForm", 1}, {"MaintenanceForm", 1}, {"frmSupport", 1}, {"frmCommunication", 1}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(script.Count(DialogKind::Error), 0);
}

} // namespace
