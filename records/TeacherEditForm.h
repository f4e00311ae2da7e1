#pragma once
// "ÖĞRETMENLER - DÜZELT": name, short name (made from the name when left empty) and branch.

#include "RecordEditForm.h"

class TTeacherEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TTeacherEditForm(QWidget* parent = nullptr);
};
