#include "StudentKind.h"

#include "Codepage1254.h"
#include "DelObj.h"
#include "GenObj.h"

TStudentKind::TStudentKind() : TTypedKind(StudentList)
{
    auto& s = spec_;
    s.objectName = "StudentForm";
    s.caption = "ÖĞRENCİLER";
    s.width = 788;
    s.height = 570;
    s.gridName = "StudentGrid";
    s.viewKind = 5;
    s.headings = &StudentHd;
    s.columns = {{0, 30}, {1, 75}, {2, 175}, {3, 100}, {6, 30}};
    s.fontSize = 8;
    s.fields = {
        {"Edit1", "Öğrenci No", FieldKind::Text, 20, true, true, true},
        {"Edit2", "Adı Soyadı", FieldKind::Text, 60, true, true, true},
        // The class box keeps its choice, so the next student goes into the same class.
        {"ComboBox1", "Sınıfı", FieldKind::ClassCombo, 60, true, true, false},
    };
    s.searchName = "SearchEd";
    s.dataButton = "Veri Al";
    s.statusPanels = {"F4 = Kaydet", "F7 = Sil", "Enter = Düzelt"};
    // A double-click shows the student's class instead.
    s.doubleClickOpensEdit = false;
    s.clashMessage = "Aynı \"İsim\"'e sahip bir başka öğrenci olduğundan kaydedilemedi!";
    s.editObjectName = "StudentEditForm";
    s.editCaption = "ÖĞRENCİLER - DÜZELT";
    s.editHeight = 214;
    s.editFields = s.fields;
    s.editFields.push_back({"Edit3", "Cinsiyeti", FieldKind::Sex, 1, true, false, true});
}

void TStudentKind::Delete(int no) { DelObj.DelStudent(no); }

int TStudentKind::Search(const std::string& text) const { return QueryObj.FindStudentByPrefix(text); }

void TStudentKind::AfterAdd(int no) { GenObj.CopyClassmateLessons(no); }

bool TStudentKind::CanSwap(int noA, int noB) const
{
    const StudentType* a = list_.ByNo(noA);
    const StudentType* b = list_.ByNo(noB);
    return a != nullptr && b != nullptr && a->Clss == b->Clss;
}

std::string TStudentKind::SexOf(const std::string& typed, const std::string& old)
{
    const std::u32string t = Utf8ToU32(typed);
    if (!t.empty()) {
        const char32_t c = TurkishUpCase(t.front());
        if (c == U'E') return "E";
        if (c == U'K') return "K";
    }
    return old;
}

void TStudentKind::Fill(StudentType& r, const FieldTexts& f, bool isNew) const
{
    r.Id.Set(TextAt(f, 0));
    r.Name.Set(TextAt(f, 1));
    r.Clss = QueryObj.FindClssByName(TextAt(f, 2));
    if (!isNew) r.Sex.Set(SexOf(TextAt(f, 3), r.Sex.Get()));
}

FieldTexts TStudentKind::Show(const StudentType& r) const
{
    return {r.Id.Get(), r.Name.Get(), QueryObj.ClssName(r.Clss), r.Sex.Get()};
}
