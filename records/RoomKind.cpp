#include "RoomKind.h"

#include "DelObj.h"

TRoomKind::TRoomKind() : TTypedKind(RoomList)
{
    auto& s = spec_;
    s.objectName = "RoomForm";
    s.caption = "SINAV SALONLARI";
    s.width = 894;
    s.height = 618;
    s.gridName = "RoomGrid";
    s.viewKind = 6;
    s.headings = &RoomHd;
    s.columns = {{0, 30}, {1, 130}, {2, 70}, {3, 30}};
    s.fontSize = 9;
    s.fields = {
        {"Edit1", "Salon Adı", FieldKind::Text, 60, true, true, true},
        {"Edit2", "Kısa Adı", FieldKind::Text, 12, true, false, true},
    };
    s.dataButton = "Sınıfları Al";
    s.statusPanels = {"F1 = Kaydet", "F4 = Kaydet", "F7=Sil", "F8=Kapat", "Enter = Düzelt"};
    s.clashMessage = "Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Derslik olduğundan kaydedilemedi!";
    s.editObjectName = "RoomEditForm";
    s.editCaption = "DERSLİKLER DÜZELT";
    s.editHeight = 167;
    s.editFields = {
        {"Edit1", "Salon Adı", FieldKind::Text, 60, true, true, true},
        {"Edit2", "Kısa Adı", FieldKind::Text, 12, true, true, true},
    };
}

void TRoomKind::Delete(int no) { DelObj.DelRoom(no); }

void TRoomKind::AfterAdd(int no) { QueryObj.UpdateRoomCapacity(no); }

void TRoomKind::Fill(RoomType& r, const FieldTexts& f, bool isNew) const
{
    const std::string& name = TextAt(f, 0);
    const std::string& shortName = TextAt(f, 1);
    r.Room.Set(name);
    if (!isNew) {
        r.SRoom.Set(shortName);
        return;
    }
    r.SRoom.Set(HasText(shortName) ? shortName : name);
    r.TB.X = 6;
    r.TB.Y = 5;
    r.Cp = r.TB.X * r.TB.Y;
}

FieldTexts TRoomKind::Show(const RoomType& r) const { return {r.Room.Get(), r.SRoom.Get()}; }
