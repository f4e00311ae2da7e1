#pragma once
// "DERSLİKLER DÜZELT": name and short name of one exam room.

#include "RecordEditForm.h"

class TRoomEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TRoomEditForm(QWidget* parent = nullptr);
};
