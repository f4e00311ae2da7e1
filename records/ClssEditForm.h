#pragma once
// "SINIFLAR - DÜZELT": the name and level of one class; its workbook path is kept.

#include "RecordEditForm.h"

class TClssEditForm : public TRecordEditForm {
    Q_OBJECT
public:
    explicit TClssEditForm(QWidget* parent = nullptr);
};
