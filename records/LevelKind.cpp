#include "LevelKind.h"

#include "GenObj.h"

TLevelKind::TLevelKind() : TTypedKind(LevelList)
{
    auto& s = spec_;
    s.objectName = "LevelForm";
    s.caption = "DÜZEYLER";
    s.width = 380;
    s.height = 367;
    s.gridName = "LevelGrid";
    s.viewKind = 3;
    s.headings = &LevelHd;
    s.columns = {{0, 30}, {1, 100}};
    s.fontSize = 9;
    s.fields = {{"Edit1", "Düzey", FieldKind::Text, 60, true, true, true}};
    s.countLabel = "Label4";
    s.statusPanels = {"F4=Kaydet", "F7=Sil", "Enter=Düzelt"};
    s.editObjectName = "LevelEditForm";
    s.editCaption = "DÜZEYLER DÜZELT";
    // The edit dialog takes any name, an empty one too.
    s.editFields = {{"Edit1", "Düzey", FieldKind::Text, 60, true, false, true}};
}

void TLevelKind::Delete(int no) { GenObj.DelLevel(no); }

void TLevelKind::Fill(LevelType& r, const FieldTexts& f, bool) const { r.Level.Set(TextAt(f, 0)); }

FieldTexts TLevelKind::Show(const LevelType& r) const { return {r.Level.Get()}; }
