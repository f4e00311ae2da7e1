#include "TeacherKind.h"

#include "GenObj.h"

TTeacherKind::TTeacherKind() : TTypedKind(TeacherList)
{
    auto& s = spec_;
    s.objectName = "TeacherForm";
    s.caption = "ÖĞRETMENLER";
    s.width = 792;
    s.height = 571;
    s.gridName = "TeacherGrid";
    s.viewKind = 10;
    s.headings = &TeacherHd;
    s.columns = {{0, 30}, {1, 160}, {2, 70}, {3, 175}};
    s.fontSize = 8;
    s.fields = {
        {"Edit1", "Adı Soyadı", FieldKind::Text, 60, true, true, true},
        {"Edit2", "Kısa Adı", FieldKind::Text, 12, true, false, true},
        // The branch stays for the next teacher.
        {"Edit3", "Branşı", FieldKind::Text, 20, true, false, false},
    };
    s.dataButton = "Öğretmenleri Al";
    s.statusPanels = {"F4 = Kaydet", "F6 = Branş Atama", "F7 = Sil", "Enter = Düzelt"};
    s.clashMessage = "Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Öğretmen olduğundan kaydedilemedi!";
    s.editObjectName = "TeacherEditForm";
    s.editCaption = "ÖĞRETMENLER - DÜZELT";
    s.editHeight = 194;
    s.editFields = s.fields;
}

void TTeacherKind::Delete(int no) { GenObj.DelTeacher(no); }

void TTeacherKind::Fill(TeacherType& r, const FieldTexts& f, bool) const
{
    r.Name.Set(TextAt(f, 0));
    r.SName.Set(TQueryObj::ShortNameOf(TextAt(f, 1), TextAt(f, 0)));
    r.Branch.Set(TextAt(f, 2));
}

FieldTexts TTeacherKind::Show(const TeacherType& r) const { return {r.Name.Get(), r.SName.Get(), r.Branch.Get()}; }
