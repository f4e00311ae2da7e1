/*
 * Describes class records to the generic record forms: the list window's size, grid columns and
 * fields, the edit dialog's fields, and how a record is deleted, filled from field texts and shown
 * back as texts. The list's field rules and the edit dialog's field rules differ only for the
 * level box.
 */
#include "ClssKind.h"

#include "DelObj.h"

TClssKind::TClssKind() : TTypedKind(ClssList)
{
    auto& s = spec_;
    s.objectName = "ClssForm";
    s.caption = "SINIFLAR";
    s.width = 391;
    s.height = 362;
    s.gridName = "ClssGrid";
    s.viewKind = 4;
    s.headings = &ClssHd;
    s.columns = {{0, 30}, {1, 110}, {2, 60}};
    s.fontSize = 8;
    s.fields = {
        {"Edit1", "Sınıfın Adı", FieldKind::Text, 60, true, true, true},
        // The level box keeps its choice, so a row of classes needs only their names.
        {"ComboBox1", "Düzeyi", FieldKind::LevelCombo, 60, false, true, false},
    };
    s.countLabel = "Label4";
    s.dataButton = "Sınıfları Al";
    s.statusPanels = {"F4=Kaydet", "F7=Sil", "F9=Düzeyler", "Enter=Düzelt"};
    // Closing the list keeps the changes in memory without saving them.
    s.closeSaves = false;
    s.clashMessage = "Aynı \"İsim\"'e sahip bir başka Sınıf olduğundan kaydedilemedi!";
    s.editObjectName = "ClssEditForm";
    s.editCaption = "SINIFLAR - DÜZELT";
    s.editFields = {
        {"Edit1", "Sınıfın Adı", FieldKind::Text, 60, true, true, true},
        {"ComboBox1", "Düzeyi", FieldKind::LevelCombo, 60, true, true, true},
    };
}

// Deleting a class goes through DelObj.DelClss, which also takes what depends on the class.
void TClssKind::Delete(int no) { DelObj.DelClss(no); }

void TClssKind::Fill(ClssType& r, const FieldTexts& f, bool) const
{
    r.Clss.Set(TextAt(f, 0));
    // The level is stored as the No found for the chosen name; Show turns it back into a name,
    // giving the two texts in field order, name then level.
    r.level = QueryObj.FindLevelByName(TextAt(f, 1));
}

FieldTexts TClssKind::Show(const ClssType& r) const { return {r.Clss.Get(), QueryObj.LevelName(r.level)}; }
