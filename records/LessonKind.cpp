#include "LessonKind.h"

#include "DelObj.h"

TLessonKind::TLessonKind() : TTypedKind(LessonList)
{
    auto& s = spec_;
    s.objectName = "LessonForm";
    s.caption = "DERSLER";
    s.width = 792;
    s.height = 571;
    s.gridName = "LessonGrid";
    s.viewKind = 2;
    s.headings = &LessonHd;
    s.columns = {{0, 40}, {1, 250}, {2, 80}};
    s.fontSize = 9;
    s.fields = {
        {"Edit1", "Dersin Adı", FieldKind::Text, 30, true, true, true},
        {"Edit2", "Kısa Adı", FieldKind::Text, 12, true, true, true},
    };
    s.countLabel = "Label3";
    s.searchName = "LeSearchEd";
    s.dataButton = "Dersleri Al";
    s.statusPanels = {"F4 = Kaydet", "F7 = Sil", "Enter = Düzelt"};
    s.clashMessage = "Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Ders olduğundan kaydedilemedi!";
    s.editObjectName = "LessonEditForm";
    s.editCaption = "DERSLER - DÜZELT";
    s.editFields = s.fields;
}

void TLessonKind::Delete(int no) { DelObj.DelLesson(no); }

int TLessonKind::Search(const std::string& text) const { return QueryObj.FindLessonByPrefix(text); }

void TLessonKind::Fill(LessonType& r, const FieldTexts& f, bool) const
{
    r.Lesson.Set(TextAt(f, 0));
    r.SLesson.Set(TextAt(f, 1));
}

FieldTexts TLessonKind::Show(const LessonType& r) const { return {r.Lesson.Get(), r.SLesson.Get()}; }
