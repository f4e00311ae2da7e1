#pragma once
// "DÜZEYLER DÜZELT": the name of one level, written as typed (an empty name too).

#include "RecordEditForm.h"

class TLevelEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TLevelEditForm(QWidget* parent = nullptr);
};
